#!/usr/bin/env bash
# Usage: smallStack.sh PROGRAM
# Runs PROGRAM under a stack limit of 24 KiB (bash's ulimit -s counts KiB) on
# functions whose runs are large or deep, and requires each run to print what
# a run without the limit prints, with exit status 0:
#   - random 16 variables, half of the points on (a report of about 2 MB: the
#     report's blocks must not be on the stack);
#   - parity of 15 variables (a number line of 100 KB, and the dense walk);
#   - random cubes over 40 variables (report lines longer than a mask);
#   - a chain over 32 variables whose recursion goes through every level
#     (each level splits off three points with one more variable set).
# The runs get an empty environment, so that what the limit leaves for the
# program does not depend on the caller's. Each run is tried three times:
# the system places the stack at a random offset. At the end the script
# prints, as a figure, the smallest limit under which the chain ran, beside
# that of the program's usage message.
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
LIMIT=24

# Number lines of 30 numbers, well within a read of 255 characters.
awk 'BEGIN { srand(16); print ".i 16"
             for (m = 0; m < 65536; ++m) if (rand() < 0.5) on[++count] = m
             for (i = 1; i <= count; i += 30) {
               line = ""; for (j = i; j < i + 30 && j <= count; ++j) line = line on[j] " "
               print ".m"; print line } }' >"$dir/random16.pla"
awk 'BEGIN { print ".i 15"
             for (m = 0; m < 32768; ++m) {
               ones = 0; for (b = m; b > 0; b = int(b / 2)) ones += b % 2
               if (ones % 2 == 1) odd[++count] = m }
             for (i = 1; i <= count; i += 30) {
               line = ""; for (j = i; j < i + 30 && j <= count; ++j) line = line odd[j] " "
               print ".m"; print line } }' >"$dir/parity15.pla"
awk 'BEGIN { srand(40); print ".i 40"
             for (c = 0; c < 500; ++c) {
               base = int(rand() * 268435456) * 16; line = ""
               for (k = 0; k < 16; ++k) line = line sprintf("%.0f ", base + k)
               print ".m"; print line } }' >"$dir/cubes40.pla"
{
  echo ".i 32"
  for bit in $(seq 6 31); do
    low=$((1 << bit))
    echo ".m"; echo "$low $((low + 1)) $((low + 2))"
  done
  echo ".m"; echo "0 1 2 3 4 5"
} >"$dir/chain32.pla"

limitedRun() { # LIMIT INPUT OUTPUT: the status of one run under the limit
  (ulimit -s "$1"; exec env -i "$program" "$2" >"$3" 2>&1) 2>/dev/null
}

failed=0
for name in random16 parity15 cubes40 chain32; do
  input=$dir/$name.pla
  "$program" "$input" >"$dir/$name.expected"
  result="$(wc -c <"$dir/$name.expected") bytes of report under a stack of $LIMIT KiB"
  for try in 1 2 3; do
    limitedRun "$LIMIT" "$input" "$dir/$name.out"
    status=$?
    if [ "$status" -ne 0 ] || ! cmp -s "$dir/$name.expected" "$dir/$name.out"; then
      result="try $try: exit status $status (139: the stack ran out), or another output"
      failed=1
      break
    fi
  done
  echo "$name: $result"
done

smallest() { # INPUT...: the smallest limit in KiB under which PROGRAM INPUT runs
  for limit in $(seq 8 "$LIMIT"); do
    if (ulimit -s "$limit"; exec env -i "$program" "$@" >/dev/null 2>&1) 2>/dev/null; then
      echo "$limit"
      return
    fi
  done
  echo "more than $LIMIT"
}
echo "smallest stack limit: $(smallest "$dir/chain32.pla") KiB for the chain," \
     "$(smallest) KiB for the usage message"
exit "$failed"
