#!/usr/bin/env bash
# Installs what is missing and builds everything (only what changed is rebuilt).
#   scripts/build.sh                      into build/
#   scripts/build.sh DIR [CMAKE_ARGS...]  into DIR, configured once with those arguments
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
(($#)) && shift
"$root/scripts/setup.sh"
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$dir"
