#!/usr/bin/env bash
# Copies the repository's resources/ tree into the editor's resource folder
# (not resources/tools/, the generators of the data files).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="/opt/Application Support/Zandor/Lumora Deck"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo mkdir -p "$target"
for entry in "$root/resources"/*; do
    [ "$(basename "$entry")" = tools ] && continue
    $sudo cp -a "$entry" "$target/"
done
