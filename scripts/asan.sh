#!/usr/bin/env bash
# The device link's tests, the start-up files' readers and the painted views'
# tests with AddressSanitizer + UndefinedBehaviorSanitizer in build-asan.
set -euo pipefail
# intercept_tls_get_addr=0: this clang's leak checker guesses the size of a
# library's thread-local block from the 16 bytes before it when the block
# starts 16 bytes into a page. Under glibc 2.36 those bytes are the heap's
# own chunk header, so now and then it scans from a nonsense address and its
# tracer crashes at exit. The blocks are heap chunks the C library's own
# tables point to, so the checker still reaches them without the guess.
ASAN_OPTIONS="detect_leaks=1 abort_on_error=1 intercept_tls_get_addr=0" UBSAN_OPTIONS="print_stacktrace=1" \
    "$(dirname "$0")/sanitized-tests.sh" build-asan LUMORA_ASAN asan_tests asan_ui_tests
