# Sourced by the scripts that build with clang: makes sure clang++ and its
# runtime of sanitizers and libFuzzer are there; as root (CI) they are
# installed when missing.
clang_runtime_present() {
  command -v clang++ >/dev/null &&
    [ -e "$(clang++ --print-runtime-dir)/libclang_rt.fuzzer-$(uname -m).a" ] &&
    [ -e "$(clang++ --print-runtime-dir)/libclang_rt.asan-$(uname -m).a" ]
}
if ! clang_runtime_present; then
  source scripts/install_packages.sh
  install_packages clang libclang-rt-14-dev
fi
