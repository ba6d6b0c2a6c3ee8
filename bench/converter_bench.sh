#!/usr/bin/env bash
# Whole-process timing of the converter: start-up, loading, every output with its safe save,
# and exit, as a user meets them. Makes a 60 KB and a 16 MB synthetic resource in a scratch
# folder and prints the median wall time of RUNS runs of
#   skarvel -f -Oh -OC small.rsc   (the C include and the C source, with the RSC and name file)
#   skarvel big.rsc                (the 16 MB file rewritten with its name file)
# and the rate of the latter in MB/s (1 MB = 1048576 bytes of the RSC file).
#
# The peer program, when there is one, runs the same two jobs in the same run on copies of its
# own: PEER_CMD names it (a command line, split at blanks), else ../peer/erd beside the
# checkout is taken when it is there. Its runs go to a folder of their own, so that neither
# program reads what the other wrote.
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

peer=()
if [ -n "${PEER_CMD:-}" ]; then
    read -r -a peer <<<"$PEER_CMD"
    # The jobs run in a folder of their own: a program named by a relative path is found
    # from here first.
    if [[ ${peer[0]} == */* && -e ${peer[0]} ]]; then peer[0]=$(realpath "${peer[0]}"); fi
elif [ -x "$root/../peer/erd" ]; then
    peer=("$(cd "$root/../peer" && pwd)/erd")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/converter_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/own" "$work/peer"
"$build/bench/rsc_make" 61440 "$work/own/small.rsc"
"$build/bench/rsc_make" 16777216 "$work/own/big.rsc"
cp "$work/own/small.rsc" "$work/own/big.rsc" "$work/peer/"

# Median wall time in microseconds of RUNS runs of the command, after one run that is not
# counted: it writes the name file and the RSC file in the form every later run rewrites.
# The clock is the shell's own, so that no process of its own is timed with the command.
median_us() {
    local times=() start end
    "$@" </dev/null >/dev/null 2>&1 || return 1
    for ((i = 0; i < runs; i++)); do
        start=${EPOCHREALTIME/[.,]/}
        "$@" </dev/null >/dev/null 2>&1 || return 1
        end=${EPOCHREALTIME/[.,]/}
        times+=($((end - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
        print (NR % 2) ? t[(NR + 1) / 2] : int((t[NR / 2] + t[NR / 2 + 1]) / 2) }'
}

ms() { printf '%d.%03d ms' $(($1 / 1000)) $(($1 % 1000)); }
rate() { awk -v b="$1" -v us="$2" 'BEGIN { printf "%.1f", b / 1048576 / (us / 1e6) }'; }

big_bytes=$(stat -c %s "$work/own/big.rsc")
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), kernel $(uname -r)," \
    "scratch on $(df -T "$work" | awk 'NR == 2 { print $2 }')"

# One program's two jobs in its own folder; a job that fails is named, not timed.
bench_program() {
    local name=$1 small_us big_us
    shift
    cd "$work/$name"
    if small_us=$(median_us "$@" -f -Oh -OC small.rsc); then
        printf '%s: 60 KB to C include and C source (-f -Oh -OC): %s (median of %d)\n' \
            "$name" "$(ms "$small_us")" "$runs"
    else
        echo "$name: 60 KB to C include and C source (-f -Oh -OC): failed"
    fi
    if big_us=$(median_us "$@" big.rsc); then
        printf '%s: 16 MB rewrite: %s, %s MB/s (median of %d, %d bytes)\n' \
            "$name" "$(ms "$big_us")" "$(rate "$big_bytes" "$big_us")" "$runs" "$big_bytes"
    else
        echo "$name: 16 MB rewrite: failed"
    fi
}

bench_program own "$build/skarvel"
if [ ${#peer[@]} -gt 0 ]; then
    bench_program peer "${peer[@]}"
else
    echo "peer: none (set PEER_CMD or build it as ../peer/erd beside the checkout)"
fi
