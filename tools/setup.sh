#!/usr/bin/env bash
# Installs every Debian package the project needs, skipping what is already there.
# Idempotent; runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # libraries the game and the framework link against
  libbox2d-dev rapidjson-dev libsdl2-dev libsdl2-mixer-dev libpugixml-dev libstb-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # asset pipeline: SVG to PNG and its lossless packing, sound recipes to sound files, the
  # TrueType fonts and the cutting of them down to the game's characters
  librsvg2-bin zopfli netpbm sox libsox-fmt-mp3 fonts-dejavu-core python3-fonttools
  # formatting
  clang-format
  # the fuzz preset: clang with libFuzzer and the sanitizer run-times
  clang-14 libclang-rt-14-dev
  # the JVM host: libgame.so inside a real JVM (javac, java and jni.h)
  default-jdk-headless
  # the web build and its browser test: the compiler, the package tools that fetch and unpack
  # Debian's box2d and pugixml sources for it, the browser
  emscripten dpkg-dev chromium python3
  # the level report's chart (tools/levels)
  python3-matplotlib
)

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

# The web build compiles Debian's own box2d and pugixml sources (build/debian-src).
SUDO="${sudo_cmd[*]}" bash "$(dirname "$0")/web/fetch-sources.sh"
