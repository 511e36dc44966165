#!/usr/bin/env bash
# A power cut on a real ext4 file system: an import into full rings runs
# on an ext4 image mounted through a loop device, and copies of the image
# are taken while it runs and in the seconds after it ends (when most of
# what it wrote is still in the page cache, as it was after an import that
# never synced). A copy of the image is what a disk would hold had the
# power gone then. Each copy is mounted (the journal replayed), the import
# run again in it, and the store compared with one uninterrupted import:
# MESSAGE.DAT, every message file byte for byte, MESSAGE.LOG past its time
# stamps. Needs root (losetup, mount, strace); not run in CI.
#
#   sudo bash tests/power_cut_ext4.sh [BIN_DIR [MESSAGES [DELAYS]]]
#
# BIN_DIR holds importer and bench_fixture (default build/bin); MESSAGES
# the packet's size (default 20000); DELAYS the seconds after the import's
# end at which further copies are taken (default "0 1 3 6 10").
#
# Records are kept in mid-run: every eighth stretch of the packet carries
# a tag of no area, and each such question is answered "1" twice (an
# existing area, area 1), each answer a record; an overflow in area 1 is
# answered "1" too (overwrite), so any tail of the answers is the same and
# a run again after any record takes the same keys. The import runs under
# strace, held for HOLD seconds (default 0.5) at the start of every
# SYNC_EVERY-th syncfs (default 4): a copy is taken there, while a record
# is being kept, with what it covers written but not yet synced. Between
# syncs the importer is stopped every PERIOD seconds (default 0.5) for a
# copy at that moment.
#
# A copy is taken only while the loop device writes nothing: the device's
# counts of writes and of requests in flight are read before and after
# the copy, and a copy during which they changed is taken again. (A copy
# read while the kernel writes back holds blocks from different moments,
# which no power cut leaves.)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$ROOT/build/bin}" && pwd)
COUNT=${2:-20000}
DELAYS=${3:-0 1 3 6 10}
HOLD=${HOLD:-0.5}
SYNC_EVERY=${SYNC_EVERY:-4}
PERIOD=${PERIOD:-0.5}
# The image and its copies in memory: the faster a copy is read, the
# fewer chances the device has to write during it.
WORK=$(mktemp -d "${POWER_CUT_WORK:-/dev/shm}/power-cut-ext4.XXXXXX")
MNT=$WORK/mnt
KEYS=$WORK/keys
SYSCALL_SYNCFS=306

cleanup() {
  mountpoint -q "$MNT" && umount "$MNT"
  rm -rf "$WORK"
}
trap cleanup EXIT

# Every eighth stretch (a run of one tag) gets a tag of no area of the
# same width: its first letter turned to X.
undefinedStretches() {
  LC_ALL=C awk '
    /^Msg #: / && match($0, /Area: [^ ]+/) {
      tag = substr($0, RSTART + 6, RLENGTH - 6)
      if (tag != last) { ++stretch; last = tag }
      if (stretch % 8 == 4) $0 = substr($0, 1, RSTART + 5) "X" substr(tag, 2) substr($0, RSTART + RLENGTH)
    }
    { print }' "$1/MSGINPUT.DAT" >"$1/MSGINPUT.NEW"
  mv "$1/MSGINPUT.NEW" "$1/MSGINPUT.DAT"
}

# The importer, its screen kept for a failure's report.
import() { (cd "$1" && "$BIN/importer" <"$KEYS" >"$WORK/screen" 2>&1); }

# What is compared: every file but the record (which holds the time of
# the run), the log without its date and time columns.
store() {
  local dir=$1
  (cd "$dir" && find . -type f ! -name IMPORTED.DAT ! -name MESSAGE.LOG -print0 | sort -z |
    xargs -0 sha256sum)
  cut -c21- "$dir/MESSAGE.LOG"
}

"$BIN/bench_fixture" rings "$COUNT" "$WORK/fixture" >/dev/null
undefinedStretches "$WORK/fixture"
printf '1\r%.0s' $(seq 2000) >"$KEYS"
cp -a "$WORK/fixture" "$WORK/reference"
import "$WORK/reference"
store "$WORK/reference" >"$WORK/expected"
answers=$(grep -c '^answer' "$WORK/reference/IMPORTED.DAT")

mkdir "$MNT" "$WORK/copies"
truncate -s 512M "$WORK/disk.img"
mkfs.ext4 -q -F "$WORK/disk.img"
mount -o loop "$WORK/disk.img" "$MNT"
cp -a "$WORK/fixture" "$MNT/store"
sync
device=$(findmnt -n -o SOURCE "$MNT")
deviceStat=/sys/block/${device#/dev/}/stat

# Writes completed, requests in flight, discards completed.
deviceWrites() { awk '{ print $5, $9, $12 }' "$deviceStat"; }

copies=0 retaken=0
declare -A moment
take() {
  local what=$1 before
  copies=$((copies + 1))
  moment[$copies]=$what
  while :; do
    before=$(deviceWrites)
    if [[ $(cut -d' ' -f2 <<<"$before") == 0 ]]; then
      cp --sparse=always "$WORK/disk.img" "$WORK/copies/$copies.img"
      [[ $(deviceWrites) == "$before" ]] && return
    fi
    retaken=$((retaken + 1))
    sleep 0.01
  done
}

holdMicroseconds=$(echo "$HOLD * 1000000 / 1" | bc)
strace -o "$WORK/syncs" -e trace=syncfs \
  -e inject="syncfs:delay_enter=$holdMicroseconds:when=$SYNC_EVERY+$SYNC_EVERY" \
  -- bash -c "cd '$MNT/store' && exec '$BIN/importer' <'$KEYS' >/dev/null 2>&1" &
tracer=$!
while [[ -z ${importer:-} ]]; do importer=$(pgrep -P "$tracer" || true); sleep 0.001; done

# At a held sync a copy, once for each hold; else every PERIOD seconds the
# importer stopped while a copy is read.
atSyncs=0 between=0 held=no next=$(date +%s.%N)
while syscall=$(cut -d' ' -f1 "/proc/$importer/syscall" 2>/dev/null); do
  if [[ $syscall == "$SYSCALL_SYNCFS" ]]; then
    if [[ $held == no ]]; then
      take "at sync $(grep -c '^syncfs' "$WORK/syncs" || true)"
      atSyncs=$((atSyncs + 1))
      held=yes
    fi
  else
    held=no
    if (($(echo "$(date +%s.%N) >= $next" | bc))) && kill -STOP "$importer" 2>/dev/null; then
      take "between syncs"
      between=$((between + 1))
      kill -CONT "$importer"
      next=$(echo "$(date +%s.%N) + $PERIOD" | bc)
    fi
  fi
  sleep 0.005
done
wait "$tracer"
syncs=$(grep -c '^syncfs' "$WORK/syncs" || true)
start=$(date +%s.%N)
for delay in $DELAYS; do
  sleep "$(echo "$start + $delay - $(date +%s.%N)" | bc | sed 's/^-.*/0/')"
  take "$delay s after the end"
done
umount "$MNT"

same=0 differ=0 unmountable=0 failed=0
for ((n = 1; n <= copies; ++n)); do
  if ! mount -o loop "$WORK/copies/$n.img" "$MNT" 2>/dev/null; then
    unmountable=$((unmountable + 1))
    echo "copy $n (${moment[$n]}): does not mount"
    continue
  fi
  if ! import "$MNT/store"; then
    failed=$((failed + 1))
    echo "copy $n (${moment[$n]}): the import run again failed:"
    tail -c 300 "$WORK/screen"
    echo
  elif store "$MNT/store" >"$WORK/held" && cmp -s "$WORK/held" "$WORK/expected"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "copy $n (${moment[$n]}): the store differs:"
    diff "$WORK/expected" "$WORK/held" | head -6 || true
  fi
  umount "$MNT"
  rm "$WORK/copies/$n.img"
done

echo "$COUNT messages, $answers answers, $syncs syncs; $copies copies ($atSyncs held at a" \
  "sync, $between between syncs, the rest at $DELAYS s after the end; $retaken taken again" \
  "because the device wrote during the copy): $same stores as uninterrupted, $differ" \
  "differing, $failed runs failed, $unmountable copies not mountable"
[[ $same == "$copies" ]]
