#!/usr/bin/env bash
# Sets the machine up, builds the programs and shows them at work.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"
echo "built in $top/build"
