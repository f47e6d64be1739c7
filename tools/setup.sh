#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping what is already there.
#   bash tools/setup.sh        everything a developer needs: tests, benchmarks, fuzzing, the JVM
#                              and web hosts, the level report
#   bash tools/setup.sh play   only what building and playing the game needs
#   bash tools/setup.sh package  what playing needs and the Debian package's tools
# Idempotent; runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

play_packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # libraries the game and the framework link against
  libbox2d-dev rapidjson-dev libsdl2-dev libsdl2-mixer-dev libpugixml-dev libstb-dev
  # the GL renderer: OpenGL ES 2 and EGL, with Mesa's drivers (llvmpipe draws where there is no GPU,
  # on the surfaceless EGL platform when there is no display either)
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  # asset pipeline: SVG to PNG and its lossless packing, sound recipes to sound files, the
  # TrueType fonts and the cutting of them down to the game's characters
  librsvg2-bin zopfli netpbm sox libsox-fmt-mp3 fonts-dejavu-core python3-fonttools
)

# ./run package: the package's tools (dpkg-shlibdeps, its checker, the metadata's validator)
package_packages=(dpkg-dev fakeroot lintian appstream desktop-file-utils)

packages=(
  git
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # formatting
  clang-format
  # the fuzz preset: clang with libFuzzer and the sanitizer run-times
  clang-14 libclang-rt-14-dev
  # the JVM host: libgame.so inside a real JVM (javac, java and jni.h)
  default-jdk-headless
  # the web build and its browser test: the compiler, the package tools that fetch and unpack
  # Debian's box2d, pugixml and libwebp sources for it, the browser, the page's WebP pictures'
  # encoder and their check's decoders (cwebp, dwebp; Pillow reads the PNGs)
  emscripten dpkg-dev chromium python3 webp python3-pil
  # the level report's chart (tools/levels)
  python3-matplotlib
)

mode=${1:-all}
case "$mode" in
  play) packages=("${play_packages[@]}") ;;
  package) packages=("${play_packages[@]}" "${package_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${package_packages[@]}" "${packages[@]}") ;;
  *)
    echo "usage: bash tools/setup.sh [play|package]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The web build compiles Debian's own box2d, pugixml and libwebp sources (build/debian-src).
[ "$mode" = all ] || exit 0
SUDO="${sudo_cmd[*]}" bash "$(dirname "$0")/web/fetch-sources.sh"
