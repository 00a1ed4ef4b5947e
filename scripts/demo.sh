#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo database and its config.txt, and starts the
# program on it. The program reads config.txt from its working folder: demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
"$root/scripts/demo-db.sh"
cd "$root/demo"
exec "$root/build/app/zud-cf4" "$@"
