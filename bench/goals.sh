#!/usr/bin/env bash
# The speed and memory goals of tavix-cli on logs shaped like real mail,
# each measured side by side with `wc -l` on the same file:
#   - `tavix-cli tree` on a realistic log (200,000 mails of about 1.5 KB):
#     at most 5 x `wc -l`;
#   - `tavix-cli tree` on 1,000,000 short mails (about 500 bytes each): at
#     most 9 x `wc -l`;
#   - peak memory of `tavix-cli tree` (reading and threading): at most the
#     file's size plus 150 bytes per mail on 2,500,000 minimal mails (a
#     From, a Date and a Message-Id line each, about 38 bytes), and on the
#     realistic log;
#   - the search by what is shown on the realistic log: the first search
#     (its store built) at most 2 x the load (`tavix-cli tree`), each later
#     word at most 1 x `grep -c -i -F` (eight words in one command, less one
#     word, over seven).
#   - `tavix-cli export --eml` of 5,000 realistic mails into an empty folder:
#     at most 4 x `--mbox` of the same mails; and of 10,000, 20,000 and
#     40,000 mails of one subject and date (one name, numbered _2, _3, ...):
#     linear, the time per mail at 40,000 at most 1.5 x the one at 10,000.
#     The exported files go to a folder under BUILD_DIR (a disk, where
#     flushing costs what it costs), a fresh one for every run.
# Every figure is the best of RUNS runs (default 3) after one warm-up run
# that also puts the file in the page cache; wall-clock and CPU time (user +
# system; steadier on a busy machine) are both shown. The logs are made by
# tavix-gen (kinds "real" and "short"), written to $TMPDIR (default /dev/shm
# when it exists, else /tmp) and removed afterwards. GOALS names the parts
# to run (default "tree shown export"). Not run in CI.
#
#   [GOALS="tree shown export"] bash bench/goals.sh BUILD_DIR [REAL_MAILS [SHORT_MAILS [RUNS [MINIMAL_MAILS]]]]
set -euo pipefail

if [ $# -lt 1 ] || [ "$1" = "--help" ]; then
  sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'
  [ $# -ge 1 ] && exit 0 || exit 2
fi
goals=" ${GOALS:-tree shown export} "
build=$(cd "$1" && pwd)
real_mails=${2:-200000}
short_mails=${3:-1000000}
runs=${4:-3}
minimal_mails=${5:-2500000}
cli=$build/app/cli/tavix-cli
gen=$build/bench/gen/tavix-gen
for tool in "$cli" "$gen" /usr/bin/time; do
  [ -x "$tool" ] || { echo "goals.sh: $tool is missing; build it first" >&2; exit 1; }
done
tmp=${TMPDIR:-}
[ -n "$tmp" ] || { [ -d /dev/shm ] && tmp=/dev/shm || tmp=/tmp; }
work=$(mktemp -d "$tmp/tavix-goals-XXXXXX")
exports=$(mktemp -d "$build/tavix-goals-export-XXXXXX")
trap 'rm -rf "$work" "$exports"' EXIT

wall=0 cpu=0 peak=0
# measure CMD...: best wall, CPU (s) and peak resident memory (KB) of RUNS runs.
measure() {
  "$@" >"$work/out" 2>/dev/null
  wall='' cpu='' peak=''
  local i w u s m c
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/out" 2>/dev/null
    read -r w u s m <"$work/time"
    c=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall=$w; fi
    if [ -z "$cpu" ] || awk -v a="$c" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$c; fi
    if [ -z "$peak" ] || [ "$m" -lt "$peak" ]; then peak=$m; fi
  done
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "n/a" }'; }

# one KIND MAILS GOAL: a log, its measures and the verdicts.
one() {
  local kind=$1 mails=$2 goal=$3 log=$work/$1.log
  if [ "$kind" = minimal ]; then
    awk -v n="$mails" 'BEGIN { for (i = 0; i < n; i++) printf "From:a\nDate:1\nMessage-Id:<%06d@m>\n.\n", i }' >"$log"
  else
    "$gen" "$kind" "$mails" 1 "$log"
  fi
  local bytes
  bytes=$(stat -c %s "$log")
  measure wc -l "$log"
  local wc_wall=$wall wc_cpu=$cpu
  measure "$cli" tree "$log"
  local mem_goal=$(( bytes / 1024 + mails * 150 / 1024 ))
  printf '\n%s log: %d mails, %.1f MB (%d bytes a mail)\n' "$kind" "$mails" \
    "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" $(( bytes / mails ))
  printf '  %-26s wall %6s s  cpu %6s s\n' "wc -l" "$wc_wall" "$wc_cpu"
  printf '  %-26s wall %6s s  cpu %6s s  peak %d KB\n' "tavix-cli tree" "$wall" "$cpu" "$peak"
  printf '  %-26s wall %6s    cpu %6s    goal <= %s\n' "tree / wc -l" "$(ratio "$wall" "$wc_wall")" \
    "$(ratio "$cpu" "$wc_cpu")" "$goal"
  printf '  %-26s %+d bytes a mail beyond the file   goal <= +150 (peak <= %d KB)\n' "peak memory" \
    $(( (peak * 1024 - bytes) / mails )) "$mem_goal"
  rm -f "$log"
}

# shown MAILS: the first search by what is shown and the words after it.
shown() {
  local mails=$1 log=$work/shown.log
  "$gen" real "$mails" 1 "$log"
  measure "$cli" tree "$log"
  local load_wall=$wall load_cpu=$cpu
  measure "$cli" search --shown --new 設計 "$log"
  local one_wall=$wall one_cpu=$cpu one_peak=$peak
  measure "$cli" search --shown --new 設計 --or 確認 --or meeting --or 札幌 --and 本日 --or version --or 連絡 \
    --or 見積 "$log"
  local eight_wall=$wall
  # grep looks for the word's code page 932 bytes, as the log holds them.
  local sjis
  sjis=$(printf '設計' | iconv -f UTF-8 -t CP932)
  measure env LC_ALL=C grep -c -i -F "$sjis" "$log"
  local grep_wall=$wall
  local first later
  first=$(awk -v a="$one_wall" -v b="$load_wall" 'BEGIN { printf "%.2f", a - b }')
  later=$(awk -v a="$eight_wall" -v b="$one_wall" 'BEGIN { printf "%.3f", (a - b) / 7 }')
  printf '\nshown search, realistic log of %d mails\n' "$mails"
  printf '  %-26s wall %6s s  cpu %6s s\n' "load (tree)" "$load_wall" "$load_cpu"
  printf '  %-26s wall %6s s  cpu %6s s  peak %d KB\n' "load + first search" "$one_wall" "$one_cpu" "$one_peak"
  printf '  %-26s %6s s = %s x load      goal <= 2\n' "first search" "$first" "$(ratio "$first" "$load_wall")"
  printf '  %-26s %6s s = %s x grep -c -i -F (%s s)   goal <= 1\n' "each later word" "$later" \
    "$(ratio "$later" "$grep_wall")" "$grep_wall"
  rm -f "$log"
}

# into FORMAT LOG: the export of LOG into a fresh folder (--eml) or file,
# the folders made under $exports before the clock starts.
into() {
  local format=$1 log=$2 i
  for ((i = 0; i <= runs; i++)); do mkdir "$exports/$format-$i"; done
  # measure runs the command runs + 1 times; each run takes the next folder.
  printf '0' >"$exports/next"
  measure sh -c 'n=$(cat "$1/next"); echo $((n + 1)) >"$1/next"; d=$1/$2-$n
                 [ "$2" = eml ] && exec "$3" export --eml "$d" "$4"
                 exec "$3" export --"$2" "$d/out" "$4"' sh "$exports" "$format" "$cli" "$log"
  rm -rf "${exports:?}"/*
}

# export REAL_MAILS SAME_MAILS...: .eml files against mbox, then mails of one name.
export_goal() {
  local mails=$1 log=$work/export.log
  shift
  "$gen" real "$mails" 1 "$log"
  into mbox "$log"
  local mbox_wall=$wall mbox_cpu=$cpu
  into eml "$log"
  printf '\nexport of %d realistic mails\n' "$mails"
  printf '  %-26s wall %6s s  cpu %6s s\n' "--mbox" "$mbox_wall" "$mbox_cpu"
  printf '  %-26s wall %6s s  cpu %6s s\n' "--eml" "$wall" "$cpu"
  printf '  %-26s wall %6s    cpu %6s    goal <= 4\n' "eml / mbox" "$(ratio "$wall" "$mbox_wall")" \
    "$(ratio "$cpu" "$mbox_cpu")"
  local n first=''
  for n in "$@"; do
    awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++)
      printf "From: a@example.jp\nSubject: same\nDate: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <%d@m>\n\nbody %d\n.\n", i, i }' >"$log"
    into eml "$log"
    local per
    per=$(awk -v w="$wall" -v n="$n" 'BEGIN { printf "%.1f", w * 1000000 / n }')
    [ -n "$first" ] || first=$per
    printf '  %-32s wall %6s s  cpu %6s s  %s us a mail = %s x the first   goal <= 1.5\n' \
      "--eml, $n mails of one name" "$wall" "$cpu" "$per" "$(ratio "$per" "$first")"
  done
  rm -f "$log"
}

case $goals in *" tree "*)
  one real "$real_mails" 5
  one short "$short_mails" 9
  one minimal "$minimal_mails" - ;;
esac
case $goals in *" shown "*) shown "$real_mails" ;; esac
case $goals in *" export "*) export_goal 5000 10000 20000 40000 ;; esac
