#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each one from its seed
# corpus for a fixed number of runs with a fixed seed. Fails on any finding.
#   tools/fuzz.sh            the deterministic run (about a minute in all)
#   RUNS=2000000 tools/fuzz.sh   a longer run of your own
# New inputs go to build-fuzz/work/<harness>; the committed corpus is only read.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-fuzz
CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVIX_FUZZ=ON -DTAVIX_GUI=OFF -DTAVIX_TESTS=OFF -DTAVIX_BENCH=OFF >/dev/null || exit 1
cmake --build "$dir" -j"$(nproc)" >"$dir/build.log" 2>&1 || { tail -n 40 "$dir/build.log"; exit 1; }

status=0
for exe in "$dir"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  seeds=$top/fuzz/corpus/${name#fuzz_}
  work=$dir/work/$name
  mkdir -p "$work" "$dir/artifacts"
  runs=${RUNS:-$(cat "$top/fuzz/runs/${name#fuzz_}" 2>/dev/null || echo 20000)}
  echo "fuzz: $name, $runs runs"
  if ! "$exe" -seed=1 -runs="$runs" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
       -artifact_prefix="$dir/artifacts/$name-" -print_final_stats=1 \
       "$work" "$seeds" >"$dir/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -n 60 "$dir/$name.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$dir/$name.log" | tail -n 2
  fi
done
exit $status
