#!/usr/bin/env bash
# The benchmark: the importer against a plain split on packets of 10 000,
# 100 000 and 300 000 messages, and the reader and the lists on large
# areas. Builds the release tree (build-release/) first.
#
#   bash bench/run.sh                 everything (about 10 minutes)
#   bash bench/run.sh 10000 100000    the importer at these sizes only
#
# For each packet size, three ways of filing it are timed with hyperfine,
# each run on a fresh copy of the same working directory:
#   split     bench_split, the plain stdio split that stands for the limit
#   terminal  importer on a pseudo-terminal (bench_pty reads and answers it)
#   devnull   importer with its output sent to /dev/null
# One more run of each, under /usr/bin/time, gives the peak memory and the
# files, which must be the same for all three (MESSAGE.LOG up to its time
# stamp).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$ROOT/build-release/bin
WORK=${BENCH_WORK:-$ROOT/build-release/bench-work}
SELF=$ROOT/bench/run.sh

# A fresh working directory: MESSAGE.DAT and empty area directories from
# the fixture, the packet as a hard link (it is only read).
reset() {
  local dir=$1 fixture=$2
  mkdir -p "$dir"
  rm -rf "$dir/MAIL" "$dir/MESSAGE.DAT" "$dir/MESSAGE.LOG" "$dir/MSGINPUT.DAT"
  cp "$fixture/MESSAGE.DAT" "$dir/"
  ln "$fixture/MSGINPUT.DAT" "$dir/MSGINPUT.DAT"
  (cd "$fixture" && find MAIL -type d) | (cd "$dir" && xargs mkdir -p)
  # Start every run with nothing of the last one still being written back.
  sync
}

if [[ ${1:-} == --reset ]]; then
  reset "$2" "$3"
  exit 0
fi

need() {
  local tool=$1 package=$2
  [[ -x $tool ]] && return 0
  if [[ $(id -u) == 0 ]]; then
    apt-get install -y -qq "$package" >/dev/null || { apt-get update -qq && apt-get install -y -qq "$package" >/dev/null; }
  else
    echo "$tool is missing: install the Debian package $package" >&2
    exit 1
  fi
}

build() {
  (cd "$ROOT" && cmake --preset release >/dev/null &&
    cmake --build build-release -j"$(nproc)" --target importer loriket areasetup arealist \
      bench_fixture bench_split bench_pty >/dev/null)
}

# The fixture of one kind, made once: the generator is deterministic.
fixture() {
  local name=$1
  shift
  [[ -d $WORK/$name ]] || "$BIN/bench_fixture" "$@" "$WORK/$name"
  echo "$WORK/$name"
}

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max
median() { awk -F, -v name="$2" '$1 == name { print $4 }' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

# One run of each way under /usr/bin/time: peak memory, then the files.
checkRun() {
  local size=$1 packet=$2 way dir
  for way in split terminal devnull; do
    dir=$WORK/check-$way
    reset "$dir" "$packet"
    case $way in
      split) (cd "$dir" && /usr/bin/time -f %M -o "$WORK/mem-$way" "$BIN/bench_split") ;;
      terminal)
        (cd "$dir" && "$BIN/bench_pty" -o "$WORK/transcript" -- \
          /usr/bin/time -f %M -o "$WORK/mem-$way" "$BIN/importer" >/dev/null) ;;
      devnull)
        (cd "$dir" && /usr/bin/time -f %M -o "$WORK/mem-$way" "$BIN/importer" </dev/null >/dev/null) ;;
    esac
  done
  for way in terminal devnull; do
    diff -r -x MESSAGE.LOG "$WORK/check-split" "$WORK/check-$way" >/dev/null ||
      { echo "$size: the files of $way differ from the split's" >&2; exit 1; }
    cmp -s "$WORK/check-split/MESSAGE.DAT" "$WORK/check-$way/MESSAGE.DAT" ||
      { echo "$size: MESSAGE.DAT of $way differs" >&2; exit 1; }
    # The log line after its date and time (columns 1 to 20).
    cmp -s <(cut -c21- "$WORK/check-split/MESSAGE.LOG") <(cut -c21- "$WORK/check-$way/MESSAGE.LOG") ||
      { echo "$size: MESSAGE.LOG of $way differs" >&2; exit 1; }
  done
  local files
  files=$(find "$WORK/check-split/MAIL" -type f | wc -l)
  [[ $files == "$size" ]] || { echo "$size: $files message files" >&2; exit 1; }
  echo "$size: identical files from all three ($files message files, MESSAGE.DAT, MESSAGE.LOG);" \
    "the terminal received $(wc -c <"$WORK/transcript") bytes of drawing" >&2
  rm -rf "$WORK"/check-*
}

importerSize() {
  local size=$1 runs=$2 packet dir csv
  packet=$(fixture "packet-$size" packet "$size")
  checkRun "$size" "$packet"
  dir=$WORK/timed
  csv=$WORK/times-$size.csv
  (cd "$WORK" && mkdir -p timed && cd timed &&
    hyperfine --shell=none --style basic --runs "$runs" --output null \
      --prepare "bash $SELF --reset $dir $packet" --export-csv "$csv" \
      -n split "$BIN/bench_split" \
      -n terminal "$BIN/bench_pty -- $BIN/importer" \
      -n devnull "$BIN/importer" >&2)
  rm -rf "$dir"
  local a b c
  a=$(median "$csv" split)
  b=$(median "$csv" terminal)
  c=$(median "$csv" devnull)
  ROWS+=("$(printf '| %7d | %4d | %8.3f | %8.3f | %5s | %8.3f | %5s | %6d | %6d | %6d |' \
    "$size" "$runs" "$a" "$b" "$(ratio "$b" "$a")" "$c" "$(ratio "$c" "$a")" \
    "$(cat "$WORK/mem-split")" "$(cat "$WORK/mem-terminal")" "$(cat "$WORK/mem-devnull")")")
}

# A program run on the pseudo-terminal with its keys from a file; the
# run ends at the end of the keys (loriket and arealist) or at "0".
listTimes() {
  local csv=$WORK/lists.csv ring areas
  ring=$(fixture ring ring)
  areas=$(fixture areas-5000 areas 5000)
  printf '1\r' >"$WORK/keys-area"
  printf '1\rN\r' >"$WORK/keys-next"
  printf '0\r' >"$WORK/keys-zero"
  yes $'\r' | head -n 1667 | tr -d '\n' >"$WORK/keys-pages"
  # The message must really be shown, and each list really drawn.
  (cd "$ring" && "$BIN/bench_pty" -i "$WORK/keys-next" -o "$WORK/transcript" -- "$BIN/loriket" || true)
  grep -q "Alone in the ring" "$WORK/transcript" || { echo "loriket did not show the message" >&2; exit 1; }
  (cd "$areas" && "$BIN/bench_pty" -i /dev/null -o "$WORK/transcript" -- "$BIN/loriket" || true)
  grep -q "Area Number >" "$WORK/transcript" || { echo "loriket drew no menu" >&2; exit 1; }
  (cd "$ring" && hyperfine --shell=none --style basic -i --warmup 3 --runs 30 --output null \
    --export-csv "$WORK/ring.csv" \
    -n area "$BIN/bench_pty -i $WORK/keys-area -- $BIN/loriket" \
    -n next "$BIN/bench_pty -i $WORK/keys-next -- $BIN/loriket" >&2)
  (cd "$areas" && hyperfine --shell=none --style basic -i --warmup 2 --runs 20 --output null \
    --export-csv "$csv" \
    -n menu "$BIN/bench_pty -i /dev/null -- $BIN/loriket" \
    -n setup "$BIN/bench_pty -i $WORK/keys-zero -- $BIN/areasetup" \
    -n first "$BIN/bench_pty -i /dev/null -- $BIN/arealist" \
    -n pages "$BIN/bench_pty -i $WORK/keys-pages -- $BIN/arealist" >&2)
  local area next
  area=$(median "$WORK/ring.csv" area)
  next=$(median "$WORK/ring.csv" next)
  echo
  echo "Reader and lists (medians; whole runs on the pseudo-terminal, start to exit):"
  echo
  echo "| what | ms | target |"
  echo "|---|---|---|"
  echo "| loriket, 32 767 slots, 1 message: \"N\" to the message shown (run with \"1\", \"N\" less run with \"1\") | $(ms "$(awk -v a="$next" -v b="$area" 'BEGIN { print a - b }')") | 50 |"
  echo "| loriket, area menu of 5 000 areas | $(ms "$(median "$csv" menu)") | 200 |"
  echo "| areasetup, area list of 5 000 areas, answer 0 | $(ms "$(median "$csv" setup)") | 200 |"
  echo "| arealist, first page of 5 000 areas | $(ms "$(median "$csv" first)") | 200 |"
  echo "| arealist, all 1 667 pages of 5 000 areas, per page | $(ms "$(awk -v t="$(median "$csv" pages)" 'BEGIN { print t / 1667 }')") | 200 |"
}

need /usr/bin/hyperfine hyperfine
need /usr/bin/time time
build
mkdir -p "$WORK"
export -n MYNAME 2>/dev/null || true
unset MYNAME

SIZES=("$@")
[[ ${#SIZES[@]} -gt 0 ]] || SIZES=(10000 100000 300000)
ROWS=()
for size in "${SIZES[@]}"; do
  case $size in
    10000) runs=10 ;;
    100000) runs=5 ;;
    *) runs=3 ;;
  esac
  importerSize "$size" "$runs"
done

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo
echo "Importer (medians in seconds; memory: peak resident KB):"
echo
echo "| messages | runs | split | terminal | ratio | devnull | ratio | KB split | KB terminal | KB devnull |"
echo "|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${ROWS[@]}"
[[ $# -gt 0 ]] || listTimes
