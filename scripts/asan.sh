#!/usr/bin/env bash
# The device link's tests, the start-up files' readers and the painted views'
# tests with AddressSanitizer + UndefinedBehaviorSanitizer in build-asan.
set -euo pipefail
ASAN_OPTIONS="detect_leaks=1 abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "$(dirname "$0")/sanitized-tests.sh" build-asan LUMORA_ASAN asan_tests asan_ui_tests
