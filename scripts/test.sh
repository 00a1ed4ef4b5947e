#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
# The T-SQL syntax checker the tests run (Node.js, from the npm registry, as the lock file says).
if [[ ! -d "$root/tools/sqlcheck/node_modules/node-sql-parser" ]]; then
  npm ci --prefix "$root/tools/sqlcheck" --no-audit --no-fund
fi
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
# Twice: in the machine's own time zone, then in the Philippines' (UTC+8, where every user is),
# so that a date stored or read with a zone slip fails.
ctest --output-on-failure "$@"
echo "== again under TZ=Asia/Manila"
TZ=Asia/Manila ctest --output-on-failure "$@"
