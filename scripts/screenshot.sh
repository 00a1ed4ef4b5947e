#!/usr/bin/env bash
# Starts the program on the demo database in a virtual screen (Xvfb, 1366x768), signs in as a
# person would (typing into the login dialog), and saves a PNG of the screen.
#
# Usage: scripts/screenshot.sh OUT.png [--user NAME] [--password PASS] [--window TITLE]
#                              [--then "xdotool commands"] [--wait SECONDS]
#   --window TITLE  save only the window whose title contains TITLE
#   --then CMDS     xdotool commands run after the sign-in (for example to open a patient)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1"); shift
mkdir -p "$(dirname "$out")"
user=drsantos password=santos123 window="" then="" wait=2
while (($#)); do
  case "$1" in
    --user) user=$2; shift 2 ;;
    --password) password=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --then) then=$2; shift 2 ;;
    --wait) wait=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

"$root/scripts/build.sh" >/dev/null
"$root/scripts/demo-db.sh"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
(cd "$root/demo" && exec "$root/build/app/zud-cf4") &
program=$!

login=""
for _ in $(seq 50); do
  login=$(xdotool search --name "Zudmarin CF4 Template" 2>/dev/null | head -n1 || true)
  [[ -n "$login" ]] && break
  sleep 0.2
done
[[ -n "$login" ]] || { echo "the login dialog did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$login" 2>/dev/null || xdotool windowfocus --sync "$login"
xdotool type --delay 30 "$user"
xdotool key Return
xdotool type --delay 30 "$password"
xdotool key Return
sleep "$wait"
if [[ -n "$then" ]]; then
  eval "xdotool $then"
  sleep "$wait"
fi

if [[ -n "$window" ]]; then
  id=$(xdotool search --name "$window" | tail -n1)
  import -window "$id" "$out"
else
  import -window root "$out"
fi
echo "saved $out"
