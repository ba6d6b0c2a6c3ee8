#!/usr/bin/env bash
# Sets the machine up, builds the programs and shows them at work: the sample program writes a
# small resource, skarvel converts it with a C header and an XML file beside the RSC and name
# files, and pelquin lists the name file that skarvel wrote.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"
echo "built in $top/build"

demo="$top/build/demo"
rm -rf "$demo"
mkdir -p "$demo"
cd "$demo"
echo
echo "== the sample resource =="
"$top/build/varn_sample" sample.rsc
echo
echo "== skarvel -Oh -Ox sample.rsc =="
# Standard input is empty: the converter's questions are answered "no".
"$top/build/skarvel" -Oh -Ox sample.rsc </dev/null
echo
echo "== what it wrote in $demo =="
ls -l
echo
echo "== sample.h =="
cat sample.h
echo
echo "== pelquin sample.vnf =="
"$top/build/pelquin" sample.vnf
echo
# The editor: on a display it opens the sample resource (it ends with Quit, Ctrl+Q); without one
# it is not started, so this command never waits for a window nobody sees.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${CI:-}" ] && [ -t 0 ]; then
  echo "== varn sample.rsc (Quit with Ctrl+Q) =="
  "$top/build/varn" "$demo/sample.rsc" || true
else
  echo "== varn =="
  echo "No display: varn was not started. On a desktop, open a resource with"
  echo "    $top/build/varn $demo/sample.rsc"
fi
