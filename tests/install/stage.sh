#!/usr/bin/env bash
# Installs the build into a fresh staging folder, as a packager would: the tests labelled
# `install` check and play what lands there.  Usage: stage.sh BUILD STAGE
set -euo pipefail
build=$1 stage=$2
if [ -d "$stage" ]; then chmod -R u+w "$stage"; rm -rf "$stage"; fi
cmake --install "$build" --prefix "$stage" >/dev/null
echo "staged in $stage: $(find "$stage" -type f | wc -l) files"
