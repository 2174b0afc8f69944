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

// A slot of the table of distinct rows: a row with its hash, so that a
// probe reads the row itself only when the hashes agree.
struct RowSlot {
    std::uint64_t hash = 0;
    std::int64_t row = 0; // the row's index + 1; 0 for a free slot
};

// Distinct rows as they are found: a row that is already there is not
// stored again.
struct RowList {
    std::vector<std::int64_t> start{0};
    std::vector<std::int32_t> columns;
    std::vector<RowSlot> slots; // open addressing, at most half full
    std::int64_t count = 0;
};

// The hash of the columns from begin to end (FNV-1a over the numbers).
std::uint64_t rowHash(const std::int32_t* begin, const std::int32_t* end)
{
    std::uint64_t hash = 0xCBF2'9CE4'8422'2325u;
    for (const std::int32_t* column = begin; column != end; ++column) {
        hash = (hash ^ static_cast<std::uint32_t>(*column)) * 0x0000'0100'0000'01B3u;
    }
    return hash;
}

const std::int32_t* rowBegin(const RowList& rows, std::int64_t row)
{
    return rows.columns.data() + rows.start[static_cast<std::size_t>(row)];
}

const std::int32_t* rowEnd(const RowList& rows, std::int64_t row)
{
    return rows.columns.data() + rows.start[static_cast<std::size_t>(row) + 1];
}

// Doubles the table and enters every row again.
void growSlots(RowList& rows)
{
    std::vector<RowSlot> old(rows.slots.empty() ? 512 : rows.slots.size() * 2);
    old.swap(rows.slots);
    const std::size_t mask = rows.slots.size() - 1;
    for (const RowSlot& entry : old) {
        if (entry.row == 0) {
            continue;
        }
        std::size_t slot = static_cast<std::size_t>(entry.hash) & mask;
        while (rows.slots[slot].row != 0) {
            slot = (slot + 1) & mask;
        }
        rows.slots[slot] = entry;
    }
}

// Keeps the row just appended after the last one when it is new, and drops
// it when an equal row is there already.
void keepIfNew(RowList& rows)
{
    if (2 * (rows.count + 1) > static_cast<std::int64_t>(rows.slots.size())) {
        growSlots(rows);
    }
    const std::int32_t* begin = rows.columns.data() + rows.start.back();
    const std::int32_t* end = rows.columns.data() + rows.columns.size();
    const std::uint64_t hash = rowHash(begin, end);
    const std::size_t mask = rows.slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    for (; rows.slots[slot].row != 0; slot = (slot + 1) & mask) {
        const std::int64_t other = rows.slots[slot].row - 1;
        if (rows.slots[slot].hash == hash &&
            std::equal(begin, end, rowBegin(rows, other), rowEnd(rows, other))) {
            rows.columns.resize(static_cast<std::size_t>(rows.start.back()));
            return;
        }
    }
    rows.slots[slot] = RowSlot{hash, rows.count + 1};
    rows.start.push_back(static_cast<std::int64_t>(rows.columns.size()));
    ++rows.count;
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
    keepIfNew(rows);
}

// Appends the rows of one ON cube under one output; false when a piece
// meets no prime and no don't-care cube.
bool appendRowsOf(const SplitCubes& both, const std::uint64_t* cube, std::int32_t output,
                  WorkMeter& meter, RowList& rows)
{
    std::vector<SplitPiece> pending;
    std::vector<std::int32_t> binding;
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
        const std::int32_t input = splitInputOf(both.list, piece, binding);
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
    matrix.rowStart = std::move(rows.start);
    matrix.rowColumns = std::move(rows.columns);
    return MatrixOutcome::built;
}
