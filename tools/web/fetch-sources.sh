#!/usr/bin/env bash
# Fetches and unpacks Debian's box2d, pugixml and libwebp source packages into build/debian-src/ for
# the web build, with apt-get source; skips what is already there. Adds a deb-src entry for Debian's own
# archive (/etc/apt/sources.list.d/quellmoor-deb-src.sources) when apt has none.
# SUDO (empty as root) runs the commands that change apt's set-up.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=build/debian-src
packages=(box2d pugixml libwebp)
wanted=()
for p in "${packages[@]}"; do
  compgen -G "$out/$p-[0-9]*/" >/dev/null || wanted+=("$p")
done
[ ${#wanted[@]} -eq 0 ] && exit 0

read -r -a sudo_cmd <<<"${SUDO:-}"
if ! apt-get source --print-uris -qq "${wanted[@]}" >/dev/null 2>&1; then
  if ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "setup: adding Debian's source archive for $codename to apt"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quellmoor-deb-src.sources >/dev/null
  fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
fi

echo "setup: fetching the sources of ${wanted[*]} into $out"
mkdir -p "$out"
(cd "$out" && apt-get source -q "${wanted[@]}")
