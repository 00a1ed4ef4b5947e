#!/usr/bin/env bash
# Builds a signed update package from a build tree.
#
#   scripts/package-update.sh [--keep-date] BUILD_DIR SECRET_KEY_FILE [OUT_DIR]
#
# Stamps the build with the present date-time (unless --keep-date), builds the program and its
# updater, installs them into a clean folder with the list of its files (zud-files.txt) and writes
# into OUT_DIR (default BUILD_DIR/package):
#   ZUD.zip      the program's folder, to publish as /ZUD-ziza/ZUD.zip on the download server
#   ZUD.zip.sig  its signature (SECRET_KEY_FILE, made with `zud-sign keygen`), as /ZUD-ziza/ZUD.zip.sig
#   version.txt  the build's date-time, to publish as the body of /ZUD/index.php?id=2
# The build tree must have been configured with the matching public key
# (-DZUD_UPDATE_PUBLIC_KEY=...), or the installed updaters will refuse the package.
set -euo pipefail

keep_date=0
if [[ ${1:-} == --keep-date ]]; then
  keep_date=1
  shift
fi
if (($# < 2 || $# > 3)); then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
build=$(cd "$1" && pwd)
key=$2
out=${3:-$build/package}
[[ -r $key ]] || { echo "Cannot read the secret key file $key" >&2; exit 1; }
[[ -f $build/CMakeCache.txt ]] || { echo "$build is not a configured build tree" >&2; exit 1; }

if ((!keep_date)); then
  cmake "$build" -DZUD_BUILD_DATETIME="$(date +%Y-%m-%dT%H:%M:%S)" >/dev/null
fi
cmake --build "$build" --target zud-cf4 zud-updater zud-sign

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/ZUD" --strip >/dev/null
# The list of the build's files, by which the updater tells them from what the workstation keeps
# in the program's folder.
(cd "$stage/ZUD" && find . ! -type d ! -name zud-files.txt -printf '%P\n' | LC_ALL=C sort >zud-files.txt)
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/ZUD.zip" "$out/ZUD.zip.sig"
(cd "$stage/ZUD" && zip -q -r -X "$out/ZUD.zip" .)
"$build/updater/zud-sign" sign "$key" "$out/ZUD.zip"
# The updaters of this build must accept what they will be sent.
public=$(sed -n 's/^ZUD_UPDATE_PUBLIC_KEY:STRING=//p' "$build/CMakeCache.txt")
if [[ -z $public ]]; then
  echo "Warning: $build has no ZUD_UPDATE_PUBLIC_KEY; its updater refuses every package." >&2
else
  echo "$public" >"$stage/update.pub"
  "$build/updater/zud-sign" verify "$stage/update.pub" "$out/ZUD.zip" >/dev/null ||
    { echo "The secret key does not match the build's ZUD_UPDATE_PUBLIC_KEY" >&2; exit 1; }
fi
cp "$stage/ZUD/zud-build.txt" "$out/version.txt"
echo "Package of build $(cat "$out/version.txt") in $out: ZUD.zip, ZUD.zip.sig, version.txt"
