#!/usr/bin/env bash
# The device link's flood test (a bounded run with fixed seeds), the update
# check against a test server on 127.0.0.1, the firmware file's loader and
# the update flow that reads through it, with ThreadSanitizer in build-tsan.
set -euo pipefail
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$(dirname "$0")/sanitized-tests.sh" build-tsan LUMORA_TSAN tsan_tests
