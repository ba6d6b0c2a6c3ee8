#!/usr/bin/env bash
# Runs every fuzz target in the given folder for the given number of seconds, in parallel.
# A target's seeds come from its seed script fuzz/<name>.seeds (a command that prints file
# paths) when there is one; a crash, leak or timeout fails the run.
set -uo pipefail
bin=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
status=0
pids=()
names=()
for target in "$bin"/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -f "$here/$name.seeds" ]; then
    bash "$here/$name.seeds" | while read -r seed; do cp "$seed" "$corpus/" 2>/dev/null; done
  fi
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -max_len=65536 \
    -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/${names[$i]}.log" | tail -n 1))"
  else
    echo "fuzz ${names[$i]}: FAILED"
    tail -n 60 "$work/${names[$i]}.log"
    status=1
  fi
done
rm -rf "$work"
exit $status
