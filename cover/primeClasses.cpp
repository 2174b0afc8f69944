// Essential, totally redundant and partially redundant primes, read off the
// covering matrix.

#include "coverProblem.h"

#include <cstddef>

std::vector<PrimeClass> primeClassesOf(const CoveringMatrix& matrix)
{
    const std::size_t columns = static_cast<std::size_t>(matrix.columns);
    std::vector<PrimeClass> classes(columns, PrimeClass::totallyRedundant);
    const std::size_t rows = matrix.rowStart.size() - 1;
    // A row of one column makes that column essential.
    for (std::size_t row = 0; row < rows; ++row) {
        if (matrix.rowStart[row + 1] - matrix.rowStart[row] == 1) {
            const auto only = matrix.rowColumns[static_cast<std::size_t>(matrix.rowStart[row])];
            classes[static_cast<std::size_t>(only)] = PrimeClass::essential;
        }
    }
    // A row that no essential column covers makes each of its columns
    // partially redundant; the columns no such row has stay totally
    // redundant.
    for (std::size_t row = 0; row < rows; ++row) {
        const auto begin =
            matrix.rowColumns.begin() + static_cast<std::ptrdiff_t>(matrix.rowStart[row]);
        const auto end =
            matrix.rowColumns.begin() + static_cast<std::ptrdiff_t>(matrix.rowStart[row + 1]);
        bool coveredByEssential = false;
        for (auto column = begin; column != end; ++column) {
            coveredByEssential = coveredByEssential || classes[static_cast<std::size_t>(*column)] ==
                                                           PrimeClass::essential;
        }
        for (auto column = begin; column != end && !coveredByEssential; ++column) {
            classes[static_cast<std::size_t>(*column)] = PrimeClass::partiallyRedundant;
        }
    }
    return classes;
}
