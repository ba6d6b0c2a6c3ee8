#!/usr/bin/env bash
# Whole-process timing of the converter: start-up, loading, every output with its safe save,
# and exit, as a user meets them. Makes a 60 KB and a 16 MB synthetic resource in a scratch
# folder and prints the median wall time of RUNS runs of
#   skarvel -Oh -Oc small.rsc   (the C include and the C source, with the RSC and name file)
#   skarvel big.rsc             (the 16 MB file rewritten with its name file)
# and the rate of the latter in MB/s (1 MB = 1048576 bytes of the RSC file).
#
#   bash bench/converter_bench.sh              builds Release into build-bench/ first
#   bash bench/converter_bench.sh BUILD_DIR    uses a build configured with -DVARN_BENCH=ON
#   RUNS=30 by default; needs bash 5 for its clock
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-30}

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build-bench
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF -DVARN_BENCH=ON >/dev/null
fi
cmake --build "$build" -j6 --target skarvel rsc_make >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/converter_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/rsc_make" 61440 "$work/small.rsc"
"$build/bench/rsc_make" 16777216 "$work/big.rsc"

# Median wall time in microseconds of RUNS runs of the command, after one run that is not
# counted: it writes the name file and the RSC file in the form every later run rewrites.
# The clock is the shell's own, so that no process of its own is timed with the command.
median_us() {
    local times=() start end
    "$@" </dev/null >/dev/null || return 1
    for ((i = 0; i < runs; i++)); do
        start=${EPOCHREALTIME/[.,]/}
        "$@" </dev/null >/dev/null || return 1
        end=${EPOCHREALTIME/[.,]/}
        times+=($((end - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
        print (NR % 2) ? t[(NR + 1) / 2] : int((t[NR / 2] + t[NR / 2 + 1]) / 2) }'
}

cd "$work"
small_us=$(median_us "$build/skarvel" -Oh -Oc small.rsc)
big_us=$(median_us "$build/skarvel" big.rsc)
big_bytes=$(stat -c %s big.rsc)

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), kernel $(uname -r)," \
    "scratch on $(df -T "$work" | awk 'NR == 2 { print $2 }')"
printf '60 KB to C include and C source: %d.%03d ms (median of %d)\n' \
    $((small_us / 1000)) $((small_us % 1000)) "$runs"
printf '16 MB rewrite: %d.%03d ms, %s MB/s (median of %d, %d bytes)\n' \
    $((big_us / 1000)) $((big_us % 1000)) \
    "$(awk -v b="$big_bytes" -v us="$big_us" 'BEGIN { printf "%.1f", b / 1048576 / (us / 1e6) }')" \
    "$runs" "$big_bytes"
