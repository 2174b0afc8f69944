#pragma once

// The plain exact covering search: a short branch and bound with no
// reductions, whose answer defines the fewest columns for tests of a faster
// solver. It takes solveCovering's contract (covering.h).

#include "covering.h"

// As solveCovering: the fewest columns, proven unless the deadline passes
// (then the best cover found and the bound of disjoint rows at the root).
CoveringResult solvePlainCovering(const CoveringMatrix& matrix, const CoveringLimits& limits,
                                  WorkMeter& meter);
