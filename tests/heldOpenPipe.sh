#!/usr/bin/env bash
# Usage: heldOpenPipe.sh PROGRAM INPUT EXPECTED
# Runs PROGRAM on a FIFO whose writer sends the file INPUT and then keeps its
# end open. The output must equal the file EXPECTED and must arrive while the
# writer still holds the pipe: a program that waits for more input than the
# lines it needs runs into the timeout instead.
set -u
program=$1 input=$2 expected=$3
dir=$(mktemp -d)
writer=
trap '[ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/pipe"
(exec >"$dir/pipe"; cat "$input"; exec sleep 60) &
writer=$!

timeout 10 "$program" "$dir/pipe" >"$dir/output"
status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status (124: no answer within 10 s)"
  exit 1
fi
if ! kill -0 "$writer" 2>/dev/null; then
  echo "the writer had closed the pipe before the answer came"
  exit 1
fi
if ! cmp -s "$expected" "$dir/output"; then
  echo "--- expected ---"; cat "$expected"
  echo "--- actual ---"; cat "$dir/output"
  exit 1
fi
