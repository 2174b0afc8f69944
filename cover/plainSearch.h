#pragma once

// The plain exhaustive search for a minimum cover, without reductions or
// bounds beyond the count: the oracle that the tests and the benchmark hold
// solveCovering to. Not part of the library.

#include "covering.h"

#include <cstdint>
#include <vector>

// A cover of matrix of the fewest columns, ascending: depth first over the
// columns of the first uncovered row. Rows without a column are ignored.
// Exponential: for small matrices only.
std::vector<std::int32_t> plainMinimumCover(const CoveringMatrix& matrix);
