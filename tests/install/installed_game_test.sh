#!/usr/bin/env bash
# Installs the build tree into a temporary root (DESTDIR) and plays a short
# game with the installed dhqr-tool as a player who may not write into the
# installed folders: the options file and the save must appear in
# ~/.local/share/dreadhallow-qr, and nothing in the installed tree may change.
# As root (who may write anywhere) the game runs as the user nobody.
#   installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
tool=$(find "$work/root/usr" -name dhqr-tool -type f)
[[ -x "$tool" ]] || { echo "no installed dhqr-tool"; exit 1; }
for f in share/dreadhallow-qr/dt/DATA.LE7 share/applications/org.dreadhallow.DreadhallowQR.desktop \
         share/metainfo/org.dreadhallow.DreadhallowQR.metainfo.xml share/man/man6/dreadhallow.6 \
         share/icons/hicolor/256x256/apps/org.dreadhallow.DreadhallowQR.png; do
  [[ -f "$work/root/usr/$f" ]] || { echo "not installed: /usr/$f"; exit 1; }
done
chmod -R a-w "$work/root"
before=$(cd "$work/root" && find . -printf '%p %s %T@\n' | sort)

mkdir "$work/home"
printf 'start\nframes 5\n' >"$work/script.txt"
run_as=()
if [[ $(id -u) -eq 0 ]]; then
  chown 65534:65534 "$work/home"
  if command -v setpriv >/dev/null; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "running as root without setpriv: cannot drop to a user who may not write"; exit 77
  fi
fi
env -u XDG_DATA_HOME HOME="$work/home" "${run_as[@]}" "$tool" play --user-files --script "$work/script.txt" >"$work/play.log" 2>&1 ||
  { cat "$work/play.log"; echo "the installed game failed"; exit 1; }

files="$work/home/.local/share/dreadhallow-qr"
[[ -f "$files/opt.sys" ]] || { ls -la "$work/home" "$files" 2>&1; echo "no opt.sys in $files"; exit 1; }
compgen -G "$files/save_dhqr_*.dat" >/dev/null || { ls -la "$files"; echo "no save in $files"; exit 1; }
after=$(cd "$work/root" && find . -printf '%p %s %T@\n' | sort)
[[ "$before" == "$after" ]] || { diff <(echo "$before") <(echo "$after"); echo "the installed tree changed"; exit 1; }
echo "installed game keeps its files in $files"
