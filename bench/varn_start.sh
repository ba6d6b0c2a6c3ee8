#!/usr/bin/env bash
# Start-up of the editor as a user meets it: varn is started under Xvfb with the corpus resource
# of the most bytes on its command line, and the time is taken from the start to the first
# screenshot on which its frame shows the painted desktop and document window; the resident
# memory of varn is read at that moment. Prints the median of RUNS runs (targets: 300 ms,
# 100 MB). Once the frame is visible (xdotool) its pixels are taken with xwd about every 15 ms,
# so a time is late by up to that much. One python3 runs all the runs and looks at each
# screenshot itself: its own start (over 200 ms where python3 is a version manager's shim) and
# the pixel count are no part of any time.
#
#   bash bench/varn_start.sh              builds Release into build-bench/ first
#   bash bench/varn_start.sh BUILD_DIR    uses that build's varn
#   RUNS=5 by default; needs Xvfb, xdotool, xwd and python3 (scripts/packages.txt)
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
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

corpus=$root/../shared/corpus
resource=$(find "$corpus" -iname '*.rsc' -printf '%s %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
[ -n "$resource" ] || { echo "no corpus resource in $corpus"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varn_start.XXXXXX")
server=
# The server is waited for: one still going down would remove the socket of the display number
# that the next bench's server has taken already.
cleanup() {
  [ -n "$server" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; } || true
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

# Each run: varn starts in a home of its own; the time stops when the screenshot that shows the
# painted frame has been taken, before its pixels are counted.
results=$(python3 - "$build/varn" "$file" "$work" "$runs" <<'EOF'
import os, subprocess, sys, time

varn, resource, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def rgb(dump):
    # The window's pixels as xwd writes them (32 bits a pixel on the 24-bit screen), turned into
    # red, green and blue bytes in a row, as a screenshot in rgb form has them.
    field = lambda i: int.from_bytes(dump[4 * i:4 * i + 4], "big")
    if len(dump) < 100:
        return b""  # no dump: the window is not viewable (yet)
    if field(11) != 32 or (field(14), field(15), field(16)) != (0xFF0000, 0xFF00, 0xFF):
        sys.exit("xwd wrote no 32-bit true-colour dump")
    width, height, stride = field(4), field(5), field(12)
    start = field(0) + 12 * field(19)
    pixels = b"".join(dump[start + y * stride:start + y * stride + 4 * width] for y in range(height))
    if len(pixels) != 4 * width * height:
        return b""
    red, green, blue = (1, 2, 3) if field(7) else (2, 1, 0)
    out = bytearray(3 * width * height)
    out[0::3], out[1::3], out[2::3] = pixels[red::4], pixels[green::4], pixels[blue::4]
    return bytes(out)

def painted(shot):
    # The frame shows the desktop's dithered fill (black beside white) and the document
    # window's white work area.
    return shot.count(b"\x00\x00\x00\xff\xff\xff") > 5000 and shot.count(b"\xff" * 6) > 20000

for run in range(1, runs + 1):
    home = os.path.join(work, "home%d" % run)
    os.makedirs(os.path.join(home, "config"), exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    with open(os.path.join(work, "varn.log"), "wb") as log:
        start = time.monotonic()
        program = subprocess.Popen([varn, resource], env=env, stdout=log, stderr=log)
    result = None
    window = None
    for _ in range(400):
        if not window:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Varn$"],
                                   capture_output=True).stdout.split()
            window = found[0] if found else None
            continue
        dump = subprocess.run(["xwd", "-id", window, "-silent"], capture_output=True).stdout
        taken = time.monotonic()
        if painted(rgb(dump)):
            with open("/proc/%d/status" % program.pid) as status:
                rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS"))
            result = (round((taken - start) * 1000), rss // 1024)
            break
    program.kill()
    program.wait()
    if result is None:
        sys.exit(1)
    print(*result)
EOF
) || { echo "varn painted no window"; cat "$work/varn.log" "$work/xvfb.log"; exit 1; }
times=()
memory=()
while read -r ms mb; do
  times+=("$ms")
  memory+=("$mb")
done <<<"$results"

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "resource: $(basename "$resource") ($(stat -c %s "$resource") bytes), $runs runs"
echo "first painted window: median $(median "${times[@]}") ms (each: ${times[*]}; target 300 ms)"
echo "resident memory then: median $(median "${memory[@]}") MB (each: ${memory[*]}; target 100 MB)"
