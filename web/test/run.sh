#!/usr/bin/env bash
# The page's tests: its logic under node's test runner, then the page in
# Debian's chromium driven by playwright-core
# (installed from web/package-lock.json with npm ci; no browser is
# downloaded). Needs the wasm build (cmake --preset wasm && cmake --build
# --preset wasm) and the native build in build/ for the pimgen command and
# the timing program; both folders can be given by PIMGEN_WEB_ROOT and
# PIMGEN_COMMAND / PIMGEN_PLA_COMMAND / PIMGEN_LIBRARY_CALL.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web="$root/web"
export PIMGEN_WEB_ROOT=${PIMGEN_WEB_ROOT:-$root/build-wasm}
export PIMGEN_COMMAND=${PIMGEN_COMMAND:-$root/build/pimgen}
export PIMGEN_PLA_COMMAND=${PIMGEN_PLA_COMMAND:-$root/build/pimgen-pla}
export PIMGEN_LIBRARY_CALL=${PIMGEN_LIBRARY_CALL:-$root/build/bench/pimgen-library-call}
for needed in "$PIMGEN_WEB_ROOT/index.html" "$PIMGEN_WEB_ROOT/pimgen.wasm" "$PIMGEN_COMMAND"; do
  if [[ ! -e "$needed" ]]; then
    echo "web/test/run.sh: $needed is missing: build the wasm preset and the default build first" >&2
    exit 1
  fi
done
command -v chromium >/dev/null || { echo "web/test/run.sh: chromium is not installed" >&2; exit 1; }
if [[ ! -d "$web/node_modules/playwright-core" ]]; then
  (cd "$web" && npm ci --no-audit --no-fund)
fi
cd "$web"
# The page's logic alone first (node's test runner), then the page in chromium.
node --test test/logicTest.mjs
node test/pageTest.mjs
