// The covering matrix of a function and its primes, by splitting each ON
// cube until every piece lies inside all the primes that meet it and inside
// a don't-care cube or outside all of them: then the piece's points are
// covered by exactly those primes, and they are a row unless they are
// don't-cares. A piece inside a prime already known essential is not split
// further, and the rows that hold an essential column beside others are
// dropped at the end: the essential column covers them all.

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

// Slots of the small table of rows seen lately: pieces of one cube repeat
// rows often, and 16,384 slots of 16 bytes stay in a core's cache where the
// table of all rows does not.
constexpr std::size_t RECENT_SLOTS = 16'384;

// Distinct rows as they are found: a row that is already there is not
// stored again.
struct RowList {
    std::vector<std::int64_t> start{0};
    std::vector<std::int32_t> columns;
    std::vector<RowSlot> slots;  // open addressing, at most half full
    std::vector<RowSlot> recent; // RECENT_SLOTS rows by hash, the last seen of each slot
    std::int64_t count = 0;
};

// The part of a row's hash that column adds (the mixer of splitmix64): a
// row's hash is the sum over its columns, so that a piece's hash grows with
// the cubes found to contain it, whatever their order.
std::uint64_t columnHash(std::int32_t column)
{
    std::uint64_t hash = static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) + 1u;
    hash = (hash ^ (hash >> 30)) * 0xBF58'476D'1CE4'E5B9u;
    hash = (hash ^ (hash >> 27)) * 0x94D0'49BB'1331'11EBu;
    return hash ^ (hash >> 31);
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

// Keeps the row just appended after the last one, of the given hash, when
// it is new, and drops it when an equal row is there already; the index of
// the row in the list + 1 either way.
std::int64_t keepIfNew(RowList& rows, std::uint64_t hash)
{
    if (2 * (rows.count + 1) > static_cast<std::int64_t>(rows.slots.size())) {
        growSlots(rows);
    }
    const std::int32_t* begin = rows.columns.data() + rows.start.back();
    const std::int32_t* end = rows.columns.data() + rows.columns.size();
    const std::size_t mask = rows.slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    for (; rows.slots[slot].row != 0; slot = (slot + 1) & mask) {
        const std::int64_t other = rows.slots[slot].row - 1;
        if (rows.slots[slot].hash == hash &&
            std::equal(begin, end, rowBegin(rows, other), rowEnd(rows, other))) {
            rows.columns.resize(static_cast<std::size_t>(rows.start.back()));
            return other + 1;
        }
    }
    rows.slots[slot] = RowSlot{hash, rows.count + 1};
    rows.start.push_back(static_cast<std::int64_t>(rows.columns.size()));
    ++rows.count;
    return rows.count;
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
    std::uint64_t containedHash = 0; // of the contained primes, as columnHash sums them
    bool byEssential = false;        // some contained prime is known essential
    std::int32_t input = -1;         // the input split on
    std::int32_t halvesDone = 0;
};

// Scratch of the splitting, kept across ON cubes so that a piece takes no
// allocation once the buffers have grown: one level per bound input.
struct SplitScratch {
    std::vector<std::uint8_t> essential; // by prime: 1 once a row holds it alone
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
            return static_cast<std::int32_t>(word) * cubes::INPUTS_PER_WORD +
                   lowestBitIndex(left) / 2;
        }
    }
    return -1; // not reached: an open cube binds some input of the piece
}

// Sorts the cubes of list that meet inputs into piece's contained and open
// cubes, from the cubes in candidates (ascending) and those that contain a
// larger piece already (ascending, all containing inputs).
void fillPiece(const SplitCubes& both, const std::vector<std::int32_t>& alreadyContained,
               std::uint64_t alreadyHash, const std::vector<std::int32_t>& candidates,
               const std::vector<std::uint8_t>& essential, PieceLevel& piece,
               std::vector<std::int32_t>& newlyContained)
{
    const cubes::CubeList& list = both.list;
    const std::int32_t words = list.shape.inputWords;
    const std::uint64_t* inputs = piece.inputs.data();
    bool byEssential = false;
    piece.open.clear();
    newlyContained.clear();
    for (const std::int32_t index : candidates) {
        const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(index));
        bool meets = true;
        bool contains = true;
        for (std::int32_t word = 0; word < words && meets; ++word) {
            // An input whose pair lost both bits has no point in common.
            const std::uint64_t common = cube[word] & inputs[word];
            meets = ((common | common >> 1) & cubes::LOW_BITS) == cubes::LOW_BITS;
            contains = contains && (inputs[word] & ~cube[word]) == 0;
        }
        if (!meets) {
            continue;
        }
        if (contains) {
            newlyContained.push_back(index);
            alreadyHash += columnHash(index);
            byEssential = byEssential || (index < both.primeCount &&
                                          essential[static_cast<std::size_t>(index)] != 0);
        } else {
            piece.open.push_back(index);
        }
    }
    piece.contained.resize(alreadyContained.size() + newlyContained.size());
    std::merge(alreadyContained.begin(), alreadyContained.end(), newlyContained.begin(),
               newlyContained.end(), piece.contained.begin());
    piece.containedHash = alreadyHash;
    piece.byEssential = byEssential;
    piece.input = -1;
    piece.halvesDone = 0;
}

// Makes levels[depth + 1] the half of levels[depth] where its split input
// holds code.
void fillHalf(const SplitCubes& both, std::size_t depth, std::uint64_t code, SplitScratch& scratch)
{
    if (scratch.levels.size() <= depth + 1) {
        scratch.levels.resize(depth + 2);
    }
    const PieceLevel& parent = scratch.levels[depth];
    PieceLevel& half = scratch.levels[depth + 1];
    half.inputs = parent.inputs;
    cubes::setInputCode(half.inputs.data(), parent.input, code);
    fillPiece(both, parent.contained, parent.containedHash, parent.open, scratch.essential, half,
              scratch.newlyContained);
}

// Appends the piece's containing primes to rows as one row.
void appendRow(const PieceLevel& piece, RowList& rows)
{
    const std::uint64_t hash = piece.containedHash;
    if (rows.recent.empty()) {
        rows.recent.resize(RECENT_SLOTS);
    }
    RowSlot& recent = rows.recent[static_cast<std::size_t>(hash) & (RECENT_SLOTS - 1)];
    if (recent.row != 0 && recent.hash == hash &&
        std::equal(piece.contained.begin(), piece.contained.end(), rowBegin(rows, recent.row - 1),
                   rowEnd(rows, recent.row - 1))) {
        return; // seen lately
    }
    rows.columns.insert(rows.columns.end(), piece.contained.begin(), piece.contained.end());
    recent = RowSlot{hash, keepIfNew(rows, hash)};
}

// What a walk's visit decides for a piece: go on (splitting it on
// piece.input, or not at all when that is -1), or end the walk with an
// answer.
enum class PieceVerdict : std::uint8_t { goOn, endTrue, endFalse };

// Walks the pieces of scratch.levels[0] depth first, one level a bound
// input: visit(piece) sees each piece once, when the walk first reaches it,
// and sets piece.input. Returns the answer of a visit that ends the walk,
// or whenDone once every piece was seen.
template <typename Visit>
bool walkPieces(const SplitCubes& both, SplitScratch& scratch, bool whenDone, Visit visit)
{
    std::size_t depth = 0;
    for (;;) {
        PieceLevel& piece = scratch.levels[depth];
        if (piece.halvesDone == 0 && piece.input < 0) {
            const PieceVerdict verdict = visit(piece);
            if (verdict != PieceVerdict::goOn) {
                return verdict == PieceVerdict::endTrue;
            }
            if (piece.input < 0) {
                piece.halvesDone = 2; // a leaf: nothing below it
            }
        }
        if (piece.halvesDone < 2) {
            const std::uint64_t code = piece.halvesDone == 0 ? cubes::CODE_ZERO : cubes::CODE_ONE;
            ++piece.halvesDone;
            fillHalf(both, depth, code, scratch);
            ++depth;
            continue;
        }
        if (depth == 0) {
            return whenDone;
        }
        --depth;
    }
}

// Appends the rows of one ON cube under one output; false when a piece
// meets no prime and no don't-care cube.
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
    fillPiece(both, none, 0, both.byOutput[static_cast<std::size_t>(output)], scratch.essential,
              root, scratch.newlyContained);
    return walkPieces(both, scratch, true, [&](PieceLevel& piece) {
        tickMeter(meter, static_cast<std::int64_t>(piece.contained.size() + piece.open.size()) + 1);
        if (piece.contained.empty() && piece.open.empty()) {
            return PieceVerdict::endFalse;
        }
        // The contained cubes are ascending, so a don't-care one is last. A
        // piece inside an essential prime needs no rows: that prime's own
        // row is there already.
        const bool needsNoRow = piece.byEssential || (!piece.contained.empty() &&
                                                      piece.contained.back() >= both.primeCount);
        piece.input = needsNoRow ? -1 : mostBoundInput(list, piece, scratch);
        if (!needsNoRow && piece.input < 0) {
            appendRow(piece, rows); // every cube it meets is a prime that contains it
            if (piece.contained.size() == 1) {
                scratch.essential[static_cast<std::size_t>(piece.contained[0])] = 1;
            }
        }
        return PieceVerdict::goOn;
    });
}

// Cubes meeting a prime beyond which the search does not look for its own
// point: a prime that many cubes overlap is seldom essential, and the
// search over them would cost more than the pieces it saves.
constexpr std::size_t WITNESS_NEIGHBOURS = 1024;

// Work (words of the literal sets and cubes of the pieces) after which no
// more primes are searched for a point of their own: the search pays off by
// the pieces of the matrix it saves, and past this much it seldom does.
constexpr std::int64_t WITNESS_WORK = 100'000'000;

// Pieces the search for a point of a prime that no other cube covers may
// take before it gives up: the search only finds essential primes early,
// and the matrix finds the rest by their rows anyway.
constexpr std::int32_t WITNESS_PIECES = 256;

// Whether some point of prime lies, under an output, in no other prime and in
// no don't-care cube, found within WITNESS_PIECES pieces: then the prime
// is essential. others are the cubes of the output but prime that meet it;
// work grows by the cubes of each piece.
bool hasOwnPoint(const SplitCubes& both, std::int32_t prime,
                 const std::vector<std::int32_t>& others, WorkMeter& meter, SplitScratch& scratch,
                 std::int64_t& work)
{
    const cubes::CubeList& list = both.list;
    if (scratch.levels.empty()) {
        scratch.levels.resize(1);
    }
    const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(prime));
    scratch.levels[0].inputs.assign(cube, cube + list.shape.inputWords);
    const std::vector<std::int32_t> none;
    fillPiece(both, none, 0, others, scratch.essential, scratch.levels[0], scratch.newlyContained);
    std::int32_t pieces = 0;
    return walkPieces(both, scratch, false, [&](PieceLevel& piece) {
        const std::int64_t pieceWork = static_cast<std::int64_t>(piece.open.size()) + 1;
        tickMeter(meter, pieceWork);
        work += pieceWork;
        if (++pieces > WITNESS_PIECES) {
            return PieceVerdict::endFalse;
        }
        if (piece.contained.empty() && piece.open.empty()) {
            return PieceVerdict::endTrue;
        }
        // A piece inside another cube has no point of the prime's own.
        piece.input = piece.contained.empty() ? mostBoundInput(list, piece, scratch) : -1;
        return PieceVerdict::goOn;
    });
}

// The cubes of one output by the values their inputs allow: bit k of set
// (input, value) tells whether cube k of the list has value at input, so
// that the cubes meeting a cube are the intersection of a set per literal.
struct LiteralIndex {
    std::size_t words = 0; // 64 cubes a word
    std::vector<std::uint64_t> sets;
};

void indexLiterals(const cubes::CubeList& list, const std::vector<std::int32_t>& cubesOf,
                   LiteralIndex& index)
{
    index.words = (cubesOf.size() + 63) / 64;
    index.sets.assign(static_cast<std::size_t>(list.shape.inputs) * 2 * index.words, 0);
    for (std::size_t k = 0; k < cubesOf.size(); ++k) {
        const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(cubesOf[k]));
        for (std::int32_t input = 0; input < list.shape.inputs; ++input) {
            const std::uint64_t code = cubes::inputCode(cube, input);
            const std::size_t set = static_cast<std::size_t>(input) * 2;
            const std::uint64_t bit = std::uint64_t{1} << (k % 64);
            if ((code & cubes::CODE_ZERO) != 0) {
                index.sets[set * index.words + k / 64] |= bit;
            }
            if ((code & cubes::CODE_ONE) != 0) {
                index.sets[(set + 1) * index.words + k / 64] |= bit;
            }
        }
    }
}

// The cubes of cubesOf but the one at position that meet it, ascending.
void othersMeeting(const cubes::CubeList& list, const std::vector<std::int32_t>& cubesOf,
                   const LiteralIndex& index, std::size_t position,
                   std::vector<std::uint64_t>& meeting, std::vector<std::int32_t>& others)
{
    meeting.assign(index.words, ~std::uint64_t{0});
    const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(cubesOf[position]));
    for (std::int32_t input = 0; input < list.shape.inputs; ++input) {
        const std::uint64_t code = cubes::inputCode(cube, input);
        if (code == cubes::CODE_DASH) {
            continue;
        }
        const std::size_t set = static_cast<std::size_t>(input) * 2 + (code == cubes::CODE_ONE);
        const std::uint64_t* allowing = &index.sets[set * index.words];
        for (std::size_t word = 0; word < index.words; ++word) {
            meeting[word] &= allowing[word];
        }
    }
    meeting[position / 64] &= ~(std::uint64_t{1} << (position % 64));
    others.clear();
    for (std::size_t word = 0; word < index.words; ++word) {
        for (std::uint64_t bits = meeting[word]; bits != 0; bits &= bits - 1) {
            const std::size_t k = word * 64 + static_cast<std::size_t>(lowestBitIndex(bits));
            if (k < cubesOf.size()) {
                others.push_back(cubesOf[k]);
            }
        }
    }
}

// Marks the primes found essential by a point of their own, each with its
// row of one column; output by output, each prime until one shows it.
void findEssentials(const SplitCubes& both, WorkMeter& meter, SplitScratch& scratch, RowList& rows)
{
    LiteralIndex index;
    std::vector<std::uint64_t> meeting;
    std::vector<std::int32_t> others;
    std::int64_t work = 0;
    for (const std::vector<std::int32_t>& cubesOf : both.byOutput) {
        indexLiterals(both.list, cubesOf, index);
        tickMeter(meter, static_cast<std::int64_t>(index.sets.size()));
        for (std::size_t position = 0; position < cubesOf.size() && work < WITNESS_WORK;
             ++position) {
            const std::int32_t prime = cubesOf[position];
            if (prime >= both.primeCount || scratch.essential[static_cast<std::size_t>(prime)]) {
                continue;
            }
            othersMeeting(both.list, cubesOf, index, position, meeting, others);
            const auto meetingWork =
                static_cast<std::int64_t>(index.words) * both.list.shape.inputs +
                static_cast<std::int64_t>(others.size());
            tickMeter(meter, meetingWork);
            work += meetingWork;
            if (others.size() <= WITNESS_NEIGHBOURS &&
                hasOwnPoint(both, prime, others, meter, scratch, work)) {
                scratch.essential[static_cast<std::size_t>(prime)] = 1;
                rows.columns.push_back(prime);
                keepIfNew(rows, columnHash(prime));
            }
        }
    }
}

// Drops, in place and in order, every row of more than one column that an
// essential column covers: rows found before that column's own row was.
void dropRowsOfEssentials(const std::vector<std::uint8_t>& essential, RowList& rows)
{
    std::size_t kept = 0;
    std::size_t keptColumns = 0;
    for (std::size_t row = 0; row + 1 < rows.start.size(); ++row) {
        const std::size_t begin = static_cast<std::size_t>(rows.start[row]);
        const std::size_t end = static_cast<std::size_t>(rows.start[row + 1]);
        bool byEssential = false;
        for (std::size_t at = begin; at < end && !byEssential; ++at) {
            byEssential = essential[static_cast<std::size_t>(rows.columns[at])] != 0;
        }
        if (byEssential && end - begin > 1) {
            continue;
        }
        std::copy(rows.columns.begin() + static_cast<std::ptrdiff_t>(begin),
                  rows.columns.begin() + static_cast<std::ptrdiff_t>(end),
                  rows.columns.begin() + static_cast<std::ptrdiff_t>(keptColumns));
        rows.start[kept] = static_cast<std::int64_t>(keptColumns);
        keptColumns += end - begin;
        ++kept;
    }
    rows.start[kept] = static_cast<std::int64_t>(keptColumns);
    rows.start.resize(kept + 1);
    rows.columns.resize(keptColumns);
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
    scratch.essential.assign(primeCount, 0);
    RowList rows;
    findEssentials(both, meter, scratch, rows);
    // The essentials are about half the work, the rows of the ON cubes the rest.
    setPhaseDone(meter, 0.5);
    const std::size_t onCount = cubes::cubeCount(on);
    for (std::size_t index = 0; index < onCount; ++index) {
        setPhaseDone(meter, 0.5 + 0.5 * static_cast<double>(index) / static_cast<double>(onCount));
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
    dropRowsOfEssentials(scratch.essential, rows);
    matrix.rowStart = std::move(rows.start);
    matrix.rowColumns = std::move(rows.columns);
    return MatrixOutcome::built;
}
