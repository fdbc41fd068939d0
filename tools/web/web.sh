#!/usr/bin/env bash
# The web build: ./reef web [build | setup | libraries | test | bench | serve [--port N] [--lan]]
#
# Debian's emscripten builds the game; the libraries the game links (SDL2, SDL2_ttf,
# SDL2_mixer, freetype, zlib, tinyxml2) come as Debian source packages of the very
# versions the desktop build uses, built once with emcmake into a cache folder outside
# the checkout that is keyed by their versions, so every clone reuses them.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Source package = version, the ones Debian 12 ships for the desktop build.
LIBRARIES=(
  zlib=1:1.2.13.dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  tinyxml2=9.0.0+dfsg-3.1
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
)
WEB_PACKAGES=(emscripten dpkg-dev libstb-dev nlohmann-json3-dev googletest librsvg2-bin optipng pngquant fonttools)
TEST_PACKAGES=(chromium)
BUILD_DIR=build-web
RECIPE_VERSION=5  # raise when the way the libraries are built changes

jobs() { echo "${REEF_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }  # REEF_WEB_JOBS caps it on a shared machine
# emcc above -O0 runs Debian's acorn from here.
export NODE_PATH=/usr/share/nodejs

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: $1 needs root; run: sudo ./reef web setup" >&2
    exit 1
  fi
}

install_packages() {  # packages...
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  need_root "installing ${missing[*]}"
  echo "web: installing ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# A deb-src entry for every deb entry of the machine's own apt sources: same URIs,
# suites and components.
SRC_LIST=/etc/apt/sources.list.d/reefwright-deb-src.sources
add_source_entries() {
  if grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ || grep -qs "^deb-src " /etc/apt/sources.list; then
    return 0
  fi
  need_root "adding deb-src entries"
  local out
  out=$(
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      awk '$1 == "deb" { $1 = ""; sub(/^ /, ""); print "deb-src " $0 }' /etc/apt/sources.list
    fi
  )
  if [ -z "$out" ]; then
    echo "web: no apt sources to derive deb-src entries from" >&2
    exit 1
  fi
  if grep -q "^Types:" <<<"$out"; then
    printf '%s\n' "$out" >"$SRC_LIST"
  else
    printf '%s\n' "$out" >/etc/apt/sources.list.d/reefwright-deb-src.list
  fi
  apt-get update
}

cache_key() {
  local emver
  emver=$(dpkg-query -W -f='${Version}' emscripten)
  printf '%s\n' "${LIBRARIES[@]}" "emscripten=$emver" "recipe=$RECIPE_VERSION" | sha256sum | cut -c1-16
}

cache_dir() { echo "${XDG_CACHE_HOME:-$HOME/.cache}/reefwright-web/$(cache_key)"; }

fetch_sources() {  # into folder
  local dir=$1 entry
  mkdir -p "$dir"
  for entry in "${LIBRARIES[@]}"; do
    local name=${entry%%=*} upstream=${entry#*=}
    upstream=${upstream#*:}  # the folder apt-get source unpacks: no epoch, no Debian revision
    [ -d "$dir/$name-${upstream%-*}" ] && continue
    echo "web: fetching the source of $entry"
    (cd "$dir" && apt-get source --only-source -q "$entry" >/dev/null)
  done
}

source_folder() {  # sources, glob → the unpacked folder
  local d
  for d in "$1"/$2; do
    [ -d "$d" ] && { echo "$d"; return 0; }
  done
  echo "web: no source folder $2 in $1" >&2
  exit 1
}

build_library() {  # name, source folder, prefix, cmake options...
  local name=$1 src=$2 prefix=$3; shift 3
  local bdir=$prefix/../build/$name
  echo "web: building $name"
  # Sized for the download rather than for speed: they are a phone's first wait.
  emcmake cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$bdir.log" 2>&1 ||
    { tail -40 "$bdir.log"; exit 1; }
  cmake --build "$bdir" -j "$(jobs)" >>"$bdir.log" 2>&1 || { tail -40 "$bdir.log"; exit 1; }
  cmake --install "$bdir" >>"$bdir.log" 2>&1 || { tail -40 "$bdir.log"; exit 1; }
}

# zlib's CMake rules need the Windows files the Debian source leaves out; its configure does not.
build_zlib() {  # source folder, prefix
  local bdir=$2/../build/zlib
  echo "web: building zlib"
  cp -r "$1" "$bdir"
  (cd "$bdir" && emconfigure ./configure --static --prefix="$2" && emmake make -j "$(jobs)" install) \
    >"$bdir.log" 2>&1 || { tail -40 "$bdir.log"; exit 1; }
}

# FreeType with only what the game's TrueType fonts need: its module list is ours, and no
# compressed fonts (WOFF, gzip).
build_freetype() {  # source folder, prefix
  local copy=$2/../build/freetype-src
  cp -r "$1" "$copy"
  cp tools/web/ftmodule.h "$copy/include/freetype/config/ftmodule.h"
  sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* no compressed fonts */|' "$copy/include/freetype/config/ftoption.h"
  build_library freetype "$copy" "$2" \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
}

libraries() {
  local cache prefix src started
  cache=$(cache_dir)
  prefix=$cache/prefix
  if [ -f "$cache/done" ]; then return 0; fi
  add_source_entries
  started=$(date +%s)
  src=$cache/src
  fetch_sources "$src"
  rm -rf "$prefix" "$cache/build"
  mkdir -p "$prefix/include" "$cache/build"
  build_zlib "$(source_folder "$src" 'zlib-*')" "$prefix"
  build_freetype "$(source_folder "$src" 'freetype-*')" "$prefix"
  build_library tinyxml2 "$(source_folder "$src" 'tinyxml2-*')" "$prefix" -Dtinyxml2_BUILD_TESTING=OFF
  # Lean: no software renderer, blitters, YUV or RLE (the GPU draws everything), and SDL's own
  # UTF-8 conversions instead of the C library's iconv with its CJK tables.
  build_library sdl2 "$(source_folder "$src" 'libsdl2-2*')" "$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_SYSTEM_ICONV=OFF -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1
  build_library sdl2_ttf "$(source_folder "$src" 'libsdl2-ttf-*')" "$prefix" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  build_library sdl2_mixer "$(source_folder "$src" 'libsdl2-mixer-*')" "$prefix" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OGG=OFF
  # Header-only libraries come from their Debian packages.
  cp -r /usr/include/stb "$prefix/include/"
  cp -r /usr/include/nlohmann "$prefix/include/"
  rm -rf "$cache/build"
  echo "$(( $(date +%s) - started )) s" >"$cache/done"
  echo "web: libraries built in $(cat "$cache/done") into $prefix"
}

setup() {
  ./reef setup  # the desktop build makes the resource tree
  install_packages "${WEB_PACKAGES[@]}"
  command -v node >/dev/null || install_packages nodejs npm  # only where the machine has no node of its own
}

build() {
  setup
  libraries
  # The resource tree (pictures, sounds, fonts) comes from the desktop build's asset rules.
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j "$(jobs)" --target resources
  emcmake cmake -S cmake/web -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DREEF_WEB_PREFIX="$(cache_dir)/prefix" -DREEF_RES_DIR="$PWD/build/res" >/dev/null
  cmake --build "$BUILD_DIR" -j "$(jobs)"
  echo "web: the game is in $BUILD_DIR/site"
}

# Tests that need another process or a thread are left out (fork, rlimit, std::thread), and those
# of the data folder's lock (file locks do nothing here; the page keeps two tabs apart) and of the
# desktop's backup file (the browser's backup is the page's, tested in Chromium).
NODE_TEST_FILTER='-SettingsKillTest.*:SettingsStoreTest.AFailedWriteIsReportedAndRetriedByTheNextWrite'\
':WinKills.*:MainThreadTasks.RunAtTheNextFrameOnTheMainThreadInOrder'\
':VideoRewards.AnAnswerFromAnotherThreadIsActedOnAtTheNextFrameOnce'\
':PosixFiles.TheStoreInAFolderItCannotWriteKeepsTheFilesAndPlaysOnInMemory'\
':SettingsFaultTest.ASecondCopyOfTheGameReadsTheFolderButNeverSavesIntoIt'\
':StartUp.ALaunchThatCannotSaveSafelyKeepsTheStoredProgressAndSaysSo:BackupButtons.*'

# The engine and game tests on 32-bit WebAssembly under node, then the game in Chromium.
# Needs the desktop build in build/ (its program reports the layout the browser test taps).
test_web() {
  install_packages "${TEST_PACKAGES[@]}"
  build
  emcmake cmake -S cmake/web -B "$BUILD_DIR" -DREEF_WEB_TESTS=ON -DREEF_TEST_RES_DIR="$PWD/build/res" >/dev/null
  cmake --build "$BUILD_DIR" -j "$(jobs)" --target engine_tests game_tests
  local t
  for t in engine_tests game_tests; do
    echo "== $t (wasm32, node) =="
    # This emscripten's loader reads the program with fetch when node has one; it must not.
    node --no-experimental-fetch "$BUILD_DIR/tests/$t.js" --gtest_brief=1 --gtest_filter="$NODE_TEST_FILTER"
  done
  echo "== the game in Chromium =="
  (cd tests/web && npm ci --no-audit --no-fund --silent)
  node tests/web/browser_test.mjs "$BUILD_DIR/site" build/reefwright build/res "$BUILD_DIR/screenshots"
}

bench() {
  install_packages "${TEST_PACKAGES[@]}"
  build
  (cd tests/web && npm ci --no-audit --no-fund --silent)
  node tests/web/bench.mjs "$BUILD_DIR/site" build/reefwright build/res
}

serve() {  # [--port N] [--lan]
  local port=8080 bind=127.0.0.1
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) port=$2; shift 2 ;;
      --lan) bind=0.0.0.0; shift ;;
      *) echo "usage: ./reef web [build | serve] [--port N] [--lan]" >&2; exit 2 ;;
    esac
  done
  [ -f "$BUILD_DIR/site/index.html" ] || build
  if [ "$bind" = 0.0.0.0 ]; then
    local ip
    ip=$(hostname -I 2>/dev/null | awk '{print $1}')
    echo "web: serving on http://${ip:-<this machine>}:$port/ (and http://127.0.0.1:$port/)"
  else
    echo "web: serving on http://127.0.0.1:$port/"
  fi
  exec python3 tools/web/serve.py "$port" "$bind" "$BUILD_DIR/site"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  ""|serve) build; serve "$@" ;;
  --*) build; serve "$cmd" "$@" ;;
  build) build ;;
  setup) setup ;;
  libraries) setup; libraries ;;
  test) test_web ;;
  bench) bench ;;
  *) echo "usage: ./reef web [build | setup | libraries | test | bench | serve [--port N] [--lan]]" >&2; exit 2 ;;
esac
