#!/usr/bin/env bash
# The shared library exports its public API and nothing else: every defined
# dynamic symbol is a C call pimgen_* or a C++ one in namespace pimgen, and
# every C call that pimgen.h marks PIMGEN_API is among them.
#
#   tests/exportedSymbols.sh LIBRARY HEADER
set -euo pipefail
if (($# != 2)); then
  echo "usage: $0 LIBRARY HEADER" >&2
  exit 2
fi
library=$1
header=$2
symbols=$(nm -D --defined-only "$library" | awk 'NF == 3 { print $3 }')
stray=$(grep -v -E '^(pimgen_|_ZN6pimgen|_ZNK6pimgen)' <<<"$symbols" || true)
if [[ -n "$stray" ]]; then
  echo "$library exports more than the API:"
  echo "$stray"
  exit 1
fi
missing=0
for call in $(sed -n 's/^PIMGEN_API .*[ *]\(pimgen_[a-z_]*\)(.*/\1/p' "$header"); do
  if ! grep -qx "$call" <<<"$symbols"; then
    echo "$library lacks $call"
    missing=1
  fi
done
((missing == 0)) || exit 1
echo "$library exports $(wc -l <<<"$symbols") symbols, all of the API"
