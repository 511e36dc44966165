#!/usr/bin/env bash
# The benchmark: the importer against a plain split on packets of 10 000,
# 100 000 and 300 000 messages into an empty base and of 40 000 into
# full rings, a ring of 100 that wraps 100 times in one import, the
# reader and the lists on large areas, and the export of a full area. Builds the release tree
# (build-release/) first.
#
#   bash bench/run.sh                 everything (about an hour)
#   bash bench/run.sh 10000 100000    the importer on an empty base at these sizes only
#   bash bench/run.sh full:40000      the importer on full rings of this many messages
#   bash bench/run.sh wrap            the ring of 100 against an empty area
#   bash bench/run.sh lists           the reader and the lists only
#   bash bench/run.sh export          the export of a full area against bench_ring_copy only
#   bash bench/run.sh search          areasearch against grep -rli, F and one message opened
#                                     (ROUNDS sets the interleaved rounds of these two, 8)
#   bash bench/run.sh open            one message opened in loriket against less on its file
#   bash bench/run.sh text            the micro-benchmark of the text layer only
#   bash bench/run.sh utf8:100000     the importer on an ASCII packet of this many
#                                     messages and on its UTF-8 twin of the same
#                                     size (BEFORE=dir/importer adds an older
#                                     importer on the ASCII packet)
#
# ROUNDS=n runs n rounds of each case instead of its own number;
# SPLIT_SYNC=1 follows every run of the split with one sync, the limit
# for an importer that syncs what it files.
#
# Three ways of filing a packet are timed with hyperfine:
#   split     bench_split, the plain stdio split that stands for the limit
#   terminal  importer on a pseudo-terminal (bench_pty reads and answers it)
#   devnull   importer with its output sent to /dev/null
# in rounds of one run of each, every run on a fresh copy of the working
# directory and under /usr/bin/time for its peak memory. The three
# directories of the last round must hold the same files (MESSAGE.LOG up
# to its time stamp).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/build_jobs.sh"
BIN=$ROOT/build-release/bin
WORK=${BENCH_WORK:-$ROOT/build-release/bench-work}
SELF=$ROOT/bench/run.sh

# A fresh working directory: MESSAGE.DAT and the area directories with
# their message files copied from the fixture, the packet as a hard link
# (it is only read).
reset() {
  local dir=$1 fixture=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$fixture/MESSAGE.DAT" "$dir/"
  ln "$fixture/MSGINPUT.DAT" "$dir/MSGINPUT.DAT"
  cp -r "$fixture/MAIL" "$dir/"
  # Start every run with every file of the fixture on disk and nothing of
  # the last run still being written back.
  sync
  freeMemory "$dir"
}

# The runs' directories are kept to the end, and their files fill the
# page cache by 1 to 2 GB a round: once memory runs short, every later run
# pays for reclaim and takes up to twice as long. So (as root) each run
# starts with the caches dropped and only its own files and programs read
# back in.
freeMemory() {
  local dir=$1
  [[ -w /proc/sys/vm/drop_caches ]] || return 0
  echo 3 >/proc/sys/vm/drop_caches
  find "$dir" -type f -exec cat {} + >/dev/null
  cat "$BIN/importer" "$BIN/bench_split" "$BIN/bench_pty" /usr/bin/time \
    $(ldd "$BIN/importer" | awk '$3 ~ /^\// { print $3 }') >/dev/null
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
    cmake --build build-release -j"$build_jobs" --target programs \
      bench_fixture bench_split bench_pty bench_ring_copy >/dev/null)
}

# The fixture of one kind, made again only when the generator is newer:
# it is deterministic.
fixture() {
  local name=$1 dir=$WORK/$1
  shift
  if [[ ! $dir -nt $BIN/bench_fixture ]]; then
    rm -rf "$dir" "$dir.new"
    "$BIN/bench_fixture" "$@" "$dir.new" && mv "$dir.new" "$dir"
  fi
  echo "$dir"
}

ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

# The command of a way, run in the working directory given, its keys
# (if any) from a file; each run's peak memory is appended to mem-NAME.
wayCommand() {
  local way=$1 name=$2 dir=$3 keys=$4 time="/usr/bin/time -a -f %M -o $WORK/mem-$2"
  case $way in
    split) echo "cd $dir && $time $BIN/bench_split${SPLIT_SYNC:+ && sync}" ;;
    terminal) echo "cd $dir && $BIN/bench_pty ${keys:+-i $keys} -o $WORK/transcript -- $time $BIN/importer" ;;
    devnull) echo "cd $dir && $time $BIN/importer ${keys:+<$keys}" ;;
  esac
}

# The files the three ways left on a case in a round must be the same.
checkFiles() {
  local label=$1 kase=$2 round=$3 expected=$4 way files
  local split=$WORK/run-$round-split-$kase
  for way in terminal devnull; do
    local dir=$WORK/run-$round-$way-$kase
    # The split keeps no import record.
    diff -r -x MESSAGE.LOG -x IMPORTED.DAT "$split" "$dir" >/dev/null ||
      { echo "$label: the files of $way differ from the split's" >&2; exit 1; }
    cmp -s "$split/MESSAGE.DAT" "$dir/MESSAGE.DAT" ||
      { echo "$label: MESSAGE.DAT of $way differs" >&2; exit 1; }
    # The log line after its date and time (columns 1 to 20).
    cmp -s <(cut -c21- "$split/MESSAGE.LOG") <(cut -c21- "$dir/MESSAGE.LOG") ||
      { echo "$label: MESSAGE.LOG of $way differs" >&2; exit 1; }
  done
  files=$(find "$split/MAIL" -type f | wc -l)
  [[ $files == "$expected" ]] || { echo "$label: $files message files" >&2; exit 1; }
  echo "$label: identical files from all three ($files message files, MESSAGE.DAT, MESSAGE.LOG);" \
    "the terminal received $(wc -c <"$WORK/transcript") bytes of drawing in the last run" >&2
}

# The middle of the numbers on standard input (the mean of the two
# middle ones for an even count).
middle() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The median time of a command in hyperfine's CSV files
# (command,mean,stddev,median,user,system,min,max).
seconds() {
  local name=$1
  shift
  awk -F, -v name="$name" '$1 == name { print $4 }' "$@"
}

# One command's time over another's in each round, and the middle of
# these: whatever slows a whole round down cancels out.
# The rounds' ratios, lowest to highest, go to standard error: their spread.
roundRatios() {
  local name=$1 over=$2 csv ratios
  ratios=$(for csv in "$WORK"/round-*.csv; do
    awk -v a="$(seconds "$name" "$csv")" -v b="$(seconds "$over" "$csv")" 'BEGIN { print a / b }'
  done | sort -g)
  echo "$name / $over, the rounds:" $ratios >&2
  middle <<<"$ratios"
}

# Rounds of one run of each way on each case (NAME:FILES=FIXTURE, FILES
# the message files a run leaves; one case or two),
# the order turning from round to round (each way on each case comes
# first, second and so on equally often), so that whatever else the
# machine does falls on all of them alike. Every run has a working
# directory of its own, made and written back to disk before the run;
# the directories are removed after the last round, so that no removal
# of many files is still going on during a run. Adds a row to the table
# named for each case, and with two cases the ratios of the first to
# the second to SAME.
#   compare TABLE LABEL ROUNDS MESSAGES KEYS CASE...
compare() {
  local -n rows=$1
  local label=$2 rounds=$3 messages=$4 keys=$5 round i n way kase pair
  shift 5
  local ways=(split terminal devnull) names=() preps=() kases=()
  local -A files
  for pair in "$@"; do
    kase=${pair%%:*}
    kases+=("$kase")
    files[$kase]=${pair#*:}
    files[$kase]=${files[$kase]%%=*}
    for way in "${ways[@]}"; do
      names+=("$way-$kase")
      preps+=("$pair")
    done
  done
  n=${#names[@]}
  rm -rf "$WORK"/mem-* "$WORK"/round-*.csv "$WORK"/run-*
  for ((round = 0; round < rounds; round++)); do
    echo "$(date +%T) $label: round $((round + 1)) of $rounds, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
    local args=()
    for ((i = 0; i < n; i++)); do
      local k=$(((round + i) % n)) name=${names[(round + i) % n]}
      local pair=${preps[k]}
      local dir=$WORK/run-$round-$name
      args+=(--prepare "bash $SELF --reset $dir ${pair#*=}" -n "$name"
        "$(wayCommand "${name%%-*}" "$name" "$dir" "$keys")")
    done
    hyperfine --style basic --runs 1 --output null --export-csv "$WORK/round-$round.csv" \
      "${args[@]}" >>"$WORK/hyperfine.log" 2>&1
  done
  for kase in "${kases[@]}"; do
    checkFiles "$label $kase" "$kase" $((rounds - 1)) "${files[$kase]}"
  done
  echo "$(date +%T) $label: removing the working directories" >&2
  rm -rf "$WORK"/run-*
  for kase in "${kases[@]}"; do
    local -A time memory
    for way in "${ways[@]}"; do
      time[$way]=$(seconds "$way-$kase" "$WORK"/round-*.csv | middle)
      memory[$way]=$(sort -g "$WORK/mem-$way-$kase" | tail -n 1)
    done
    local what=$label
    [[ $# -eq 1 ]] || what="$label, $kase"
    rows+=("$(printf '| %s | %7d | %6d | %8.3f | %8.3f | %5.3f | %8.3f | %5.3f | %6d | %6d | %6d |' \
      "$what" "$messages" "$rounds" "${time[split]}" "${time[terminal]}" \
      "$(roundRatios "terminal-$kase" "split-$kase")" "${time[devnull]}" \
      "$(roundRatios "devnull-$kase" "split-$kase")" \
      "${memory[split]}" "${memory[terminal]}" "${memory[devnull]}")")
  done
  if [[ $# -eq 2 ]]; then
    local first=${kases[0]} second=${kases[1]}
    for way in "${ways[@]}"; do
      SAME+=("$(printf '| %s | %5.3f |' "$way" "$(roundRatios "$way-$first" "$way-$second")")")
    done
  fi
}

importerSize() {
  local size=$1 rounds=$2 packet
  packet=$(fixture "packet-$size" packet "$size")
  compare EMPTY "empty base" "$rounds" "$size" "" "empty:$size=$packet"
}

fullRings() {
  local size=$1 rounds=$2 full
  full=$(fixture "rings-$size" rings "$size")
  compare FULL "full rings" "$rounds" "$size" "" "full:$size=$full"
}

# The ring of 100 and an empty area take the same 10 000 messages in the
# same rounds; the ring's one question is answered 1.
wrapRing() {
  local wrap one
  wrap=$(fixture wrap wrap)
  one=$(fixture onearea onearea)
  printf '1\r' >"$WORK/keys-overwrite"
  compare FULL "one area" 8 10000 "$WORK/keys-overwrite" "ring100:100=$wrap" "empty:10000=$one"
}

# The packet with "th" as the two bytes of "þ" and "..." as the three of
# "…": UTF-8 of the same size, with its names and subjects cut by columns.
utf8Twin() {
  local ascii=$1 dir=$WORK/utf8-twin-$2
  if [[ ! $dir -nt $ascii ]]; then
    rm -rf "$dir" "$dir.new"
    cp -r "$ascii" "$dir.new"
    rm "$dir.new/MSGINPUT.DAT"
    LC_ALL=C sed 's/th/\xc3\xbe/g; s/\.\.\./\xe2\x80\xa6/g' "$ascii/MSGINPUT.DAT" >"$dir.new/MSGINPUT.DAT"
    mv "$dir.new" "$dir"
  fi
  echo "$dir"
}

# Rounds of the importer (output to /dev/null) on the ASCII packet and
# on its UTF-8 twin, and with BEFORE set an older importer on the ASCII
# packet, the order turning from round to round; prints the medians and
# the median of the rounds' ratios.
utf8Rounds() {
  local size=$1 rounds=10 ascii utf8 round i
  ascii=$(fixture "packet-$size" packet "$size")
  utf8=$(utf8Twin "$ascii" "$size")
  local names=(ascii utf8) dirs=("$ascii" "$utf8") bins=("$BIN/importer" "$BIN/importer")
  if [[ -n ${BEFORE:-} ]]; then
    names+=(before)
    dirs+=("$ascii")
    bins+=("$BEFORE")
  fi
  local n=${#names[@]}
  rm -rf "$WORK"/round-*.csv "$WORK"/run-*
  for ((round = 0; round < rounds; round++)); do
    echo "$(date +%T) utf8: round $((round + 1)) of $rounds" >&2
    local args=()
    for ((i = 0; i < n; i++)); do
      local k=$(((round + i) % n)) dir=$WORK/run-$round-${names[(round + i) % n]}
      args+=(--prepare "bash $SELF --reset $dir ${dirs[k]}" -n "${names[k]}"
        "cd $dir && ${bins[k]} </dev/null")
    done
    hyperfine --style basic --runs 1 --output null --export-csv "$WORK/round-$round.csv" \
      "${args[@]}" >>"$WORK/hyperfine.log" 2>&1
  done
  local last=$WORK/run-$((rounds - 1))
  if [[ -n ${BEFORE:-} ]]; then
    diff -r -x MESSAGE.LOG -x IMPORTED.DAT "$last-ascii" "$last-before" >/dev/null ||
      { echo "utf8: the older importer left other files" >&2; exit 1; }
  fi
  echo "utf8: $(find "$last-utf8/MAIL" -type f | wc -l) message files from the UTF-8 twin," \
    "$(find "$last-ascii/MAIL" -type f | wc -l) from the ASCII packet" >&2
  rm -rf "$WORK"/run-*
  echo
  echo "| importer on | messages | bytes | rounds | median s | ratio to ascii |"
  echo "|---|---|---|---|---|---|"
  for ((i = 0; i < n; i++)); do
    printf '| %s | %s | %s | %s | %.3f | %.3f |\n' "${names[i]}" "$size" \
      "$(stat -c %s "${dirs[i]}/MSGINPUT.DAT")" "$rounds" \
      "$(seconds "${names[i]}" "$WORK"/round-*.csv | middle)" "$(roundRatios "${names[i]}" ascii)"
  done
}

# A table of rows of compare.
importerTable() {
  echo
  echo "| what | messages | rounds | split | terminal | ratio | devnull | ratio | KB split | KB terminal | KB devnull |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
  printf '%s\n' "$@"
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
  printf '\r%.0s' $(seq 1667) >"$WORK/keys-pages"
  # The message must really be shown, and the menu really drawn. Only
  # the cells that change are drawn, so a blank may cut a text: the
  # words looked for are single ones, found nowhere else.
  (cd "$ring" && "$BIN/bench_pty" -i "$WORK/keys-next" -o "$WORK/transcript" -- "$BIN/loriket" || true)
  grep -q "Alone" "$WORK/transcript" || { echo "loriket did not show the message" >&2; exit 1; }
  (cd "$areas" && "$BIN/bench_pty" -i /dev/null -o "$WORK/transcript" -- "$BIN/loriket" || true)
  grep -q "Number" "$WORK/transcript" || { echo "loriket drew no menu" >&2; exit 1; }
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
  area=$(seconds area "$WORK/ring.csv")
  next=$(seconds next "$WORK/ring.csv")
  echo
  echo "Reader and lists (medians of whole runs on the pseudo-terminal, start to exit, keys from a file):"
  echo
  echo "| what | ms | target |"
  echo "|---|---|---|"
  echo "| loriket, 32 767 slots holding 1 message: keys \"1\", \"N\" | $(ms "$next") | |"
  echo "| loriket, the same with the key \"1\" only | $(ms "$area") | |"
  echo "| loriket: from \"N\" to the message shown (the difference) | $(ms "$(awk -v a="$next" -v b="$area" 'BEGIN { print a - b }')") | 50 |"
  echo "| loriket, area menu of 5 000 areas | $(ms "$(seconds menu "$csv")") | 200 |"
  echo "| areasetup, area list of 5 000 areas, answer 0 | $(ms "$(seconds setup "$csv")") | 200 |"
  echo "| arealist, first page of 5 000 areas | $(ms "$(seconds first "$csv")") | 200 |"
  echo "| arealist, all 1 667 pages of 5 000 areas, per page | $(awk -v t="$(seconds pages "$csv")" 'BEGIN { printf "%.2f", t / 1667 * 1000 }') | 200 |"
}

# Rounds of runs of two or more commands (NAME COMMAND pairs), the
# order turning from round to round, each round's medians in
# $WORK/KIND-round-N.csv: the machine is shared, and whatever else it
# does then falls on all of them alike. PREPARE runs before every run.
#   timedRounds KIND ROUNDS RUNS PREPARE NAME COMMAND...
timedRounds() {
  local kind=$1 rounds=$2 runs=$3 prepare=$4 round i
  shift 4
  local names=() commands=()
  while [[ $# -gt 0 ]]; do
    names+=("$1")
    commands+=("$2")
    shift 2
  done
  local n=${#names[@]}
  rm -f "$WORK/$kind"-round-*.csv
  for ((round = 0; round < rounds; round++)); do
    echo "$(date +%T) $kind: round $((round + 1)) of $rounds" >&2
    local args=()
    for ((i = 0; i < n; i++)); do
      local k=$(((round + i) % n))
      args+=(-n "${names[k]}" "${commands[k]}")
    done
    hyperfine --style basic -N -i --runs "$runs" ${prepare:+--prepare "$prepare"} \
      --export-csv "$WORK/$kind-round-$round.csv" "${args[@]}" >>"$WORK/hyperfine.log" 2>&1
  done
}

# The median over the rounds of one command's median, in ms.
roundsMs() { ms "$(seconds "$2" "$WORK/$1"-round-*.csv | middle)"; }

# The median of the rounds' ratios of one command's time to another's,
# with the lowest and the highest of them: "1.23 (1.10 to 1.40)".
ratioSpread() {
  local kind=$1 name=$2 over=$3 csv
  for csv in "$WORK/$kind"-round-*.csv; do
    awk -v a="$(seconds "$name" "$csv")" -v b="$(seconds "$over" "$csv")" 'BEGIN { print a / b }'
  done | sort -g | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.2f (%.2f to %.2f)", m, v[1], v[NR] }'
}

# The load of the machine when the figures were taken.
load() { cut -d' ' -f1-3 /proc/loadavg; }

# areaexport on areas whose every slot holds a message, the ring wrapped,
# the mailbox sent to /dev/null, against bench_ring_copy, which opens,
# reads and writes the same files in ring order with stdio; its peak
# memory at two sizes shows that it streams. The mailbox must hold every
# message, and the copy every byte of the files.
exportTimes() {
  local size dir count rounds=${ROUNDS:-8}
  local -A dirs
  for size in 1000 32767; do
    dirs[$size]=$(fixture "full-$size" full "$size")
    count=$(cd "${dirs[$size]}" && "$BIN/areaexport" FULLRING | grep -c '^From ')
    [[ $count == "$size" ]] || { echo "areaexport wrote $count of $size messages" >&2; exit 1; }
  done
  dir=${dirs[32767]}
  [[ $(cd "$dir" && "$BIN/bench_ring_copy" 1 | wc -c) == $(find "$dir/MAIL" -type f -exec cat {} + | wc -c) ]] ||
    { echo "bench_ring_copy did not copy every byte" >&2; exit 1; }
  local before
  before=$(load)
  timedRounds export "$rounds" 5 "" \
    full-1000 "sh -c 'cd ${dirs[1000]} && exec $BIN/areaexport FULLRING >/dev/null'" \
    full-32767 "sh -c 'cd $dir && exec $BIN/areaexport FULLRING >/dev/null'" \
    copy-32767 "sh -c 'cd $dir && exec $BIN/bench_ring_copy 1 >/dev/null'"
  echo
  echo "Export ($rounds interleaved rounds of 5 runs, the mailbox to /dev/null; medians of the"
  echo "rounds' medians; ratio: the median of the rounds' ratios, lowest to highest in brackets;"
  echo "memory: peak resident KB; load average $before before, $(load) after):"
  echo
  echo "| messages | bytes of mailbox | ms | KB | / bench_ring_copy | target |"
  echo "|---|---|---|---|---|---|"
  for size in 1000 32767; do
    local bytes kb ratio=""
    bytes=$(cd "${dirs[$size]}" && "$BIN/areaexport" FULLRING | wc -c)
    kb=$(cd "${dirs[$size]}" && /usr/bin/time -f %M "$BIN/areaexport" FULLRING 2>&1 >/dev/null)
    [[ $size == 32767 ]] && ratio=$(ratioSpread export full-32767 copy-32767)
    echo "| $size | $bytes | $(roundsMs export "full-$size") | $kb | $ratio | $([[ $size == 32767 ]] && echo 1.2) |"
  done
  echo "| bench_ring_copy, 32767 | | $(roundsMs export copy-32767) | | 1 | |"
}

# areasearch over 100 000 messages in 12 areas against grep -rli over the
# same ring directories, with a text of a few hundred hits, in
# interleaved rounds: warm (the files read in before every run, as the
# other programs on a shared machine may drop the caches at any time),
# then (as root) with the caches dropped before each run; its peak
# memory, also over the same base with one empty slot in every area,
# which makes it read each area's listing. Then on a full area of 32 767
# messages: F's first page (keys to the list, less the keys to the area)
# against areasearch --area, and the reader's opening of one message by
# its number (less the keys to the area).
searchTimes() {
  local rings full text='board (2:56' hits rounds=${ROUNDS:-8} gaps=$WORK/rings-gaps
  rings=$(fixture rings-100000 rings 100000)
  full=$(fixture full-32767 full 32767)
  hits=$(cd "$rings" && "$BIN/areasearch" "$text" | wc -l)
  [[ $hits == $(cd "$rings" && grep -rlai -F "$text" MAIL | wc -l) ]] ||
    { echo "areasearch found $hits, grep another count" >&2; exit 1; }
  printf '1\r' >"$WORK/keys-area"
  printf '1\r16000\r' >"$WORK/keys-open"
  printf '1\rF\r%s\r' "$text" >"$WORK/keys-find"
  local before warm="sh -c 'find $rings/MAIL -type f -exec cat {} + >/dev/null'"
  before=$(load)
  timedRounds full "$rounds" 5 "sh -c 'find $full/MAIL -type f -exec cat {} + >/dev/null'" \
    search "sh -c 'cd $full && exec $BIN/areasearch --area 1 \"$text\" >/dev/null'" \
    area "sh -c 'cd $full && exec $BIN/bench_pty -i $WORK/keys-area -- $BIN/loriket'" \
    open "sh -c 'cd $full && exec $BIN/bench_pty -i $WORK/keys-open -- $BIN/loriket'" \
    find "sh -c 'cd $full && exec $BIN/bench_pty -i $WORK/keys-find -- $BIN/loriket'"
  timedRounds warm "$rounds" 3 "$warm" \
    areasearch "sh -c 'cd $rings && exec $BIN/areasearch \"$text\" >/dev/null'" \
    grep "sh -c 'cd $rings && exec grep -rli -F \"$text\" MAIL >/dev/null'"
  echo
  echo "Search ($hits hits in 100 000 messages, 12 areas; $rounds interleaved rounds; ms: the"
  echo "median of the rounds' medians; ratio: the median of the rounds' ratios, lowest to"
  echo "highest in brackets; memory: peak resident KB; load average $before before):"
  echo
  echo "| what | ms | / grep -rli | target |"
  echo "|---|---|---|---|"
  echo "| areasearch, warm (3 runs a round) | $(roundsMs warm areasearch) | $(ratioSpread warm areasearch grep) | 0.7 |"
  echo "| grep -rli, warm | $(roundsMs warm grep) | 1 | |"
  if [[ $(id -u) == 0 ]]; then
    timedRounds cold "$(((rounds + 1) / 2))" 1 "sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'" \
      areasearch "sh -c 'cd $rings && exec $BIN/areasearch \"$text\" >/dev/null'" \
      grep "sh -c 'cd $rings && exec grep -rli -F \"$text\" MAIL >/dev/null'"
    echo "| areasearch, caches dropped ($(((rounds + 1) / 2)) rounds of 1 run) | $(roundsMs cold areasearch) | $(ratioSpread cold areasearch grep) | 1.0 |"
    echo "| grep -rli, caches dropped | $(roundsMs cold grep) | 1 | |"
  fi
  # The same files as hard links, less slot 5 of every area.
  rm -rf "$gaps"
  cp -al "$rings" "$gaps"
  rm "$gaps"/MAIL/*/5.MSG
  echo "| areasearch, peak KB | $(cd "$rings" && /usr/bin/time -f %M "$BIN/areasearch" "$text" 2>&1 >/dev/null) | | 8192 |"
  echo "| areasearch, peak KB, an empty slot in every area | $(cd "$gaps" && /usr/bin/time -f %M "$BIN/areasearch" "$text" 2>&1 >/dev/null) | | 8192 |"
  rm -rf "$gaps"
  local area
  area=$(seconds area "$WORK"/full-round-*.csv | middle)
  echo
  echo "| on 32 767 messages (load average $(load) after) | ms |"
  echo "|---|---|"
  echo "| areasearch --area 1 TEXT | $(roundsMs full search) |"
  echo "| F TEXT, from the key to the first page (less the run that enters the area) | $(ms "$(awk -v a="$(seconds find "$WORK"/full-round-*.csv | middle)" -v b="$area" 'BEGIN { print a - b }')") |"
  echo "| loriket, one message opened by number (the same difference) | $(ms "$(awk -v a="$(seconds open "$WORK"/full-round-*.csv | middle)" -v b="$area" 'BEGIN { print a - b }')") |"
}

# The median and the range of one column of a file of numbers:
# "median | lowest to highest".
medianAndRange() {
  local values
  values=$(cut -d' ' -f"$1" "$2")
  printf '%.2f | %.2f to %.2f' "$(middle <<<"$values")" "$(sort -g <<<"$values" | head -n 1)" \
    "$(sort -g <<<"$values" | tail -n 1)"
}

# One message opened by its number in loriket on a full area of 32 767
# slots (the keys to the area and the number, less the keys to the area
# only) against less showing the same file, from its start to its end,
# both on the pseudo-terminal; and "N" over the 32 766 empty slots of the
# ring (the same difference). Rounds of runs of each command, the order
# turning from round to round; a round's figure is the medians of its runs
# and the table gives the median over the rounds and its range.
openTimes() {
  local rounds=${ROUNDS:-10} full ring file round
  full=$(fixture full-32767 full 32767)
  ring=$(fixture ring ring)
  file=$full/MAIL/FULLRING/16000.MSG
  printf '1\r' >"$WORK/keys-area"
  printf '1\r16000\r' >"$WORK/keys-open"
  printf '1\rN\r' >"$WORK/keys-next"
  local sender
  sender=$(head -n 1 "$file" | cut -d'"' -f2 | cut -d' ' -f2)
  (cd "$full" && "$BIN/bench_pty" -i "$WORK/keys-open" -o "$WORK/transcript" -- "$BIN/loriket" || true)
  grep -q "$sender" "$WORK/transcript" || { echo "loriket did not show message 16000" >&2; exit 1; }
  "$BIN/bench_pty" -o "$WORK/transcript" -- less -F "$file"
  grep -q "$sender" "$WORK/transcript" || { echo "less did not show message 16000" >&2; exit 1; }
  local -A commands=(
    [area]="$BIN/bench_pty -i $WORK/keys-area -- $BIN/loriket"
    [open]="$BIN/bench_pty -i $WORK/keys-open -- $BIN/loriket"
    [less]="$BIN/bench_pty -- less -F $file"
    [next]="$BIN/bench_pty -i $WORK/keys-next -- $BIN/loriket"
  )
  rm -f "$WORK"/open-*.csv
  for ((round = 0; round < rounds; round++)); do
    echo "$(date +%T) open: round $((round + 1)) of $rounds" >&2
    local order=(area open less) args=() name i
    for ((i = 0; i < 3; i++)); do
      name=${order[(round + i) % 3]}
      args+=(-n "$name" "${commands[$name]}")
    done
    (cd "$full" && hyperfine -N --style basic -i --warmup 2 --runs 15 \
      --export-csv "$WORK/open-$round.csv" "${args[@]}" >>"$WORK/hyperfine.log" 2>&1)
    args=(-n area "${commands[area]}" -n next "${commands[next]}")
    ((round % 2 == 0)) || args=(-n next "${commands[next]}" -n area "${commands[area]}")
    (cd "$ring" && hyperfine -N --style basic -i --warmup 2 --runs 15 \
      --export-csv "$WORK/open-ring-$round.csv" "${args[@]}" >>"$WORK/hyperfine.log" 2>&1)
  done
  # Per round: the key to the message, less's run, their ratio, the walk,
  # and loriket's whole run that opens the message over less's.
  for ((round = 0; round < rounds; round++)); do
    local csv=$WORK/open-$round.csv ringCsv=$WORK/open-ring-$round.csv
    awk -v area="$(seconds area "$csv")" -v open="$(seconds open "$csv")" \
      -v less="$(seconds less "$csv")" -v ringArea="$(seconds area "$ringCsv")" \
      -v walk="$(seconds next "$ringCsv")" \
      'BEGIN { print (open - area) * 1000, less * 1000, (open - area) / less, (walk - ringArea) * 1000, open / less }'
  done >"$WORK/open-rounds"
  echo
  echo "Opening one message ($rounds rounds of 15 runs each; medians over the rounds of the rounds' medians):"
  echo
  echo "| what | median | range over the rounds | target |"
  echo "|---|---|---|---|"
  echo "| loriket, full area of 32 767: from the number to message 16000 shown, ms | $(medianAndRange 1 "$WORK/open-rounds") | |"
  echo "| less -F on the same file, start to end, ms | $(medianAndRange 2 "$WORK/open-rounds") | |"
  echo "| the first over the second, per round | $(medianAndRange 3 "$WORK/open-rounds") | 1.5 |"
  echo "| loriket's whole run (start, area, message, end) over less's, per round | $(medianAndRange 5 "$WORK/open-rounds") | |"
  echo "| loriket, 32 767 slots holding one message: from \"N\" to the message, ms | $(medianAndRange 4 "$WORK/open-rounds") | |"
}

# The text layer's micro-benchmark needs no fixture and no hyperfine.
if [[ ${1:-} == text ]]; then
  (cd "$ROOT" && cmake --preset release >/dev/null &&
    cmake --build build-release -j"$build_jobs" --target bench_text >/dev/null)
  exec "$BIN/bench_text" --benchmark_min_time=1
fi

need /usr/bin/hyperfine hyperfine
need /usr/bin/time time
build
mkdir -p "$WORK"
: >"$WORK/hyperfine.log"  # every round's hyperfine output, for a closer look
export -n MYNAME 2>/dev/null || true
unset MYNAME

SIZES=()
FULLS=()
UTF8S=()
LISTS=no
WRAP=no
EXPORT=no
SEARCH=no
OPEN=no
for arg in "$@"; do
  case $arg in
    lists) LISTS=yes ;;
    export) EXPORT=yes ;;
    search) SEARCH=yes ;;
    open) OPEN=yes ;;
    wrap) WRAP=yes ;;
    full:*) FULLS+=("${arg#full:}") ;;
    utf8:*) UTF8S+=("${arg#utf8:}") ;;
    *) SIZES+=("$arg") ;;
  esac
done
[[ $# -gt 0 ]] || { SIZES=(10000 100000 300000); FULLS=(40000); WRAP=yes; LISTS=yes; EXPORT=yes; SEARCH=yes; OPEN=yes; }
EMPTY=()
FULL=()
SAME=()
for size in "${SIZES[@]}"; do
  # At 100 000 the importer and the split are close and single runs
  # wander by more than the difference: ten rounds.
  case $size in
    10000) rounds=12 ;;
    100000) rounds=10 ;;
    *) rounds=6 ;;
  esac
  rounds=${ROUNDS:-$rounds}
  importerSize "$size" "$rounds"
done
for size in "${FULLS[@]}"; do fullRings "$size" "${ROUNDS:-8}"; done
[[ $WRAP == no ]] || wrapRing
for size in "${UTF8S[@]}"; do utf8Rounds "$size"; done

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
if [[ ${#EMPTY[@]} -gt 0 || ${#FULL[@]} -gt 0 ]]; then
  echo
  echo "Importer (medians of the runs in seconds; ratio: the median of the rounds' ratios to the"
  echo "split; memory: the highest peak resident KB of the runs):"
fi
[[ ${#EMPTY[@]} -eq 0 ]] || importerTable "${EMPTY[@]}"
[[ ${#FULL[@]} -eq 0 ]] || importerTable "${FULL[@]}"
if [[ ${#SAME[@]} -gt 0 ]]; then
  echo
  echo "The ring of 100 over the empty area, each way (median of the rounds' ratios):"
  echo
  echo "| way | ring100 / empty |"
  echo "|---|---|"
  printf '%s\n' "${SAME[@]}"
fi
[[ $LISTS == no ]] || listTimes
[[ $EXPORT == no ]] || exportTimes
[[ $SEARCH == no ]] || searchTimes
[[ $OPEN == no ]] || openTimes
