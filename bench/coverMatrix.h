#pragma once

// The covering matrix of a benchmark PLA file (type fd) and its multi-output
// primes, for the solver's benchmark and tests: columns are the primes, rows
// the ON (point, output) pairs that no don't-care holds, for files of up to
// MINTERM_ROWS_MAX_INPUTS inputs; wider files get one row per region of an
// ON cube that the same primes cover.

#include "../cover/covering.h"

#include <cstdint>
#include <istream>
#include <string>

// Past this many inputs a row per point is too many rows.
constexpr std::int32_t MINTERM_ROWS_MAX_INPUTS = 16;

struct BenchMatrix {
    CoveringMatrix matrix;
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    std::string error; // empty when the files were read
};

// Reads the PLA text pla and the primes text primes (one "INPUTS OUTPUTS"
// line each, outputs as '1'/'0'); the second cost of a prime is its number
// of literals.
BenchMatrix benchMatrixFrom(std::istream& pla, std::istream& primes);
