#!/usr/bin/env bash
# Builds the fuzz targets (build-fuzz/, clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each one for a bounded time from
# its seeds in fuzz/corpus/<target>/. Any crash, leak, undefined behaviour
# or hang (an input taking over 10 s) fails the run; the input that did it
# is left in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

source scripts/need_clang.sh
need=()
source scripts/need_libraries.sh
source scripts/install_packages.sh
install_packages "${need[@]}"
source scripts/build_jobs.sh

cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DMB_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$build_jobs" --target fuzzers

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for source in fuzz/*_fuzz.cc; do
  target="$(basename "$source" .cc)"
  seeds="fuzz/corpus/$target"
  corpus="build-fuzz/corpus/$target"
  artifacts="build-fuzz/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: ${seconds} s"
  # New inputs go to the first directory only, so the seeds stay as they are.
  if ! "build-fuzz/bin/$target" "$corpus" "$seeds" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" \
      >"build-fuzz/$target.log" 2>&1; then
    tail -n 60 "build-fuzz/$target.log" >&2
    failed+=("$target")
  fi
  grep -E "^stat::number_of_executed_units|^Done" "build-fuzz/$target.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in build-fuzz/artifacts/)" >&2
  exit 1
fi
echo "Fuzzing passed."
