// The covering matrix of a benchmark PLA file and its primes.

#include "coverMatrix.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{

// The widest input part this loader handles: one 64-bit word of literals.
constexpr std::int32_t MAX_INPUTS = 64;

// An input part: care bit i says input i has a literal, value bit i which.
struct InputCube {
    std::uint64_t care = 0;
    // Bits are set here just where care has them too; forEachPoint relies on that when it adds the
    // free inputs to value.
    std::uint64_t value = 0;
};

// A prime with the outputs it serves. Its index in the primes vector becomes its column number in
// the matrix.
struct OutputCube {
    InputCube inputs;
    std::vector<std::int32_t> outputs; // ascending
};

// The ON and DC cubes split by output, so a cube that lists several outputs is stored once under
// each of them.
struct PlaCubes {
    std::vector<std::vector<InputCube>> on; // per output
    std::vector<std::vector<InputCube>> dc; // per output
};

bool intersect(const InputCube& a, const InputCube& b)
{
    // Two cubes are disjoint exactly when some input has a literal in both with opposite values.
    // With a care 011, value 001 and b care 110, value 010, the values differ in 011, of which
    // both care about 010, so they do not meet.
    return ((a.value ^ b.value) & a.care & b.care) == 0;
}

// Whether a contains b.
bool contains(const InputCube& a, const InputCube& b)
{
    // Every literal of a must also be in b with the same value; a cube without literals therefore
    // contains every cube.
    return (a.care & ~b.care) == 0 && ((a.value ^ b.value) & a.care) == 0;
}

// Character i of text sets bit i, so "1-0" gives care 101 and value 001. Bits are only added, so
// cube has to start empty, and text must hold at least inputs characters.
bool readInputs(const std::string& text, std::int32_t inputs, InputCube& cube)
{
    for (std::int32_t i = 0; i < inputs; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (c == '0' || c == '1') {
            cube.care |= bit;
            cube.value |= c == '1' ? bit : 0;
        } else if (c != '-' && c != '2') {
            return false;
        }
    }
    return true;
}

// The cubes of the PLA's ON- and DC-sets per output; false if the file is
// not one this loader reads.
bool readPla(std::istream& in, BenchMatrix& bench, PlaCubes& cubes)
{
    std::string line;
    std::string pending;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#')); // a comment may follow a cube
        if (!line.empty() && line[0] == '.') {
            // The space in the compared text keeps longer keywords such as .ilb from being taken
            // for .i; other directives are skipped.
            if (line.compare(0, 3, ".i ") == 0) {
                bench.inputs = std::stoi(line.substr(3));
            } else if (line.compare(0, 3, ".o ") == 0) {
                bench.outputs = std::stoi(line.substr(3));
                cubes.on.resize(static_cast<std::size_t>(bench.outputs));
                cubes.dc.resize(static_cast<std::size_t>(bench.outputs));
            }
            continue;
        }
        // Separators are dropped and the rest is gathered in pending, so a cube may be spread over
        // several lines. It is parsed once pending holds one character per input and output.
        for (const char c : line) {
            if (c != ' ' && c != '\t' && c != '|' && c != '\r') {
                pending.push_back(c);
            }
        }
        const auto width = static_cast<std::size_t>(bench.inputs + bench.outputs);
        if (bench.outputs == 0 || pending.size() < width) {
            continue;
        }
        InputCube cube;
        if (pending.size() > width || !readInputs(pending, bench.inputs, cube)) {
            return false;
        }
        for (std::int32_t o = 0; o < bench.outputs; ++o) {
            // Any character other than these leaves the cube out of both sets for output o.
            const char c = pending[static_cast<std::size_t>(bench.inputs + o)];
            if (c == '1') {
                cubes.on[static_cast<std::size_t>(o)].push_back(cube);
            } else if (c == '-' || c == '2') {
                cubes.dc[static_cast<std::size_t>(o)].push_back(cube);
            }
        }
        pending.clear();
    }
    return bench.inputs > 0 && bench.inputs <= MAX_INPUTS && bench.outputs > 0;
}

// Needs the counts that readPla put into bench. An empty text is accepted and gives no primes;
// benchMatrixFrom then reports the first row left without a column.
bool readPrimes(std::istream& in, const BenchMatrix& bench, std::vector<OutputCube>& primes)
{
    std::string inputs;
    std::string outputs;
    while (in >> inputs >> outputs) {
        if (static_cast<std::int32_t>(inputs.size()) != bench.inputs ||
            static_cast<std::int32_t>(outputs.size()) != bench.outputs) {
            return false;
        }
        OutputCube prime;
        readInputs(inputs, bench.inputs, prime.inputs);
        for (std::int32_t o = 0; o < bench.outputs; ++o) {
            if (outputs[static_cast<std::size_t>(o)] == '1') {
                // Pushed in rising order, which the binary search in regionRows depends on.
                prime.outputs.push_back(o);
            }
        }
        primes.push_back(prime);
    }
    return true;
}

std::int32_t literalsOf(const InputCube& cube)
{
    std::int32_t count = 0;
    // Each step clears the lowest set bit, so the loop runs once per literal: 1010 becomes 1000,
    // then 0, giving 2.
    for (std::uint64_t bits = cube.care; bits != 0; bits &= bits - 1) {
        ++count;
    }
    return count;
}

// Calls visit(point) for every point of cube over inputs inputs.
template <typename Visit> void forEachPoint(const InputCube& cube, std::int32_t inputs, Visit visit)
{
    // The shift needs inputs below 64; this path is taken only up to MINTERM_ROWS_MAX_INPUTS.
    const std::uint64_t all = (std::uint64_t{1} << inputs) - 1;
    const std::uint64_t free = all & ~cube.care;
    std::uint64_t sub = 0;
    for (;;) {
        visit(cube.value | sub);
        if (sub == free) {
            return;
        }
        // Steps to the next larger subset of free, as the subtraction carries across the fixed
        // bits. For free 101, sub runs through 000, 001, 100 and 101. The test for the end comes
        // after the visit, so a cube with no free input still yields its one point.
        sub = (sub - free) & free;
    }
}

// Rows of (point, output) pairs: point x of output o is a row if an ON cube
// holds it and no DC cube does.
void mintermRows(const BenchMatrix& bench, const PlaCubes& cubes,
                 const std::vector<OutputCube>& primes,
                 std::vector<std::vector<std::int32_t>>& rows)
{
    const std::size_t points = std::size_t{1} << bench.inputs;
    // Indexed by o * points + x; -1 marks a pair that needs no cover.
    std::vector<std::int32_t> rowOf(points * static_cast<std::size_t>(bench.outputs), -1);
    for (std::int32_t o = 0; o < bench.outputs; ++o) {
        std::vector<std::uint8_t> state(points, 0); // 1 ON, 2 DC
        for (const InputCube& cube : cubes.on[static_cast<std::size_t>(o)]) {
            forEachPoint(cube, bench.inputs,
                         [&](std::uint64_t x) { state[static_cast<std::size_t>(x)] |= 1; });
        }
        // Storing 2 wipes out the ON mark, so a point in both sets fails the test for exactly 1
        // below and gets no row.
        for (const InputCube& cube : cubes.dc[static_cast<std::size_t>(o)]) {
            forEachPoint(cube, bench.inputs,
                         [&](std::uint64_t x) { state[static_cast<std::size_t>(x)] = 2; });
        }
        for (std::size_t x = 0; x < points; ++x) {
            if (state[x] == 1) {
                rowOf[static_cast<std::size_t>(o) * points + x] =
                    static_cast<std::int32_t>(rows.size());
                rows.emplace_back();
            }
        }
    }
    // With primes in the outer loop, each row receives its columns in ascending order and without
    // repeats.
    for (std::size_t p = 0; p < primes.size(); ++p) {
        for (const std::int32_t o : primes[p].outputs) {
            forEachPoint(primes[p].inputs, bench.inputs, [&](std::uint64_t x) {
                const std::int32_t row =
                    rowOf[static_cast<std::size_t>(o) * points + static_cast<std::size_t>(x)];
                if (row >= 0) {
                    rows[static_cast<std::size_t>(row)].push_back(static_cast<std::int32_t>(p));
                }
            });
        }
    }
}

// Splits region until every prime and DC cube left either contains it or
// misses it; a region inside a DC cube needs no cover, any other is a row of
// the primes that contain it.
void splitRegion(const InputCube& region, const std::vector<std::int32_t>& candidates,
                 const std::vector<InputCube>& dcs, const std::vector<OutputCube>& primes,
                 std::set<std::vector<std::int32_t>>& rows)
{
    std::vector<std::int32_t> touching;
    std::vector<std::int32_t> holding;
    std::uint64_t splitBits = 0;
    for (const std::int32_t p : candidates) {
        const InputCube& prime = primes[static_cast<std::size_t>(p)].inputs;
        if (!intersect(prime, region)) {
            continue;
        }
        touching.push_back(p);
        if (contains(prime, region)) {
            holding.push_back(p);
        } else if (splitBits == 0) {
            // Never zero here: the prime meets region, so their shared literals agree, and failing
            // to contain it means the prime has a literal on an input that region leaves free.
            splitBits = prime.care & ~region.care;
        }
    }
    std::vector<InputCube> dcLeft;
    for (const InputCube& dc : dcs) {
        if (!intersect(dc, region)) {
            continue;
        }
        if (contains(dc, region)) {
            // Leaves before any row is inserted, even if no prime holds the region.
            return;
        }
        dcLeft.push_back(dc);
        if (splitBits == 0) {
            splitBits = dc.care & ~region.care;
        }
    }
    if (splitBits == 0) {
        // An empty holding is inserted as well, and benchMatrixFrom turns that row into an error.
        rows.insert(holding);
        return;
    }
    // Isolates the lowest set bit, 0110 giving 0010. Each level fixes one more free input, so the
    // recursion ends.
    const std::uint64_t bit = splitBits & (~splitBits + 1);
    for (const std::uint64_t value : {std::uint64_t{0}, bit}) {
        const InputCube half{region.care | bit, region.value | value};
        // The halves need only the cubes that touch region, since a cube that misses it misses
        // both halves. Filtering keeps the candidates in order, so equal covers give equal
        // vectors.
        splitRegion(half, touching, dcLeft, primes, rows);
    }
}

// Rows with the same primes merge in the set, even across outputs or overlapping ON cubes. This
// leaves the problem unchanged, because one chosen column satisfies all identical rows.
void regionRows(const BenchMatrix& bench, const PlaCubes& cubes,
                const std::vector<OutputCube>& primes, std::vector<std::vector<std::int32_t>>& rows)
{
    std::set<std::vector<std::int32_t>> distinct;
    for (std::int32_t o = 0; o < bench.outputs; ++o) {
        std::vector<std::int32_t> candidates;
        for (std::size_t p = 0; p < primes.size(); ++p) {
            if (std::binary_search(primes[p].outputs.begin(), primes[p].outputs.end(), o)) {
                candidates.push_back(static_cast<std::int32_t>(p));
            }
        }
        for (const InputCube& cube : cubes.on[static_cast<std::size_t>(o)]) {
            splitRegion(cube, candidates, cubes.dc[static_cast<std::size_t>(o)], primes, distinct);
        }
    }
    rows.assign(distinct.begin(), distinct.end());
}

} // namespace

BenchMatrix benchMatrixFrom(std::istream& pla, std::istream& primesText)
{
    BenchMatrix bench;
    PlaCubes cubes;
    std::vector<OutputCube> primes;
    if (!readPla(pla, bench, cubes)) {
        bench.error = "not a PLA file of 1 to 64 inputs this loader reads";
        return bench;
    }
    if (!readPrimes(primesText, bench, primes)) {
        bench.error = "a prime does not fit the PLA's inputs and outputs";
        return bench;
    }
    std::vector<std::vector<std::int32_t>> rows;
    if (bench.inputs <= MINTERM_ROWS_MAX_INPUTS) {
        mintermRows(bench, cubes, primes, rows);
    } else {
        regionRows(bench, cubes, primes, rows);
    }
    CoveringMatrix& matrix = bench.matrix;
    matrix.columns = static_cast<std::int32_t>(primes.size());
    for (const auto& row : rows) {
        if (row.empty()) {
            // Rows before this one are already in the matrix and no costs have been added, so
            // callers must test error before using it.
            bench.error = "an ON point that no prime covers";
            return bench;
        }
        matrix.rowColumns.insert(matrix.rowColumns.end(), row.begin(), row.end());
        // Records where the row just added ends, which is where the next begins: rows {0, 2} and
        // {1} append 2 and 3.
        matrix.rowStart.push_back(static_cast<std::int64_t>(matrix.rowColumns.size()));
    }
    for (const OutputCube& prime : primes) {
        matrix.columnCost.push_back(literalsOf(prime.inputs));
    }
    return bench;
}
