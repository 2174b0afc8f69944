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
// kinds, and an index at or past primeCount is a don't-care cube. byOutput
// lists, for each output, the cubes listed under it in ascending order.
struct SplitCubes {
    cubes::CubeList list;
    std::int32_t primeCount = 0;
    std::vector<std::vector<std::int32_t>> byOutput;
};

SplitCubes splitCubesOf(const cubes::CubeList& primes, const cubes::CubeList& dontCare)
{
    SplitCubes both;
    both.list = primes;
    both.list.words.insert(both.list.words.end(), dontCare.words.begin(), dontCare.words.end());
    both.primeCount = static_cast<std::int32_t>(cubes::cubeCount(primes));
    const cubes::CubeShape& shape = both.list.shape;
    both.byOutput.resize(static_cast<std::size_t>(shape.outputs));
    const std::size_t count = cubes::cubeCount(both.list);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubes::cubeAt(both.list, index);
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (cubes::hasOutput(shape, cube, output)) {
                both.byOutput[static_cast<std::size_t>(output)].push_back(
                    static_cast<std::int32_t>(index));
            }
        }
    }
    return both;
}

// Counts of 32 bits a bit plane: as many planes as a count of cubes needs.
constexpr std::int32_t COUNT_PLANES = 32;

// A piece on the way down: its inputs, the cubes that contain it and the
// cubes that meet it without containing it, both ascending. Every cube
// that contains a piece contains its halves, so only the open cubes decide
// where and whether to split.
struct PieceLevel {
    std::vector<std::uint64_t> inputs;
    std::vector<std::int32_t> contained;
    std::vector<std::int32_t> open;
    std::int32_t input = -1; // the input split on
    std::int32_t halvesDone = 0;
};

// Scratch of the splitting, kept across ON cubes so that a piece takes no
// allocation once the buffers have grown: one level per bound input.
struct SplitScratch {
    std::vector<PieceLevel> levels;
    std::vector<std::int32_t> newlyContained;
    std::vector<std::uint64_t> planes;     // inputWords x COUNT_PLANES bit planes
    std::vector<std::uint64_t> candidates; // inputWords words
};

// The input of the piece that most open cubes bind (the lowest of a tie),
// or -1 when no cube is open. The counts are kept bit-sliced: plane k of
// a word holds bit k of the count of each of its inputs.
std::int32_t mostBoundInput(const cubes::CubeList& list, const PieceLevel& piece,
                            SplitScratch& scratch)
{
    if (piece.open.empty()) {
        return -1;
    }
    const std::size_t words = static_cast<std::size_t>(list.shape.inputWords);
    std::int32_t planeCount = 1;
    while (planeCount < COUNT_PLANES &&
           (static_cast<std::size_t>(1) << planeCount) <= piece.open.size()) {
        ++planeCount;
    }
    const std::size_t planes = static_cast<std::size_t>(planeCount);
    scratch.planes.assign(words * planes, 0);
    for (const std::int32_t index : piece.open) {
        const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(index));
        for (std::size_t word = 0; word < words; ++word) {
            // A bit of the piece that the cube lacks: as they meet, the
            // piece is - there and the cube 0 or 1, one bit per such input.
            const std::uint64_t lacking = piece.inputs[word] & ~cube[word];
            std::uint64_t carry = (lacking | lacking >> 1) & cubes::LOW_BITS;
            for (std::uint64_t* plane = &scratch.planes[word * planes]; carry != 0; ++plane) {
                const std::uint64_t next = *plane & carry;
                *plane ^= carry;
                carry = next;
            }
        }
    }
    // From the top plane down, keep the inputs whose count has the bit
    // whenever any has it: what is left holds the largest count.
    scratch.candidates.assign(words, cubes::LOW_BITS);
    for (std::size_t plane = planes; plane-- > 0;) {
        std::uint64_t any = 0;
        for (std::size_t word = 0; word < words; ++word) {
            any |= scratch.candidates[word] & scratch.planes[word * planes + plane];
        }
        if (any == 0) {
            continue;
        }
        for (std::size_t word = 0; word < words; ++word) {
            scratch.candidates[word] &= scratch.planes[word * planes + plane];
        }
    }
    for (std::size_t word = 0; word < words; ++word) {
        const std::uint64_t left = scratch.candidates[word];
        if (left != 0) {
            std::int32_t bit = 0;
            while (((left >> bit) & 1u) == 0) {
                ++bit;
            }
            return static_cast<std::int32_t>(word) * cubes::INPUTS_PER_WORD + bit / 2;
        }
    }
    return -1; // not reached: an open cube binds some input of the piece
}

// Sorts the cubes of list that meet inputs into piece's contained and open
// cubes, from the cubes in candidates (ascending) and those that contain a
// larger piece already (ascending, all containing inputs).
void fillPiece(const cubes::CubeList& list, const std::vector<std::int32_t>& alreadyContained,
               const std::vector<std::int32_t>& candidates, PieceLevel& piece,
               std::vector<std::int32_t>& newlyContained)
{
    const cubes::CubeShape& shape = list.shape;
    piece.open.clear();
    newlyContained.clear();
    for (const std::int32_t index : candidates) {
        const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(index));
        if (!inputsMeet(shape, cube, piece.inputs.data())) {
            continue;
        }
        if (inputsContain(shape, cube, piece.inputs.data())) {
            newlyContained.push_back(index);
        } else {
            piece.open.push_back(index);
        }
    }
    piece.contained.resize(alreadyContained.size() + newlyContained.size());
    std::merge(alreadyContained.begin(), alreadyContained.end(), newlyContained.begin(),
               newlyContained.end(), piece.contained.begin());
    piece.input = -1;
    piece.halvesDone = 0;
}

// Makes levels[depth + 1] the half of levels[depth] where its split input
// holds code.
void fillHalf(const cubes::CubeList& list, std::size_t depth, std::uint64_t code,
              SplitScratch& scratch)
{
    if (scratch.levels.size() <= depth + 1) {
        scratch.levels.resize(depth + 2);
    }
    const PieceLevel& parent = scratch.levels[depth];
    PieceLevel& half = scratch.levels[depth + 1];
    half.inputs = parent.inputs;
    cubes::setInputCode(half.inputs.data(), parent.input, code);
    fillPiece(list, parent.contained, parent.open, half, scratch.newlyContained);
}

// Appends the piece's containing primes to rows as one row.
void appendRow(const PieceLevel& piece, RowList& rows)
{
    rows.columns.insert(rows.columns.end(), piece.contained.begin(), piece.contained.end());
    keepIfNew(rows);
}

// Appends the rows of one ON cube under one output; false when a piece
// meets no prime and no don't-care cube. Walks the pieces depth first, one
// level a bound input.
bool appendRowsOf(const SplitCubes& both, const std::uint64_t* cube, std::int32_t output,
                  WorkMeter& meter, SplitScratch& scratch, RowList& rows)
{
    const cubes::CubeList& list = both.list;
    if (scratch.levels.empty()) {
        scratch.levels.resize(1);
    }
    PieceLevel& root = scratch.levels[0];
    root.inputs.assign(cube, cube + list.shape.inputWords);
    const std::vector<std::int32_t> none;
    fillPiece(list, none, both.byOutput[static_cast<std::size_t>(output)], root,
              scratch.newlyContained);
    std::size_t depth = 0;
    for (;;) {
        PieceLevel& piece = scratch.levels[depth];
        if (piece.halvesDone == 0 && piece.input < 0) {
            tickMeter(meter,
                      static_cast<std::int64_t>(piece.contained.size() + piece.open.size()) + 1);
            if (piece.contained.empty() && piece.open.empty()) {
                return false;
            }
            // The contained cubes are ascending, so a don't-care one is last.
            const bool insideDontCare =
                !piece.contained.empty() && piece.contained.back() >= both.primeCount;
            piece.input = insideDontCare ? -1 : mostBoundInput(list, piece, scratch);
            if (!insideDontCare && piece.input < 0) {
                appendRow(piece, rows); // every cube it meets is a prime that contains it
            }
            if (piece.input < 0) {
                piece.halvesDone = 2; // a leaf: nothing below it
            }
        }
        if (piece.halvesDone < 2) {
            const std::uint64_t code = piece.halvesDone == 0 ? cubes::CODE_ZERO : cubes::CODE_ONE;
            ++piece.halvesDone;
            fillHalf(list, depth, code, scratch);
            ++depth;
            continue;
        }
        if (depth == 0) {
            return true;
        }
        --depth;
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
    SplitScratch scratch;
    RowList rows;
    const std::size_t onCount = cubes::cubeCount(on);
    for (std::size_t index = 0; index < onCount; ++index) {
        const std::uint64_t* cube = cubes::cubeAt(on, index);
        if (!cubes::inputsNonEmpty(shape, cube)) {
            continue; // no point at all
        }
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (cubes::hasOutput(shape, cube, output) &&
                !appendRowsOf(both, cube, output, meter, scratch, rows)) {
                return MatrixOutcome::uncoveredOn;
            }
        }
    }
    matrix.rowStart = std::move(rows.start);
    matrix.rowColumns = std::move(rows.columns);
    return MatrixOutcome::built;
}
