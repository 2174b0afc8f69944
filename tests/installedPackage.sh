#!/usr/bin/env bash
# Builds examples/ as another project would, against an installed pimgen,
# and checks what the programs print against the commands: report.c (the C
# API) pimgen's whole report, primes.cpp (the C++ API) its cube lines, on
# every examples/*.pla; plaPrimes.c (the C API for PLA files) the rows of
# pimgen-pla on tests/pla/multi.pla.
#
#   tests/installedPackage.sh BUILD [PREFIX]
#
# BUILD is a configured and built tree of pimgen; its pimgen is the command
# the programs are compared with. Without PREFIX, BUILD is installed into a
# scratch prefix first (cmake --install); with PREFIX, the pimgen installed
# there is used as it is (an unpacked libpimgen-dev package, say, whose
# usr/ folder is then the prefix). The examples are built three ways:
# through find_package(pimgen) (CMAKE_PREFIX_PATH), through pkg-config
# (PKG_CONFIG_PATH, cc and c++), and with the sources of pimgen added by
# add_subdirectory, which must build neither the tests nor the benchmark.
set -euo pipefail

if (($# < 1 || $# > 2)); then
  echo "usage: $0 BUILD [PREFIX]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
command="$build/pimgen"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if (($# == 2)); then
  prefix=$(cd "$2" && pwd)
else
  prefix="$scratch/prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi
pcFile=$(find "$prefix" -name pimgen.pc -path '*/pkgconfig/*' | head -n 1)
if [[ -z "$pcFile" ]]; then
  echo "no pkgconfig/pimgen.pc under $prefix" >&2
  exit 1
fi
libraryFolder=$(dirname "$(dirname "$pcFile")")
# A shared library is found there when the programs run.
export LD_LIBRARY_PATH="$libraryFolder${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# The project's own warnings, as errors: the examples and the public headers
# compile cleanly under them in C and in C++.
warnings="-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror"

failures=0
# check NAME EXPECTED_FILE PROGRAM ARGUMENT: the program's output equals the file.
check() {
  local name=$1 expected=$2
  shift 2
  if "$@" >"$scratch/actual" && cmp -s "$expected" "$scratch/actual"; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    diff "$expected" "$scratch/actual" | head -n 20 || true
    failures=$((failures + 1))
  fi
}

# compareExamples HOW FOLDER: runs FOLDER/report and FOLDER/primes on every example.
compareExamples() {
  local how=$1 folder=$2 input name
  for input in "$root"/examples/*.pla; do
    name=$(basename "$input")
    "$command" "$input" >"$scratch/$name.report"
    # The cube lines: after the ".p COUNT" line, up to ".end".
    sed -n '/^\.p /,/^\.end$/p' "$scratch/$name.report" | sed '1d;$d' >"$scratch/$name.cubes"
    check "$how: report $name" "$scratch/$name.report" "$folder/report" "$input"
    check "$how: primes $name" "$scratch/$name.cubes" "$folder/primes" "$input"
  done
  input="$root/tests/pla/multi.pla"
  "$build/pimgen-pla" "$input" | grep -v '^\.' >"$scratch/multi.rows"
  check "$how: plaPrimes multi.pla" "$scratch/multi.rows" "$folder/plaPrimes" "$input"
}

echo "== find_package(pimgen) from $prefix"
cmake -S "$root/examples" -B "$scratch/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="$warnings" -DCMAKE_CXX_FLAGS="$warnings" >"$scratch/configure.log" ||
  { cat "$scratch/configure.log"; exit 1; }
found=$(sed -n 's/^pimgen_DIR:PATH=//p' "$scratch/cmake/CMakeCache.txt")
case "$found" in
  "$prefix"/*) echo "found $found" ;;
  *) echo "find_package found pimgen in $found, not under $prefix" >&2; exit 1 ;;
esac
cmake --build "$scratch/cmake" >/dev/null
compareExamples find_package "$scratch/cmake"

echo "== pkg-config from $(dirname "$pcFile")"
PKG_CONFIG_PATH=$(dirname "$pcFile")
export PKG_CONFIG_PATH
flags=$(pkg-config --cflags --libs pimgen)
echo "pkg-config --cflags --libs pimgen: $flags"
mkdir -p "$scratch/pc"
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 $warnings "$root/examples/report.c" $flags -o "$scratch/pc/report"
# shellcheck disable=SC2086
c++ -std=c++17 $warnings "$root/examples/primes.cpp" $flags -o "$scratch/pc/primes"
# shellcheck disable=SC2086
cc -std=c99 $warnings "$root/examples/plaPrimes.c" $flags -o "$scratch/pc/plaPrimes"
compareExamples pkg-config "$scratch/pc"

echo "== add_subdirectory of $root"
cmake -S "$root/examples" -B "$scratch/subdir" -DPIMGEN_SOURCE_DIR="$root" \
  >"$scratch/configure.log" || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/subdir" -j4 >/dev/null
compareExamples add_subdirectory "$scratch/subdir"
for unwanted in tests bench; do
  if [[ -e "$scratch/subdir/pimgen/$unwanted" ]]; then
    echo "FAILED: add_subdirectory made pimgen's $unwanted"
    failures=$((failures + 1))
  fi
done
if [[ -n "$(find "$scratch/subdir" -name 'libpimgen_t*')" ]]; then
  echo "FAILED: add_subdirectory built the reference libraries of pimgen's tests"
  failures=$((failures + 1))
fi
if [[ -e "$scratch/subdir/CPackConfig.cmake" ]]; then
  echo "FAILED: add_subdirectory set up pimgen's packages in the parent"
  failures=$((failures + 1))
fi

if ((failures > 0)); then
  echo "$failures checks failed"
  exit 1
fi
echo "the examples built against the installed pimgen print what the command prints"
