#!/usr/bin/env bash
# Builds everything and runs every test, in the build directory that
# scripts/demo.sh uses too (the default preset, warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."

# A fresh machine may lack the build tools; as root (CI) they are installed.
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v tmux >/dev/null || need+=(tmux)
command -v clang-format >/dev/null || need+=(clang-format)
# The exported mailbox is read back by Debian's python3 and opened in mutt.
[ -x /usr/bin/python3 ] || need+=(python3)
[ -x /usr/bin/mutt ] || need+=(mutt)
source scripts/need_libraries.sh
source scripts/install_packages.sh
install_packages "${need[@]}"
source scripts/build_jobs.sh

# The sources as .clang-format lays them out; a file that is not names
# the lines to change.
git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run -Werror

cmake --preset default >/dev/null
cmake --build build -j"$build_jobs"
ctest --test-dir build -j"$build_jobs" --output-on-failure
