#!/usr/bin/env bash
# The ranking server's systemd unit as systemd reads it (systemd-analyze
# verify, on the copy that names the build tree's program), and the settings
# file it names accepted by the server itself. Skipped without systemd-analyze.
#   service_unit_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed: skipped"; exit 77; }
unit="$build/packaging/build-tree/dreadhallow-qr-server.service"
[[ -f "$unit" ]] || { echo "no unit at $unit"; exit 1; }
out=$(SYSTEMD_LOG_LEVEL=notice systemd-analyze verify --man=no "$unit" 2>&1) || { echo "$out"; exit 1; }
# Any complaint about the unit itself fails the test; the machine's other units are not ours to judge.
if grep -i "dreadhallow-qr-server" <<<"$out"; then exit 1; fi
for key in DynamicUser=yes StateDirectory=dreadhallow-qr-server ProtectSystem=strict NoNewPrivileges=yes; do
  grep -qx "$key" "$unit" || { echo "the unit lacks $key"; exit 1; }
done
# The shipped settings parse: the admin list reads them and opens the store
# they name, here moved to a temporary folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|^db = .*|db = $work/ranking.db|" "$source/packaging/dreadhallow-qr-server.conf" >"$work/server.conf"
"$build/bin/dhqr-ranking" --config "$work/server.conf" admin list >/dev/null
echo "unit and settings checked"
