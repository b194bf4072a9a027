#!/usr/bin/env bash
# The device link's flood test alone with ThreadSanitizer in build-tsan: a
# bounded run with fixed seeds.
set -euo pipefail
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$(dirname "$0")/sanitized-tests.sh" build-tsan LUMORA_TSAN tsan_tests
