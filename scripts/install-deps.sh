#!/bin/sh
# Installs what kelvane needs to build and test, asking apt-get only for the
# packages that are missing. Quiet and quick when everything is there.
set -e
PKGS="pkg-config libsdl1.2-dev libsdl-ttf2.0-dev libpng-dev googletest libgtest-dev libbenchmark-dev fonts-dejavu-core chromium xvfb libx11-dev libxtst-dev"
# The suite runs once more on sdl12-compat (beside the classic SDL 1.2), and
# checks the manual pages, the menu entry, the map file type and the web
# site's pages (parsed by python3).
PKGS="$PKGS libsdl1.2-compat mandoc man-db groff-base desktop-file-utils shared-mime-info python3"
# Libraries of the distribution that the text form, the exchange formats,
# the inventory import and live data call (JSON, YAML, Graphviz layout, HTTP),
# and the real consumers and servers their tests run against.
PKGS="$PKGS nlohmann-json3-dev libyaml-cpp-dev libgraphviz-dev graphviz libcurl4-openssl-dev"
PKGS="$PKGS python3-networkx librsvg2-bin prometheus"
# npm (with nodejs) installs the mxGraph library for the draw.io test
# (scripts/install-mxgraph.sh, run by that test into the build directory).
PKGS="$PKGS nodejs"
# Debian's nodejs comes without npm, a NodeSource one with it: ask for the
# npm package only where no npm is on the PATH.
command -v npm >/dev/null 2>&1 || PKGS="$PKGS npm"
missing=""
# clang and its libFuzzer runtime for make fuzz.
PKGS="$PKGS clang libclang-rt-14-dev"
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
# Through env, so that sudo's cleaned environment still keeps apt from asking.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
