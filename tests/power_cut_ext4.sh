#!/usr/bin/env bash
# A power cut on a real ext4 file system: an import into full rings runs
# on an ext4 image mounted through a loop device, and copies of the image
# are taken while it runs and in the seconds after it ends (when most of
# what it wrote is still in the page cache, as it was after an import that
# never synced). A copy of the image is what a disk would hold had the
# power gone then. Each copy is mounted (the journal replayed), the import
# run again in it, and the store compared with one uninterrupted import:
# MESSAGE.DAT, every message file byte for byte, MESSAGE.LOG past its time
# stamps. Needs root (losetup, mount); not run in CI.
#
#   sudo bash tests/power_cut_ext4.sh [BIN_DIR [MESSAGES [DELAYS]]]
#
# BIN_DIR holds importer and bench_fixture (default build/bin); MESSAGES
# the packet's size (default 40000); DELAYS the seconds after the import's
# end at which further copies are taken (default "0 1 3 6 10").
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$ROOT/build/bin}" && pwd)
COUNT=${2:-40000}
DELAYS=${3:-0 1 3 6 10}
# The image and its copies in memory: the faster a copy is read, the
# fewer blocks it takes from different moments.
WORK=$(mktemp -d "${POWER_CUT_WORK:-/dev/shm}/power-cut-ext4.XXXXXX")
MNT=$WORK/mnt

cleanup() {
  mountpoint -q "$MNT" && umount "$MNT"
  rm -rf "$WORK"
}
trap cleanup EXIT

# The importer, its output thrown away; it asks nothing on full rings.
import() { (cd "$1" && "$BIN/importer" </dev/null >"$WORK/screen" 2>&1); }

# What is compared: every file but the record (which holds the time of
# the run), the log without its date and time columns.
store() {
  local dir=$1
  (cd "$dir" && find . -type f ! -name IMPORTED.DAT ! -name MESSAGE.LOG -print0 | sort -z |
    xargs -0 sha256sum)
  cut -c21- "$dir/MESSAGE.LOG"
}

"$BIN/bench_fixture" rings "$COUNT" "$WORK/fixture"
cp -a "$WORK/fixture" "$WORK/reference"
import "$WORK/reference"
store "$WORK/reference" >"$WORK/expected"

mkdir "$MNT" "$WORK/copies"
truncate -s 512M "$WORK/disk.img"
mkfs.ext4 -q -F "$WORK/disk.img"
mount -o loop "$WORK/disk.img" "$MNT"
cp -a "$WORK/fixture" "$MNT/store"
sync

copies=0
take() {
  copies=$((copies + 1))
  cp --sparse=always "$WORK/disk.img" "$WORK/copies/$copies.img"
}

(cd "$MNT/store" && "$BIN/importer" </dev/null >/dev/null 2>&1) &
importer=$!
# The importer is stopped while a copy is read: it writes nothing in
# between, and the copy does not mix blocks from before and after one of
# its syncs (the kernel's own writeback may still go on).
while kill -STOP "$importer" 2>/dev/null; do
  take
  kill -CONT "$importer"
  sleep 0.05
done
wait "$importer"
duringRun=$copies
start=$(date +%s.%N)
for delay in $DELAYS; do
  sleep "$(echo "$start + $delay - $(date +%s.%N)" | bc | sed 's/^-.*/0/')"
  take
done
umount "$MNT"

same=0 differ=0 unmountable=0 failed=0
for ((n = 1; n <= copies; ++n)); do
  if ! mount -o loop "$WORK/copies/$n.img" "$MNT" 2>/dev/null; then
    unmountable=$((unmountable + 1))
    echo "copy $n: does not mount"
    continue
  fi
  if ! import "$MNT/store"; then
    failed=$((failed + 1))
    echo "copy $n: the import run again failed:"
    tail -c 300 "$WORK/screen"; echo
  elif store "$MNT/store" >"$WORK/held" && cmp -s "$WORK/held" "$WORK/expected"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "copy $n: the store differs:"
    diff "$WORK/expected" "$WORK/held" | head -6 || true
  fi
  umount "$MNT"
  rm "$WORK/copies/$n.img"
done

echo "$COUNT messages; $copies copies ($duringRun during the import, the rest" \
  "at $DELAYS s after it): $same stores as uninterrupted, $differ differing," \
  "$failed runs failed, $unmountable copies not mountable"
[[ $same == "$copies" ]]
