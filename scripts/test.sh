#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: the ordinary build in the
# machine's time zone (its server tests a second time on PostgreSQL), then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer in the Philippines' (UTC+8, where every user is),
# so that a date stored or read with a zone slip fails and any memory or undefined-behaviour report
# fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitized=$root/build-sanitize
"$root/scripts/build.sh"
# Optimised lightly and with line tables only: the sanitizers need no more, and it builds faster.
"$root/scripts/build.sh" "$sanitized" -DZUD_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
# The T-SQL syntax checker the tests run (Node.js, from the npm registry, as the lock file says).
if [[ ! -d "$root/tools/sqlcheck/node_modules/node-sql-parser" ]]; then
  npm ci --prefix "$root/tools/sqlcheck" --no-audit --no-fund
fi
export QT_QPA_PLATFORM=offscreen

echo "== ordinary build, TZ=${TZ:-the machine zone}"
(cd "$root/build" && ctest --output-on-failure "$@")

# The tests labelled "server" (data layer, datasets, windows, export) once more on a database
# server: a throwaway PostgreSQL cluster of their own, stopped however the run ends.
cluster=$(mktemp -d /tmp/zud-pg.XXXXXX)
trap '"$root/scripts/pg-cluster.sh" stop "$cluster"' EXIT
"$root/scripts/pg-cluster.sh" start "$cluster"
echo "== ordinary build on PostgreSQL ($(cat "$cluster/data/PG_VERSION")), TZ=${TZ:-the machine zone}"
(cd "$root/build" && ZUD_TEST_ENGINE=postgres ZUD_TEST_PG_HOST="$cluster" ZUD_TEST_PG_USER=zud \
  ctest --output-on-failure -L server "$@")
"$root/scripts/pg-cluster.sh" stop "$cluster"
trap - EXIT

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build, TZ=Asia/Manila"
# Stop at the first report; the suppressions name only the libraries' own one-time allocations.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/leaks.supp:print_suppressions=0"
(cd "$sanitized" && TZ=Asia/Manila ctest --output-on-failure "$@")
