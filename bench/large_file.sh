#!/usr/bin/env bash
# Time and peak memory on a large Becky log made on the fly with the
# generator and removed afterwards (not run in CI):
#   - `tavix-cli tree`, `tavix-cli mails` and `tavix-cli search` under
#     /usr/bin/time -v (wall time, CPU time, maximum resident set);
#   - the BM_LargeLogReadAndThread benchmark of tavix-bench (Read +
#     MakeThread in one process, with its peak memory).
# The aim: peak memory within about three times the file's size plus a small
# fixed cost per mail.
#
#   bash bench/large_file.sh BUILD_DIR [MEGABYTES]
#
# BUILD_DIR must hold app/cli/tavix-cli, bench/gen/tavix-gen and
# bench/tavix-bench (a normal, not a sanitizer build). MEGABYTES defaults to
# 1024. The log goes to $TMPDIR (default /tmp).
set -euo pipefail

if [ $# -lt 1 ] || [ "$1" = "--help" ]; then
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  [ $# -ge 1 ] && exit 0 || exit 2
fi
build=$(cd "$1" && pwd)
megabytes=${2:-1024}
cli=$build/app/cli/tavix-cli
gen=$build/bench/gen/tavix-gen
bench=$build/bench/tavix-bench
for tool in "$cli" "$gen" "$bench" /usr/bin/time; do
  [ -x "$tool" ] || { echo "large_file.sh: $tool is missing; build it first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavix-large-XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/large.log

# Mails needed for the size, from the bytes per mail of a sample.
"$gen" becky 4000 7 "$work/sample.log"
per_mail=$(( $(stat -c %s "$work/sample.log") / 4000 ))
rm -f "$work/sample.log"
mails=$(( megabytes * 1024 * 1024 / per_mail ))
start=$(date +%s.%N)
"$gen" becky "$mails" 7 "$log"
end=$(date +%s.%N)
bytes=$(stat -c %s "$log")
# The sample's mean may miss by a tenth or so: one corrected try.
want=$(( megabytes * 1024 * 1024 ))
if [ $(( bytes * 100 / want )) -lt 95 ] || [ $(( bytes * 100 / want )) -gt 105 ]; then
  mails=$(( mails * want / bytes ))
  start=$(date +%s.%N)
  "$gen" becky "$mails" 7 "$log"
  end=$(date +%s.%N)
  bytes=$(stat -c %s "$log")
fi
printf 'log: %d mails, %.1f MB, generated in %.1f s\n' "$mails" "$(echo "$bytes / 1000000" | bc -l)" \
  "$(echo "$end - $start" | bc -l)"

measure() {  # label, command...
  local label=$1; shift
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || { cat "$work/time.txt" >&2; return 1; }
  local wall rss user sys
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  user=$(sed -n 's/.*User time (seconds): //p' "$work/time.txt")
  sys=$(sed -n 's/.*System time (seconds): //p' "$work/time.txt")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  printf '%-22s wall %8s  user %7s s  sys %6s s  peak %7.1f MB  (%.2f x file, %.0f B/mail beyond one file)\n' \
    "$label" "$wall" "$user" "$sys" "$(echo "$rss / 1024" | bc -l)" \
    "$(echo "$rss * 1024 / $bytes" | bc -l)" "$(echo "($rss * 1024 - $bytes) / $mails" | bc -l)"
}

measure "tavix-cli type" "$cli" type "$log"
measure "tavix-cli tree" "$cli" tree "$log"
measure "tavix-cli mails" "$cli" mails "$log"
measure "tavix-cli search" "$cli" search --new example --and Re --or zzzz -- "$log"

TAVIX_LARGE_LOG=$log "$bench" --benchmark_filter=BM_LargeLogReadAndThread
