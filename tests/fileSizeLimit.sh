#!/usr/bin/env bash
# Usage: fileSizeLimit.sh PROGRAM INPUT KIB...
# Runs PROGRAM on INPUT once without a limit, then once under each file-size
# limit of KIB KiB (bash's ulimit -f counts blocks of 1024 bytes). The write
# that crosses a limit goes through in part and the next one fails with
# EFBIG; the program ignores SIGXFSZ, so it goes on to its end. Each limited
# run must end with status 0 and nothing on standard error, and its output
# must be exactly the first KIB * 1024 bytes of the whole report (or all of
# it, when that is shorter): no block after the failed write, no ".end" on
# a cut report.
set -u
program=$1 input=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$program" "$input" >"$dir/whole" || { echo "the unlimited run failed"; exit 1; }
whole=$(wc -c <"$dir/whole")
echo "the whole report: $whole bytes"
failed=0
for kib in "$@"; do
  errors=$( (ulimit -f "$kib"; exec "$program" "$input" 2>&1 >"$dir/cut") )
  status=$?
  size=$(wc -c <"$dir/cut")
  limit=$((kib * 1024))
  expected=$((limit < whole ? limit : whole))
  echo "limit $kib KiB: $size bytes, status $status"
  if [ "$status" -ne 0 ] || [ -n "$errors" ]; then
    echo "  exit status $status (expected 0), standard error: $errors"
    failed=1
  elif [ "$size" -ne "$expected" ]; then
    echo "  expected $expected bytes"
    failed=1
  elif ! head -c "$size" "$dir/whole" | cmp -s - "$dir/cut"; then
    echo "  not a prefix of the whole report"
    failed=1
  elif [ "$size" -lt "$whole" ] && [ "$(tail -c 5 "$dir/cut")" = ".end" ]; then
    echo "  a cut report ends with .end"
    failed=1
  fi
done
exit "$failed"
