// Tests and benchmarks write their picture fixtures with the game's own BMP writer.
#pragma once

#include "render/bmp_writer.h"
