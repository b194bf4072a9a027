#!/usr/bin/env bash
# Installs what is missing, builds the editor and its resource tree (data files
# and the drawn pictures), installs the tree and starts the editor.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF >/dev/null
"$root/scripts/build.sh" "$build" --target LumoraDeck lumora_resources
"$root/scripts/install-resources.sh" "$build/resources"
exec "$build/LumoraDeck"
