#!/usr/bin/env bash
# Builds the Debian package in build-package/ (cpack -G DEB) and checks
# what it carries: every program, its compressed manual page, the guide,
# the copyright file with the licence of LICENSE and the changelog, the
# project's version and the libraries it depends on; then lintian, the
# distribution's own check, which fails it on any error or warning.
# Prints the package's file name.
set -euo pipefail
cd "$(dirname "$0")/.."

# cpack finds the programs with file and works out Depends with
# dpkg-shlibdeps; lintian checks the package. As root (CI) they are
# installed.
need=()
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v file >/dev/null || need+=(file)
command -v lintian >/dev/null || need+=(lintian)
source scripts/install_packages.sh
install_packages "${need[@]}"
source scripts/build_jobs.sh

cmake --preset package >/dev/null
cmake --build build-package -j"$build_jobs" >/dev/null
(cd build-package && cpack -G DEB >cpack.log 2>&1) || { cat build-package/cpack.log >&2; exit 1; }
version="$(build-package/bin/importer --version | cut -d' ' -f2)"
deb="build-package/messagebase_${version}_$(dpkg --print-architecture).deb"

fail() {
  echo "$deb: $*" >&2
  exit 1
}
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
has() { grep -qx -- "$1" <<<"$contents" || fail "does not carry $1"; }
doc=./usr/share/doc/messagebase
has "$doc/READER.DOC"
has "$doc/copyright"
has "$doc/changelog.gz"
while read -r program; do
  has "./usr/bin/$program"
  has "./usr/share/man/man1/$program.1.gz"
done <build-package/programs.txt
programs="$(grep -c . build-package/programs.txt)"
[ "$(grep -c '^\./usr/bin/.' <<<"$contents")" = "$programs" ] ||
  fail "carries programs beyond the list: $(grep '^\./usr/bin/.' <<<"$contents" | tr '\n' ' ')"

[ "$(dpkg-deb -f "$deb" Package)" = messagebase ] || fail "is not named messagebase"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "is not version $version"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "Depends ($depends) lacks $library"
done

# The copyright file holds the licence text of LICENSE, indented as the
# copyright format writes it ("." for an empty line).
licence() { sed -n '/^ *Permission is hereby granted/,$p' "$1" | sed 's/^ \.$//; s/^ //'; }
diff <(licence doc/copyright) <(licence LICENSE) >&2 ||
  fail "carries a copyright file whose licence is not that of LICENSE"

lintian --fail-on error,warning "$deb" >&2 || fail "has lintian errors or warnings (above)"
echo "$deb"
