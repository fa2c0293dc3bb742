#!/usr/bin/env bash
# Measures tavix-cli side by side with its peers on one generated Becky log:
#   - the cost of one more search word in `tavix-cli search` (a run with five
#     words minus a run with one, divided by four) against
#     `LC_ALL=C grep -c -i -F WORD FILE`;
#   - `tavix-cli tree FILE` against `wc -l FILE`.
# Prints the ratios as a small table (targets: word <= 1.0, tree <= 10).
#
# Builds nothing: give it a build folder that holds app/cli/tavix-cli and
# bench/gen/tavix-gen.
#
#   bash bench/peers.sh BUILD_DIR [MAILS [RUNS]]
#
# MAILS defaults to 100000, RUNS (timed runs per command) to 5. Every figure
# is the best of RUNS runs after one warm-up run, in wall-clock time and in
# CPU time (user + system; steadier on a shared machine). Not run in CI.
set -euo pipefail

if [ $# -lt 1 ] || [ "$1" = "--help" ]; then
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  [ $# -ge 1 ] && exit 0 || exit 2
fi
build=$(cd "$1" && pwd)
mails=${2:-100000}
runs=${3:-5}
cli=$build/app/cli/tavix-cli
gen=$build/bench/gen/tavix-gen
for tool in "$cli" "$gen"; do
  [ -x "$tool" ] || { echo "peers.sh: $tool is missing; build it first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavix-peers-XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/becky.log
"$gen" becky "$mails" 1 "$log"

# Search words (UTF-8; grep gets them in code page 932): a sender name, a
# subject number, two Japanese words, a word that occurs nowhere.
words=(kobayashi "No.24" "議事録" "ご確認" zzqxj)

best_wall=0 best_cpu=0
# measure CMD...: runs the command once to warm up, then RUNS times; sets
# best_wall and best_cpu in seconds. Output goes to a file, not /dev/null:
# GNU grep stops at the first match when its output is /dev/null.
measure() {
  local TIMEFORMAT='%R %U %S' i t real user sys
  "$@" >"$work/out" 2>&1 || true
  best_wall='' best_cpu=''
  for ((i = 0; i < runs; i++)); do
    t=$( { time "$@" >"$work/out" 2>/dev/null; } 2>&1 ) || true
    read -r real user sys <<<"$t"
    local cpu
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    if [ -z "$best_wall" ] || awk -v a="$real" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then best_wall=$real; fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu=$cpu; fi
  done
}

calc() { awk "BEGIN { printf \"%.3f\", $* }"; }

size_mb=$(calc "$(stat -c %s "$log") / 1048576")

measure "$cli" search --new "${words[0]}" -- "$log"
one_wall=$best_wall one_cpu=$best_cpu
measure "$cli" search --new "${words[0]}" --or "${words[1]}" --or "${words[2]}" \
  --or "${words[3]}" --or "${words[4]}" -- "$log"
five_wall=$best_wall five_cpu=$best_cpu
word_wall=$(calc "($five_wall - $one_wall) / 4")
word_cpu=$(calc "($five_cpu - $one_cpu) / 4")

grep_wall=0 grep_cpu=0
for w in "${words[@]}"; do
  sj=$(printf '%s' "$w" | iconv -f UTF-8 -t CP932)
  measure env LC_ALL=C grep -c -i -F -- "$sj" "$log"
  grep_wall=$(calc "$grep_wall + $best_wall / ${#words[@]}")
  grep_cpu=$(calc "$grep_cpu + $best_cpu / ${#words[@]}")
done

measure "$cli" search -- "$log"
load_wall=$best_wall load_cpu=$best_cpu
measure "$cli" tree "$log"
tree_wall=$best_wall tree_cpu=$best_cpu
measure wc -l "$log"
wc_wall=$best_wall wc_cpu=$best_cpu

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

printf 'log: %s mails, %s MB (Becky, seed 1); best of %s runs\n\n' "$mails" "$size_mb" "$runs"
printf '%-44s %9s %9s\n' "measure" "wall s" "cpu s"
printf '%-44s %9s %9s\n' "tavix-cli search, 1 word" "$one_wall" "$one_cpu"
printf '%-44s %9s %9s\n' "tavix-cli search, 5 words" "$five_wall" "$five_cpu"
printf '%-44s %9s %9s\n' "  one more word ((5 - 1) / 4)" "$word_wall" "$word_cpu"
printf '%-44s %9s %9s\n' "grep -c -i -F WORD (mean of the 5 words)" "$grep_wall" "$grep_cpu"
printf '%-44s %9s %9s\n' "tavix-cli search, no word (read + thread)" "$load_wall" "$load_cpu"
printf '%-44s %9s %9s\n' "tavix-cli tree" "$tree_wall" "$tree_cpu"
printf '%-44s %9s %9s\n' "wc -l" "$wc_wall" "$wc_cpu"
printf '\n%-44s %9s %9s %s\n' "ratio" "wall" "cpu" "target"
printf '%-44s %9s %9s %s\n' "one more word / grep" "$(ratio "$word_wall" "$grep_wall")" \
  "$(ratio "$word_cpu" "$grep_cpu")" "<= 1.0"
printf '%-44s %9s %9s %s\n' "tree / wc -l" "$(ratio "$tree_wall" "$wc_wall")" \
  "$(ratio "$tree_cpu" "$wc_cpu")" "<= 10"
