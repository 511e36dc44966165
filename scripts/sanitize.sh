#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (the debug preset: clang++, build-debug/) and runs every test there; a
# leak or any undefined behaviour fails the test in which it happens.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need_clang.sh
need=()
source scripts/need_libraries.sh
source scripts/install_packages.sh
install_packages "${need[@]}"
source scripts/build_jobs.sh

cmake --preset debug >/dev/null
cmake --build build-debug -j"$build_jobs"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-debug -j"$build_jobs" --output-on-failure
