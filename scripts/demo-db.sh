#!/usr/bin/env bash
# Makes the demo database demo/demo.sqlite and its demo/config.txt, unless they are there already.
# Usage: scripts/demo-db.sh [--fresh]   (--fresh makes a new database)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo="$root/demo"
mkdir -p "$demo"
if [[ "${1:-}" == "--fresh" || ! -f "$demo/demo.sqlite" ]]; then
  "$root/build/db/demo/zud-demo" --db "$demo/demo.sqlite" --admissions 600
fi
if [[ ! -f "$demo/config.txt" ]]; then
  printf 'server:\ndb:demo.sqlite\ndriver:sqlite\n' > "$demo/config.txt"
fi
