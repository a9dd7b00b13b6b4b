#!/usr/bin/env bash
# Installs the build tree into a temporary root (DESTDIR) and plays a short
# game with the installed dhqr-tool as a player who may not write into the
# installed folders: the options file and the save must appear in
# ~/.local/share/dreadhallow-qr, and nothing in the installed tree may change.
# The installed game has no ranking server: the score screen's ranking offer
# says so, and the once-a-day battle starts on this machine's calendar day.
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
# The installed tool as the player, in English whatever the machine's locale.
as_player() { env -u XDG_DATA_HOME LC_ALL=C HOME="$work/home" "${run_as[@]}" "$tool" "$@"; }
as_player play --user-files --script "$work/script.txt" >"$work/play.log" 2>&1 ||
  { cat "$work/play.log"; echo "the installed game failed"; exit 1; }

files="$work/home/.local/share/dreadhallow-qr"
[[ -f "$files/opt.sys" ]] || { ls -la "$work/home" "$files" 2>&1; echo "no opt.sys in $files"; exit 1; }
compgen -G "$files/save_dhqr_*.dat" >/dev/null || { ls -la "$files"; echo "no save in $files"; exit 1; }
grep -qx 'ranking_server =' "$files/settings.ini" || { cat "$files/settings.ini"; echo "a ranking server is set"; exit 1; }

# A dungeon with a monster, then the score screen's offer and the battle.
printf 'set funds 9999\nstairs 10 10 down\nfloor 1\nstairs 20 10 down\nfloor 0\nbuy 4\nlevel 2 10\ndeploy 2 10 14 post\n' \
  >"$work/army.txt"
as_player sim --seed 3 --script "$work/army.txt" --save "$files/save_dhqr_1.dat" >/dev/null
cat >"$work/script.txt" <<'EOF'
start 3000
move 80 30
frames 2
click 80 30
wait score 200
frames 10
press Space
wait notice 300
state
press Enter
wait dungeon 300
move 479 30
frames 2
click 479 30
wait message 600
press Enter
wait notice 600
press Enter
wait battle 600
state
EOF
today() { echo $(( $(date -u -d "$(date +%F)" +%s) / 86400 )); }
before_day=$(today)
as_player play --user-files --script "$work/script.txt" >"$work/play.log" 2>&1 ||
  { cat "$work/play.log"; echo "the installed game failed at the offer or the battle"; exit 1; }
after_day=$(today)
states=$(grep '^{"frame"' "$work/play.log")
offer=$(sed -n 1p <<<"$states")
[[ "$offer" == *'"notice":"No ranking server is set'* ]] ||
  { echo "$offer"; echo "the ranking offer does not say that no server is set"; exit 1; }
battle=$(sed -n 2p <<<"$states")
day=$(grep -o '"battleDay":[0-9]*' <<<"$battle" | cut -d: -f2)
[[ "$battle" == *'"battle":true'* && ( "$day" == "$before_day" || "$day" == "$after_day" ) ]] ||
  { echo "$battle"; echo "no battle on the local day $before_day"; exit 1; }

after=$(cd "$work/root" && find . -printf '%p %s %T@\n' | sort)
[[ "$before" == "$after" ]] || { diff <(echo "$before") <(echo "$after"); echo "the installed tree changed"; exit 1; }
echo "installed game keeps its files in $files and battles offline on day $day"
