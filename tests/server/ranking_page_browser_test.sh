#!/usr/bin/env bash
# The ranking's web page in a real browser: dhqr-ranking on a free loopback
# port with a few players (one name written straight into the database as a
# hostile markup string), the page and a player's page loaded by headless
# Chromium in English and Japanese; the rendered text is checked and the
# phone-sized screenshots are kept in BUILD_DIR/shots.
#   ranking_page_browser_test.sh BUILD_DIR
set -euo pipefail
build=$1
browser=$(command -v chromium || true)
[[ -n "$browser" ]] || { echo "chromium is not installed: skipped"; exit 77; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed: skipped"; exit 77; }
work=$(mktemp -d)
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
shots="$build/shots"
mkdir -p "$shots"

# A ranking made earlier, with a name no game could send.
"$build/bin/dhqr-ranking" --db "$work/ranking.db" admin list >/dev/null
sqlite3 "$work/ranking.db" "INSERT INTO ranking_entry (id, name, score, achieved, address)
  VALUES (4, '<img src=x onerror=alert(1)>&amp;', 4000, 1, '192.0.2.1')"

"$build/bin/dhqr-ranking" --listen 127.0.0.1:0 --db "$work/ranking.db" --day-zone Asia/Tokyo \
  >"$work/out" 2>"$work/log" &
server_pid=$!
for _ in $(seq 50); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/out")
[[ -n "$port" ]] || { cat "$work/log"; echo "the server did not start"; exit 1; }
base="http://127.0.0.1:$port"

rank() { "$build/bin/dhqr-tool" rank --server "127.0.0.1:$port" --id "$1" --score "$2" --name "$3" >/dev/null; }
rank 7 120000 'Dark Lord'
rank 8 98000 '魔王の城'
rank 7 5000 'Second Seven'  # the same id, another player
for i in $(seq 10 24); do rank "$i" $((1000 * i)) "Keeper$i"; done

chrome() { "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --lang=en-US "$@" 2>/dev/null; }
failed=0
expect() {  # file, text
  grep -qF -- "$2" "$1" || { echo "missing from $1: $2"; failed=1; }
}

chrome --dump-dom "$base/" >"$work/en.html"
for text in '<h1>Web Force Ranking</h1>' 'Standings on ' '(Asia/Tokyo)' '>Dark_Lord</a>' '>魔王の城</a>' \
            '>Second_Seven</a>' '120,000' '&lt;img src=x onerror=alert(1)&gt;&amp;amp;' 'href="/?lang=ja"'; do
  expect "$work/en.html" "$text"
done
# The hostile name is text: no element came of it.
if grep -q '<img' "$work/en.html"; then echo "a name became markup"; failed=1; fi
chrome --dump-dom "$base/?lang=ja" >"$work/ja.html"
for text in '<html lang="ja">' '<h1>ウェブ戦力ランキング</h1>' '時点の順位' '（Asia/Tokyo）' '>順位</th>' '>戦力</th>' \
            'name=%E9%AD%94%E7%8E%8B%E3%81%AE%E5%9F%8E&amp;lang=ja'; do
  expect "$work/ja.html" "$text"
done
chrome --dump-dom "$base/player?id=7&name=Second_Seven&lang=ja" >"$work/player.html"
for text in '<h1>Second_Seven</h1>' '<dt>順位</dt><dd>18</dd>' '<dt>戦力</dt><dd>5,000</dd>' 'ランキングに戻る'; do
  expect "$work/player.html" "$text"
done

for lang in en ja; do
  query=; [[ $lang == ja ]] && query='?lang=ja'
  chrome --window-size=390,844 --screenshot="$shots/ranking_page_$lang.png" "$base/$query" >/dev/null
  [[ -s "$shots/ranking_page_$lang.png" ]] || { echo "no screenshot for $lang"; failed=1; }
done
chrome --window-size=390,844 --screenshot="$shots/ranking_player_ja.png" "$base/player?id=8&name=%E9%AD%94%E7%8E%8B%E3%81%AE%E5%9F%8E&lang=ja" >/dev/null

[[ $failed -eq 0 ]] || exit 1
echo "ranking page checked; screenshots in $shots"
