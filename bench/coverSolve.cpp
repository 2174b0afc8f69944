// The covering solver on a benchmark file: loads the matrix of a PLA file
// and its primes, solves it within a time limit and prints one line:
//   file columns rows coreRows cover bound status seconds
// Usage: pimgen-cover-bench FILE.pla PRIMES|- [SECONDS] [--plain]
// (PRIMES as in tests/pla/benchmark/expected, uncompressed; - reads them
// from standard input). --plain also runs the plain search and checks that
// it finds the same size.

#include "../cover/coverCore.h"
#include "../cover/plainSearch.h"
#include "coverMatrix.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace
{

const char* statusName(CoveringStatus status)
{
    switch (status) {
    case CoveringStatus::optimal:
        return "optimal";
    case CoveringStatus::bounded:
        return "bounded";
    case CoveringStatus::cancelled:
        return "cancelled";
    }
    return "?";
}

// Rows of the cyclic core left after the root's reductions.
std::int32_t coreRows(const CoveringMatrix& matrix)
{
    const CoverCore core = coreFromMatrix(matrix);
    ReductionState state = startReduction(core);
    WorkMeter meter = quietWorkMeter();
    reduceToFixedPoint(core, state, ReductionSteps{}, meter);
    return rowCount(compactCore(core, state));
}

bool coversAll(const CoveringMatrix& matrix, const std::vector<std::int32_t>& chosen)
{
    std::vector<std::uint8_t> in(static_cast<std::size_t>(matrix.columns), 0);
    for (const std::int32_t column : chosen) {
        in[static_cast<std::size_t>(column)] = 1;
    }
    for (std::size_t r = 0; r + 1 < matrix.rowStart.size(); ++r) {
        bool covered = false;
        for (std::int64_t k = matrix.rowStart[r]; k < matrix.rowStart[r + 1] && !covered; ++k) {
            covered =
                in[static_cast<std::size_t>(matrix.rowColumns[static_cast<std::size_t>(k)])] != 0;
        }
        if (!covered) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: pimgen-cover-bench FILE.pla PRIMES|- [SECONDS] [--plain]\n");
        return 2;
    }
    std::ifstream pla(argv[1]);
    std::ifstream primesFile;
    const std::string primesName = argv[2];
    if (primesName != "-") {
        primesFile.open(primesName);
    }
    std::istream& primes = primesName == "-" ? std::cin : primesFile;
    const double seconds = argc > 3 ? std::stod(argv[3]) : 60.0;
    const bool plain = argc > 4 && std::string(argv[4]) == "--plain";
    const BenchMatrix bench = benchMatrixFrom(pla, primes);
    if (!bench.error.empty()) {
        std::fprintf(stderr, "pimgen-cover-bench: %s: %s\n", argv[1], bench.error.c_str());
        return 1;
    }
    const CoveringMatrix& matrix = bench.matrix;
    const auto start = std::chrono::steady_clock::now();
    CoveringLimits limits;
    limits.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
    WorkMeter meter = quietWorkMeter();
    const CoveringResult result = solveCovering(matrix, limits, meter);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %d %lld %d %lld %lld %s %.3f\n", argv[1], matrix.columns,
                static_cast<long long>(matrix.rowStart.size() - 1), coreRows(matrix),
                static_cast<long long>(result.chosen.size()),
                static_cast<long long>(result.lowerBound), statusName(result.status), elapsed);
    if (!coversAll(matrix, result.chosen)) {
        std::fprintf(stderr, "pimgen-cover-bench: %s: the answer is not a cover\n", argv[1]);
        return 1;
    }
    if (plain && plainMinimumCover(matrix).size() != result.chosen.size()) {
        std::fprintf(stderr, "pimgen-cover-bench: %s: the plain search disagrees\n", argv[1]);
        return 1;
    }
    return 0;
}
