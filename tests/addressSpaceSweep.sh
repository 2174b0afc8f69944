#!/usr/bin/env bash
# Usage: addressSpaceSweep.sh PROGRAM INPUT
# Runs PROGRAM on the readable file INPUT under address-space limits (bash's
# ulimit -v, in KiB) rising in small steps from where the program can start
# at all to where it runs through. Near the bottom the memory runs out in the
# open itself, then in the reading or the report. Every run that starts must
# print either the whole report or exactly "Out of memory!!", with exit
# status 0 and nothing on standard error; never "File open error!!", which
# would say that a readable file cannot be opened. Limits under which the
# system cannot even load the program (exit status 127, a message of the
# loader) are passed over.
set -u
program=$1 input=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$program" "$input" >"$dir/whole" 2>&1 || { echo "the unlimited run failed"; exit 1; }
printf 'Out of memory!!\n' >"$dir/out_of_memory"

runUnder() { # LIMIT: the status of one run under the limit
  (ulimit -v "$1"; exec "$program" "$input" >"$dir/output" 2>"$dir/errors")
}

# The lowest limit, in steps of 256 KiB, under which the program runs; the
# fine sweep starts a step below it. (Far below, even the system's start of
# a process may crash; the shell's word on that is not wanted here.)
start=1024
while ! { runUnder "$start"; } 2>/dev/null && [ "$start" -lt 262144 ]; do
  start=$((start + 256))
done
start=$((start - 256))

whole=0 outOfMemory=0 failed=0
for ((limit = start; limit < start + 8192 && whole == 0; limit += 4)); do
  runUnder "$limit"
  status=$?
  if [ "$status" -eq 127 ] && [ ! -s "$dir/output" ]; then
    continue # the loader could not map the program
  fi
  if [ "$status" -ne 0 ] || [ -s "$dir/errors" ]; then
    echo "limit $limit KiB: exit status $status, standard error: $(head -c 200 "$dir/errors")"
    failed=1
  elif cmp -s "$dir/output" "$dir/whole"; then
    whole=$limit
  elif cmp -s "$dir/output" "$dir/out_of_memory"; then
    outOfMemory=$((outOfMemory + 1))
  else
    echo "limit $limit KiB: neither the report nor \"Out of memory!!\": $(head -c 80 "$dir/output")"
    failed=1
  fi
done
echo "\"Out of memory!!\" under $outOfMemory limits; the whole report from $whole KiB on"
if [ "$whole" -eq 0 ] || [ "$outOfMemory" -eq 0 ]; then
  echo "the sweep did not reach both outcomes"
  failed=1
fi
exit "$failed"
