#!/usr/bin/env bash
# Installs what is missing, builds the editor and its resource tree (data files
# and the drawn pictures), installs the tree and starts the editor.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF >/dev/null
if ! cmake --build "$build" --target LumoraDeck lumora_resources >"$build/build.log" 2>&1; then
    grep -E -A5 'error|FAILED' "$build/build.log" | head -80
    exit 1
fi
"$root/scripts/install-resources.sh" "$build/resources"
exec "$build/LumoraDeck"
