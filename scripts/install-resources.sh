#!/usr/bin/env bash
# Copies the repository's resources/ tree into the editor's resource folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="/opt/Application Support/Zandor/Lumora Deck"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo mkdir -p "$target"
$sudo cp -a "$root/resources/." "$target/"
