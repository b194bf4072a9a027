#!/usr/bin/env bash
# Copies a staged resource tree (data files and the drawn pictures, made by
# the build target lumora_resources in <build>/resources) into the editor's
# resource folder.
#   scripts/install-resources.sh [staged tree]   (default: build-release/resources)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
staged="${1:-$root/build-release/resources}"
target="/opt/Application Support/Zandor/Lumora Deck"
if [ ! -d "$staged/File" ]; then
    echo "no staged resource tree in $staged: build the target lumora_resources first" >&2
    exit 1
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo mkdir -p "$target"
$sudo cp -a "$staged"/. "$target/"
