#!/usr/bin/env bash
# Runs the set-up script with a PATH that has no sudo and a package query that
# finds nothing installed, as an ordinary user (root runs it as nobody).
# Its copy lies in a folder of /tmp, which that user can reach wherever the
# checkout is.
#   setup_test.sh SETUP_SCRIPT
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
chmod 755 "$work" "$work/bin"
cp "$1" "$work/setup.sh"
setup=$work/setup.sh
cat >"$work/bin/dpkg-query" <<'QUERY'
#!/bin/sh
echo "unknown ok not-installed"
QUERY
chmod 755 "$work/bin/dpkg-query"
for tool in grep id; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

status=0
out=$("${as_user[@]}" env -i PATH="$work/bin" "$BASH" "$setup" 2>&1) || status=$?
fail() { echo "$out"; echo "FAIL: $*"; exit 1; }
[ $status -ne 0 ] || fail "the set-up reported success"
grep -q "sudo: command not found" <<<"$out" && fail "the set-up tried sudo"
grep -q "these packages are missing: build-essential cmake" <<<"$out" || fail "the missing packages are not named"
grep -qE "apt-get install -y --no-install-recommends build-essential .*libsdl2-dev" <<<"$out" ||
  fail "the command that installs them is not given"
echo "without root or sudo the set-up names the missing packages and their install command"
