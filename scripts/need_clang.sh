# Sourced by the scripts that build with clang: makes sure clang++ and its
# runtime of sanitizers and libFuzzer are there; as root (CI) they are
# installed when missing.
clang_runtime_present() {
  command -v clang++ >/dev/null &&
    [ -e "$(clang++ --print-runtime-dir)/libclang_rt.fuzzer-$(uname -m).a" ] &&
    [ -e "$(clang++ --print-runtime-dir)/libclang_rt.asan-$(uname -m).a" ]
}
if ! clang_runtime_present; then
  clang_packages=(clang libclang-rt-14-dev)
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${clang_packages[@]}"
  else
    echo "Please install: ${clang_packages[*]} (sudo apt-get install ${clang_packages[*]})" >&2
    exit 1
  fi
fi
