#!/bin/sh
# Installs the mxGraph library (the npm registry's mxgraph package) below
# DIR, for the test that decodes draw.io exports with it in Chromium.
# Quick when it is there already.
set -e
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$1
[ -f "$dir/node_modules/mxgraph/javascript/mxClient.min.js" ] && exit 0
mkdir -p "$dir"
npm install --prefix "$dir" --no-save --no-package-lock --no-audit --no-fund --loglevel=error mxgraph@4.2.2 >/dev/null
