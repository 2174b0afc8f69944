// The covering matrix of a function and its primes, by splitting each ON
// cube until every piece lies inside all the primes that meet it and inside
// a don't-care cube or outside all of them: then the piece's points are
// covered by exactly those primes, and they are a row unless they are
// don't-cares.

#include "coverProblem.h"
#include "cubeSplit.h"

#include <algorithm>

namespace
{

// Rows as they are found, before identical ones are merged.
struct RowList {
    std::vector<std::int64_t> start{0};
    std::vector<std::int32_t> columns;
};

std::int64_t rowCount(const RowList& rows)
{
    return static_cast<std::int64_t>(rows.start.size()) - 1;
}

// The primes and then the don't-care cubes: a piece meets cubes of both
// kinds, and an index at or past primeCount is a don't-care cube.
struct SplitCubes {
    cubes::CubeList list;
    std::int32_t primeCount = 0;
};

SplitCubes splitCubesOf(const cubes::CubeList& primes, const cubes::CubeList& dontCare)
{
    SplitCubes both;
    both.list = primes;
    both.list.words.insert(both.list.words.end(), dontCare.words.begin(), dontCare.words.end());
    both.primeCount = static_cast<std::int32_t>(cubes::cubeCount(primes));
    return both;
}

// The cubes listed under output that meet the input part of cube.
SplitPiece firstPiece(const cubes::CubeList& list, const std::uint64_t* cube, std::int32_t output)
{
    const cubes::CubeShape& shape = list.shape;
    SplitPiece piece;
    piece.inputs.assign(cube, cube + shape.inputWords);
    const std::size_t count = cubes::cubeCount(list);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* other = cubes::cubeAt(list, index);
        if (cubes::hasOutput(shape, other, output) && inputsMeet(shape, other, cube)) {
            piece.meeting.push_back(static_cast<std::int32_t>(index));
        }
    }
    return piece;
}

// Whether a don't-care cube that meets piece contains it.
bool insideDontCare(const SplitCubes& both, const SplitPiece& piece)
{
    for (auto at = piece.meeting.rbegin(); at != piece.meeting.rend() && *at >= both.primeCount;
         ++at) {
        const std::uint64_t* cube = cubes::cubeAt(both.list, static_cast<std::size_t>(*at));
        if (inputsContain(both.list.shape, cube, piece.inputs.data())) {
            return true;
        }
    }
    return false;
}

// Appends the piece's meeting primes to rows as one row.
void appendRow(const SplitCubes& both, const SplitPiece& piece, RowList& rows)
{
    for (const std::int32_t index : piece.meeting) {
        if (index < both.primeCount) {
            rows.columns.push_back(index);
        }
    }
    rows.start.push_back(static_cast<std::int64_t>(rows.columns.size()));
}

// Appends the rows of one ON cube under one output; false when a piece
// meets no prime and no don't-care cube.
bool appendRowsOf(const SplitCubes& both, const std::uint64_t* cube, std::int32_t output,
                  WorkMeter& meter, RowList& rows)
{
    std::vector<SplitPiece> pending;
    pending.push_back(firstPiece(both.list, cube, output));
    while (!pending.empty()) {
        SplitPiece piece = std::move(pending.back());
        pending.pop_back();
        tickMeter(meter, static_cast<std::int64_t>(piece.meeting.size()) + 1);
        if (piece.meeting.empty()) {
            return false;
        }
        if (insideDontCare(both, piece)) {
            continue; // don't-cares need no cover
        }
        const std::int32_t input = splitInputOf(both.list, piece);
        if (input < 0) {
            appendRow(both, piece, rows); // every cube it meets is a prime that contains it
            continue;
        }
        SplitPiece zero;
        SplitPiece one;
        splitPiece(both.list, piece, input, zero, one);
        pending.push_back(std::move(zero));
        pending.push_back(std::move(one));
    }
    return true;
}

// Whether row a comes before row b: shorter first, then by their columns.
bool rowBefore(const RowList& rows, std::int64_t a, std::int64_t b)
{
    const auto aBegin = rows.columns.begin() + rows.start[static_cast<std::size_t>(a)];
    const auto aEnd = rows.columns.begin() + rows.start[static_cast<std::size_t>(a) + 1];
    const auto bBegin = rows.columns.begin() + rows.start[static_cast<std::size_t>(b)];
    const auto bEnd = rows.columns.begin() + rows.start[static_cast<std::size_t>(b) + 1];
    if (aEnd - aBegin != bEnd - bBegin) {
        return aEnd - aBegin < bEnd - bBegin;
    }
    return std::lexicographical_compare(aBegin, aEnd, bBegin, bEnd);
}

// Copies the distinct rows into matrix, in the order rowBefore gives.
void mergeRowsInto(const RowList& rows, WorkMeter& meter, CoveringMatrix& matrix)
{
    std::vector<std::int64_t> order(static_cast<std::size_t>(rowCount(rows)));
    for (std::size_t row = 0; row < order.size(); ++row) {
        order[row] = static_cast<std::int64_t>(row);
    }
    tickMeter(meter, static_cast<std::int64_t>(order.size()));
    std::sort(order.begin(), order.end(),
              [&rows](std::int64_t a, std::int64_t b) { return rowBefore(rows, a, b); });
    matrix.rowStart.assign(1, 0);
    matrix.rowColumns.clear();
    for (std::size_t position = 0; position < order.size(); ++position) {
        const std::int64_t row = order[position];
        if (position > 0 && !rowBefore(rows, order[position - 1], row)) {
            continue; // the same columns as the row before
        }
        matrix.rowColumns.insert(matrix.rowColumns.end(),
                                 rows.columns.begin() + rows.start[static_cast<std::size_t>(row)],
                                 rows.columns.begin() +
                                     rows.start[static_cast<std::size_t>(row) + 1]);
        matrix.rowStart.push_back(static_cast<std::int64_t>(matrix.rowColumns.size()));
    }
}

} // namespace

std::int32_t inputLiterals(const cubes::CubeShape& shape, const std::uint64_t* cube)
{
    std::int32_t literals = 0;
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        literals += cubes::inputCode(cube, input) == cubes::CODE_DASH ? 0 : 1;
    }
    return literals;
}

MatrixOutcome coverMatrixFrom(const cubes::CubeList& on, const cubes::CubeList& dontCare,
                              const cubes::CubeList& primes, WorkMeter& meter,
                              CoveringMatrix& matrix)
{
    const cubes::CubeShape& shape = primes.shape;
    const std::size_t primeCount = cubes::cubeCount(primes);
    matrix.columns = static_cast<std::int32_t>(primeCount);
    matrix.columnCost.resize(primeCount);
    for (std::size_t column = 0; column < primeCount; ++column) {
        matrix.columnCost[column] = inputLiterals(shape, cubes::cubeAt(primes, column));
    }
    const SplitCubes both = splitCubesOf(primes, dontCare);
    RowList rows;
    const std::size_t onCount = cubes::cubeCount(on);
    for (std::size_t index = 0; index < onCount; ++index) {
        const std::uint64_t* cube = cubes::cubeAt(on, index);
        if (!cubes::inputsNonEmpty(shape, cube)) {
            continue; // no point at all
        }
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (cubes::hasOutput(shape, cube, output) &&
                !appendRowsOf(both, cube, output, meter, rows)) {
                return MatrixOutcome::uncoveredOn;
            }
        }
    }
    mergeRowsInto(rows, meter, matrix);
    return MatrixOutcome::built;
}
