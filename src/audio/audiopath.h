// Sound paths as the game writes them ("zem-soundfx\voice-closing.wav") turned into paths this
// system opens: '\' is read as a separator.
#pragma once

#include <string>

std::string audioPath(const char* path);
