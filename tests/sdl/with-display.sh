#!/usr/bin/env bash
# Runs an SDL test program on a private virtual display of the size the tests expect
# (1280 x 1024, one game pixel per screen pixel), without sound. The game draws there with SDL's
# software renderer; SDL_RENDER_DRIVER=opengl gives Mesa's OpenGL on the CPU.
set -euo pipefail
export MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER=dummy
# Tests run in parallel: each starts its search for a free display number at its own place, so two
# servers starting at the same moment do not race for the same number.
exec xvfb-run -a -n $((200 + $$ % 4000)) -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
