#!/usr/bin/env bash
# One entry point for players and developers: ./go play, ./go test, ./go help.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=$(nproc 2>/dev/null || echo 2)

usage() {
  cat <<'USAGE'
./go play      install what is missing, build, and start the game (and the local
               ranking server, unless one is running already; it stops with the game)
./go server    build and run the ranking server in the foreground (options: --help)
./go test      install what is missing, build, and run every test (AddressSanitizer + UBSan)
./go build     build the game, the tools and the data into build/bin
./go bench     build and run the benchmarks
./go gallery   write contact sheets of every picture, font and sound to build/gallery
./go fuzz [S]  build the fuzz targets with clang, run each for S seconds (default 60) and
               merge what they find into the kept corpus (tests/fuzz/corpus)
./go package   build the Debian packages of the game and the ranking server (build/package/*.deb)
USAGE
}

missing_packages() {
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done < tools/debian-packages.txt
}

ensure_packages() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [[ -z "${missing// }" ]] && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

configure() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
configure_and_build() {  # dir, extra cmake args...
  configure "$@"
  cmake --build "$1" -j "$JOBS"
}

build_release() { configure_and_build build -DDH_SANITIZE=OFF; }

# Starts the ranking server on loopback unless one answers already; sets
# RANKING_PID when this script started it. Its log: build/ranking.log.
RANKING_PID=
start_ranking_server() {
  build/bin/dhqr-tool day --server 127.0.0.1:47210 >/dev/null 2>&1 && return 0
  build/bin/dhqr-ranking >>build/ranking.log 2>&1 &
  RANKING_PID=$!
}

cmd=${1:-help}
shift || true
case "$cmd" in
  build)
    ensure_packages
    build_release
    ;;
  play)
    ensure_packages
    build_release
    start_ranking_server
    # The game asks this local server for the battle's day and sends its
    # ranking there, whatever server its settings keep.
    [[ -z "$RANKING_PID" ]] && exec build/bin/dreadhallow --ranking-server 127.0.0.1:47210 "$@"
    status=0
    build/bin/dreadhallow --ranking-server 127.0.0.1:47210 "$@" || status=$?
    kill -TERM "$RANKING_PID" 2>/dev/null && wait "$RANKING_PID" 2>/dev/null || true
    exit $status
    ;;
  server)
    ensure_packages
    build_release
    exec build/bin/dhqr-ranking "$@"
    ;;
  test)
    ensure_packages
    # The release tree builds only the data archives (the data builder runs
    # unsanitised, which is much faster); everything else, the game and its
    # tools included, is built and tested in the sanitised tree.
    # The two builds run side by side: the data builder's own run is one
    # process, which leaves a core to the sanitised compile.
    configure build -DDH_SANITIZE=OFF
    configure build/asan -DDH_SANITIZE=ON -DDH_BENCH=OFF -DDH_DATA_DIR="$ROOT/build/bin/dt"
    cmake --build build -j "$JOBS" --target databuild &
    data=$!
    asan=0
    cmake --build build/asan -j "$JOBS" || asan=$?
    wait "$data" || { echo "the data build failed" >&2; exit 1; }
    [[ $asan -eq 0 ]] || exit "$asan"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export SDL_AUDIODRIVER=dummy
    ctest --test-dir build/asan --output-on-failure -j "$JOBS"
    if [[ -x tools/fuzz-smoke ]]; then tools/fuzz-smoke; fi
    ;;
  bench)
    ensure_packages
    build_release
    build/bin/dh_bench "$@"
    ;;
  gallery)
    ensure_packages
    build_release
    cmake --build build --target gallery
    echo "Gallery written to build/gallery"
    ;;
  fuzz)
    ensure_packages
    tools/fuzz-run --merge "${1:-60}"
    ;;
  package)
    ensure_packages
    configure_and_build build/package -DDH_SANITIZE=OFF -DDH_TESTS=OFF -DDH_BENCH=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
    (cd build/package && cpack -G DEB >/dev/null)  # dreadhallow-qr and dreadhallow-qr-server
    ls build/package/*.deb
    ;;
  help|-h|--help)
    usage
    ;;
  *)
    usage >&2
    exit 2
    ;;
esac
