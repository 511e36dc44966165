#!/usr/bin/env bash
# Builds the programs, makes a fresh demo folder with three areas and a
# sample packet, files the packet with importer and starts loriket on it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

# The first build takes minutes: its progress shows.
source scripts/build_jobs.sh
echo "Building the programs in build/ ($build_jobs jobs at once)"
cmake --preset default >/dev/null
cmake --build build -j"$build_jobs" --target programs
bin="$top/build/bin"

demo="$top/demo"
if [ -e "$demo" ]; then
  answer=n
  if [ -t 0 ]; then
    read -r -p "A demo folder exists at $demo. Replace it? [y/N] " answer
  fi
  if [ "$answer" = y ] || [ "$answer" = Y ]; then
    rm -rf "$demo"
  else
    n=2
    while [ -e "$top/demo-$n" ]; do n=$((n + 1)); done
    demo="$top/demo-$n"
  fi
fi
mkdir -p "$demo/MAIL/COOKING" "$demo/MAIL/ASTRO" "$demo/MAIL/RETRO"
cd "$demo"

# Three areas, defined by answering areasetup's questions.
printf '%s\n' \
  COOKING 'MAIL\COOKING' 'Cooking and baking' 100 \
  2 ASTRONOMY 'MAIL\ASTRO' 'Astronomy and observing' 100 \
  3 RETROTECH 'MAIL\RETRO' 'Old computers and technology' 100 \
  0 | "$bin/areasetup" >/dev/null

cp "$top/examples/MSGINPUT.DAT" .
cp "$top/doc/READER.DOC" . 2>/dev/null || true

cat <<TEXT
Demo folder: $demo

importer now files the sample packet. Its last area, GARDENING, is not
defined: when it asks, answer 2 to create the area (directory MAIL\\GARDEN,
any description, maximum 50), or 3 to skip it.
TEXT
read -r -p "Press Enter to start importer... " _ || true
MYNAME="Demo User" "$bin/importer" || true
echo
read -r -p "Press Enter to start the reader, loriket... " _ || true
exec "$bin/loriket"
