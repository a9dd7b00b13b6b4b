#!/usr/bin/env bash
# The real game in a real X window (Xvfb), played by instant clicks: xdotool
# presses and releases the button with nothing between, as a touchpad's tap
# does, so both reach the game within one frame. They must carry a first
# start from the options screen, the opening picture and the title into the
# dungeon, which the save written when the window closes proves.
#   instant_clicks_test.sh GAME
set -euo pipefail
game=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 71 130); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n "$display" ]] || { echo "no free X display number"; exit 77; }
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
[[ -e /tmp/.X11-unix/X$display ]] || { cat "$work/xvfb.log"; echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=":$display"

mkdir "$work/files"
# The system's D-Bus library, which SDL's X11 video opens, keeps a buffer and
# two small records to the end (the latter's stacks end in the sanitizer's own
# library, the system libraries having no frame pointers); the leak checker
# still watches everything else.
printf 'leak:libdbus-1.so\nleak:libubsan.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# A window, not full screen; no sound device.
DREADHALLOW_MESSAGE_ANSWER=0 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 \
  "$game" --data-dir "$work/files" >"$work/game.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name Dreadhallow 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log"; echo "the game ended before its window opened"; exit 1; }
  sleep 0.2
done
[[ -n "$window" ]] || { cat "$work/game.log"; echo "no game window"; exit 1; }

# Left of the first start's options panel, anywhere on the opening picture and
# the title, and then on the dungeon's map (a dig at worst).
for _ in $(seq 14); do
  sleep 1
  xdotool mousemove --window "$window" 220 300 mousedown 1 mouseup 1
done
sleep 1
# The window's close as the system sends it: the game saves and ends.
kill -TERM "$game_pid"
for _ in $(seq 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not end when asked"; exit 1; fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || { cat "$work/game.log"; echo "the game ended with status $status"; exit 1; }
[[ -f "$work/files/opt.sys" ]] || { ls -la "$work/files"; echo "the options screen was not passed"; exit 1; }
compgen -G "$work/files/save_dhqr_*.dat" >/dev/null ||
  { ls -la "$work/files"; cat "$work/game.log"; echo "instant clicks did not reach the dungeon"; exit 1; }
echo "instant clicks reached the dungeon"
