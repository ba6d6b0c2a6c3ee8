#!/usr/bin/env bash
# Smoke test of the Qt host on a real X server: starts Xvfb, lets the smoke program open a
# frame with an MDI child that draws a pattern, takes a screenshot of the whole X screen with
# ImageMagick's import, and lets the program find the pattern's pixels in it. The screenshot
# stays in the build folder as the test's artefact.
# Usage: xvfb_smoke.sh <smoke program> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "xvfb_smoke: $tool is not installed (scripts/setup.sh installs it)"; exit 1; }
done

# Xvfb picks a free display itself and writes its number to the descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "xvfb_smoke: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=:$(head -n1 "$work/display")

# The program says when its pattern is on screen and ends by itself when told.
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" show "$work/ready" "$work/done" &
program_pid=$!
for _ in $(seq 300); do
  [ -e "$work/ready" ] && break
  kill -0 "$program_pid" 2>/dev/null || { echo "xvfb_smoke: the program ended before it was ready"; exit 1; }
  sleep 0.1
done
[ -e "$work/ready" ] || { echo "xvfb_smoke: the program did not get ready"; exit 1; }

import -display "$display" -window root "$shot"
touch "$work/done"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || { echo "xvfb_smoke: the program failed with $status"; exit 1; }
"$program" check "$shot"
