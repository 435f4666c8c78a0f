#!/usr/bin/env bash
# Runs the set-up script as an ordinary user (root runs it as nobody) with a
# package query that finds nothing installed, once with a PATH that has no
# sudo, once with a sudo that resets the environment as the real one does.
# Its copy lies in a folder made under /tmp, which that user can reach
# wherever the checkout and TMPDIR are; the folder is removed however the
# test ends.
#   setup_test.sh SETUP_SCRIPT
set -euo pipefail
work=$(mktemp -d /tmp/qv-setup-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM
chmod 755 "$work"
cp "$1" "$work/setup.sh"
setup=$work/setup.sh
tool() {  # tool FOLDER NAME SCRIPT: an executable shell script NAME in FOLDER
  mkdir -p "$1"
  printf '#!/bin/sh\n%s\n' "$3" >"$1/$2"
  chmod 755 "$1" "$1/$2"
}
for folder in "$work/no-sudo" "$work/sudo"; do
  tool "$folder" dpkg-query 'echo "unknown ok not-installed"'
  for t in grep id; do ln -s "$(command -v $t)" "$folder/$t"; done
done
ln -s "$(command -v env)" "$work/sudo/env"
tool "$work/sudo" sudo 'exec /usr/bin/env -i PATH="$PATH" "$@"'
tool "$work/sudo" apt-get 'echo "apt-get $1 DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset}"'
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
run() {  # run FOLDER: the set-up with only FOLDER on PATH; sets out and status
  status=0
  out=$("${as_user[@]}" env -i PATH="$1" "$BASH" "$setup" 2>&1) || status=$?
}
fail() { echo "$out"; echo "FAIL: $*"; exit 1; }

# Neither root nor sudo: the missing packages and their install command are named.
run "$work/no-sudo"
[ $status -ne 0 ] || fail "the set-up reported success"
grep -q "sudo: command not found" <<<"$out" && fail "the set-up tried sudo"
grep -q "these packages are missing: build-essential cmake" <<<"$out" || fail "the missing packages are not named"
grep -qE "apt-get install -y --no-install-recommends build-essential .*libsdl2-dev" <<<"$out" ||
  fail "the command that installs them is not given"

# With sudo: the install is not interactive, though sudo resets the environment.
run "$work/sudo"
[ $status -eq 0 ] || fail "the set-up with sudo failed"
grep -qx "apt-get install DEBIAN_FRONTEND=noninteractive" <<<"$out" ||
  fail "the install through sudo is not told to be non-interactive"
echo "without root or sudo the set-up names what to install; with sudo it installs without questions"
