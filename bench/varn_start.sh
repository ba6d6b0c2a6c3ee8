#!/usr/bin/env bash
# Start-up of the editor as a user meets it: varn is started under Xvfb with the corpus resource
# of the most bytes on its command line, and the time is taken from the start to the first
# screen on which its frame shows the painted desktop and document window; the resident memory
# of varn is read at that moment. Prints the median of RUNS runs (targets: 300 ms, 100 MB).
# The screen is looked at about every 70 ms (a screenshot and its count), so a time is late by
# up to that much.
#
#   bash bench/varn_start.sh              builds Release into build-bench/ first
#   bash bench/varn_start.sh BUILD_DIR    uses that build's varn
#   RUNS=5 by default; needs Xvfb, xdotool and ImageMagick (scripts/packages.txt)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  build=$root/build-bench
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j6 --target varn >/dev/null
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

corpus=$root/../shared/corpus
resource=$(find "$corpus" -iname '*.rsc' -printf '%s %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
[ -n "$resource" ] || { echo "no corpus resource in $corpus"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varn_start.XXXXXX")
server=
varn=
cleanup() {
  [ -n "$varn" ] && kill "$varn" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The resource alone, so that no definition file beside it asks a question at start.
cp "$resource" "$work/"
file=$work/$(basename "$resource")

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
read -r -t 10 number <&3 || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$number QT_QPA_PLATFORM=xcb

now_ms() { echo $(( ${EPOCHREALTIME/./} / 1000 )); }

times=()
memory=()
for run in $(seq "$runs"); do
  home=$work/home$run
  mkdir -p "$home/config"
  start=$(now_ms)
  HOME=$home XDG_CONFIG_HOME=$home/config "$build/varn" "$file" >"$work/varn.log" 2>&1 &
  varn=$!
  painted=
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name '^Varn$' 2>/dev/null | head -1 || true)
    # Painted: the frame shows the desktop's dithered fill (black beside white) and the
    # document window's white work area.
    if [ -n "$id" ] && import -window "$id" -depth 8 rgb:- 2>/dev/null | python3 -c '
import sys
d = sys.stdin.buffer.read()
sys.exit(0 if d.count(b"\x00\x00\x00\xff\xff\xff") > 5000 and d.count(b"\xff" * 6) > 20000 else 1)'; then
      painted=$(now_ms)
      break
    fi
  done
  [ -n "$painted" ] || { echo "varn painted no window"; cat "$work/varn.log"; exit 1; }
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$varn/status")
  times+=($((painted - start)))
  memory+=($((rss / 1024)))
  kill "$varn"
  wait "$varn" 2>/dev/null || true
  varn=
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "resource: $(basename "$resource") ($(stat -c %s "$resource") bytes), $runs runs"
echo "first painted window: median $(median "${times[@]}") ms (each: ${times[*]}; target 300 ms)"
echo "resident memory then: median $(median "${memory[@]}") MB (each: ${memory[*]}; target 100 MB)"
