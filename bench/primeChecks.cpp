/*
 * Tests rows of multi-output primes against the function they belong to; a check reports the first
 * fault it meets and a count of what it tested. checkedFunctionFrom comes first and splits the ON
 * u DC cover into one list per output, which the containment tests then read. makeRowIndex sorts
 * the rows by their input cubes, and the searches for an equal or containing row bisect that
 * order. outputPrimesOf derives the primes of single outputs by a route that does not use the
 * rows, and checkPerOutputPrimes and checkClosure hold the rows against them. The scans share one
 * loop, firstFaultyItem, which stops at the first faulty item.
 */
#include "primeChecks.h"

#include "../reference/cubeOracles.h"
#include "../tests/cubes/consensus.h"
#include "plainContainment.h"

#include <algorithm>
#include <cstddef>

namespace
{

using cubes::CubeList;
using cubes::CubeShape;

// ---- the work of a check ----

// What a check keeps from item to item.
struct Worker {
    plainContainment::Scratch scratch;
    std::vector<std::uint64_t> cube; // a row's cube, changed for a test
    std::string fault;               // what is wrong with the faulty item
};

// Calls fault(item, worker) on items 0 to count - 1 in order until one is
// faulty (fault then fills worker.fault and returns true), and returns that
// item with its fault; count for none. The checks run on one thread:
// ti's 836,287 rows take about two and a half minutes.
template <typename Fault>
std::size_t firstFaultyItem(std::size_t count, const Fault& fault, std::string& faultText)
{
    // One worker serves the whole scan and is not reset between items, so a fault function that
    // uses worker.cube has to fill it from its own row first.
    Worker worker;
    for (std::size_t item = 0; item < count; ++item) {
        if (fault(item, worker)) {
            faultText = worker.fault;
            return item;
        }
    }
    // count is one past the last item, so callers read it as "no fault"; faultText is then left as
    // it came in. An empty list ends here at once with 0.
    return count;
}

// An outcome from the least faulty item of a check over rows.
CheckOutcome rowOutcome(std::size_t faulty, std::size_t count, const std::string& faultText,
                        const std::string& counts)
{
    CheckOutcome outcome;
    // The counts are set whether or not a fault was found, while passed, row and fault are written
    // on a fault alone and otherwise keep their defaults.
    outcome.counts = counts;
    if (faulty < count) {
        outcome.passed = false;
        // This is the index of the row in the list, not its line in the source; rows.lines maps
        // one to the other.
        outcome.row = static_cast<std::int32_t>(faulty);
        outcome.fault = faultText;
    }
    return outcome;
}

// ---- rows and cubes ----

const std::uint64_t* rowAt(const PrimeRows& rows, std::size_t row)
{
    return cubes::cubeAt(rows.rows, row);
}

// The count comes from lines rather than from the cube words, so lines must hold exactly one entry
// per cube of rows.rows.
std::size_t rowCount(const PrimeRows& rows)
{
    return rows.lines.size();
}

// Whether the input cube of row lies inside ON u DC of output.
bool insideOutput(const CheckedFunction& function, std::size_t output, const std::uint64_t* cube,
                  Worker& worker)
{
    // The cover's shape sets how many words of cube are read, and these are input words alone. A
    // row that lists many outputs can therefore be passed as it is, and changing its output bits
    // does not alter the answer.
    return plainContainment::cubeInsideCover(function.onAndDontCare[output], cube, worker.scratch);
}

std::int32_t boundInputs(const CubeShape& shape, const std::uint64_t* cube)
{
    std::int32_t count = 0;
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        count += cubes::inputCode(cube, input) != cubes::CODE_DASH ? 1 : 0;
    }
    return count;
}

std::int32_t listedOutputs(const CubeShape& shape, const std::uint64_t* cube)
{
    std::int32_t count = 0;
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        count += cubes::hasOutput(shape, cube, output) ? 1 : 0;
    }
    return count;
}

// Whether freeing input of the row's cube (in worker.cube) leaves ON u DC
// of some output it lists.
bool freeingLeaves(const CheckedFunction& function, const CubeShape& shape, std::int32_t input,
                   Worker& worker)
{
    // The code is kept so that worker.cube is the row again on return; the caller frees the inputs
    // one after another on the same copy. Freeing one input at a time is enough for a prime test,
    // since a cube larger in its inputs contains one with a single input freed.
    const std::uint64_t code = cubes::inputCode(worker.cube.data(), input);
    cubes::setInputCode(worker.cube.data(), input, cubes::CODE_DASH);
    bool leaves = false;
    // Stops at the first listed output that the larger cube leaves, because one is enough. A cube
    // that lists no output has none to leave, so the result is false.
    for (std::int32_t output = 0; output < shape.outputs && !leaves; ++output) {
        leaves =
            cubes::hasOutput(shape, worker.cube.data(), output) &&
            !insideOutput(function, static_cast<std::size_t>(output), worker.cube.data(), worker);
    }
    cubes::setInputCode(worker.cube.data(), input, code);
    return leaves;
}

// ---- the index of the rows by their input cubes ----

// The key of a cube's inputs: input 32k + t at bits 63 - 2t and 62 - 2t
// of word k, so that comparing keys word by word as numbers compares the
// inputs' codes in input order.
void keyOf(const CubeShape& shape, const std::uint64_t* cube, std::uint64_t* key)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        // A cube word has its first input in the lowest pair, so comparing it as a number would
        // weigh the last input most. Shifting the pairs in from the low end reverses them: codes
        // 10 and 11 for inputs 0 and 1 become the key's leading bits 1011.
        std::uint64_t value = 0;
        for (std::int32_t pair = 0; pair < cubes::INPUTS_PER_WORD; ++pair) {
            value = value << 2 | ((cube[word] >> (2 * pair)) & 3u);
        }
        key[word] = value;
    }
}

// Lexicographic order from word 0 on. Equal keys give false both ways, which std::sort requires of
// its comparison and which the search for equal keys uses to detect a match.
bool keyLess(const std::uint64_t* a, const std::uint64_t* b, std::int32_t words)
{
    for (std::int32_t word = 0; word < words; ++word) {
        if (a[word] != b[word]) {
            return a[word] < b[word];
        }
    }
    return false;
}

// Keys are stored by row number and stay there; index.order alone is sorted. A position in the
// order must be turned into a row number before it is passed here.
const std::uint64_t* keyAt(const RowIndex& index, std::size_t row)
{
    return index.keys.data() + row * static_cast<std::size_t>(index.keyWords);
}

// Rows at positions first to last - 1 of the index, in one word range.
struct Span {
    // Positions in index.order, not row numbers, with last one past the end; first equal to last
    // is an empty span.
    std::size_t first;
    std::size_t last;
};

// Of the rows of span, which agree on inputs 0 to input - 1, those whose
// code at input is code.
Span spanWithCode(const PrimeRows& rows, const RowIndex& index, Span span, std::int32_t input,
                  std::uint64_t code)
{
    // Both searches need the codes at input to ascend within the span. They do, because the order
    // is by key and the rows agree on the inputs before this one. With codes 01, 01, 10, 11, 11 at
    // positions 4 to 8, code 10 gives low 6 and high 7, hence Span{6, 7}. A code that does not
    // occur gives low equal to high.
    const auto begin = index.order.begin();
    const auto codeAt = [&](std::uint32_t row) {
        return cubes::inputCode(rowAt(rows, row), input);
    };
    const auto low = std::partition_point(begin + static_cast<std::ptrdiff_t>(span.first),
                                          begin + static_cast<std::ptrdiff_t>(span.last),
                                          [&](std::uint32_t row) { return codeAt(row) < code; });
    const auto high = std::partition_point(low, begin + static_cast<std::ptrdiff_t>(span.last),
                                           [&](std::uint32_t row) { return codeAt(row) == code; });
    return Span{static_cast<std::size_t>(low - begin), static_cast<std::size_t>(high - begin)};
}

// A span of at most this many rows is searched row by row.
constexpr std::size_t ROWS_SEARCHED_DIRECTLY = 16;

// A row of span (rows agreeing on inputs 0 to input - 1, which contain
// cube's there) other than except that contains cube whole, inputs and
// outputs; the row count for none. Walks down the inputs: where cube binds
// an input, a row that contains it has the same code or a -.
std::size_t containingRow(const PrimeRows& rows, const RowIndex& index, const std::uint64_t* cube,
                          std::size_t except, Span span, std::int32_t input)
{
    const CubeShape& shape = rows.rows.shape;
    // Once the inputs are used up, the rows left share one input cube and can differ only in
    // outputs, so they are tried one by one however many there are. Stopping earlier on a short
    // span is sound too, as cubeContains compares the whole cubes and not just the inputs still to
    // come.
    if (span.last - span.first <= ROWS_SEARCHED_DIRECTLY || input == shape.inputs) {
        for (std::size_t at = span.first; at < span.last; ++at) {
            const std::uint32_t other = index.order[at];
            // Passing the row count as except leaves no row out, since row numbers are below it.
            if (other != except && cubes::cubeContains(shape, rowAt(rows, other), cube)) {
                return other;
            }
        }
        return rowCount(rows);
    }
    const std::uint64_t code = cubes::inputCode(cube, input);
    // Splits the search in at most two at an input. For a cube with code 0 there, rows with 0 or -
    // can contain it and rows with 1 cannot, so those are dropped without being looked at.
    for (const std::uint64_t allowed : {code, cubes::CODE_DASH}) {
        const Span part = spanWithCode(rows, index, span, input, allowed);
        if (part.first < part.last) {
            const std::size_t found = containingRow(rows, index, cube, except, part, input + 1);
            // The row count means "none" from the recursive call as well, so the other branch
            // still has to be tried.
            if (found < rowCount(rows)) {
                return found;
            }
        }
        // When the cube itself has - here, both entries of the list are the same code, and a
        // second round would search the same span again.
        if (code == cubes::CODE_DASH) {
            break;
        }
    }
    return rowCount(rows);
}

// Whether some row with the input cube of cube lists output.
bool rowWithInputsLists(const PrimeRows& rows, const RowIndex& index, const std::uint64_t* cube,
                        std::int32_t output)
{
    const CubeShape& shape = rows.rows.shape;
    std::vector<std::uint64_t> key(static_cast<std::size_t>(index.keyWords));
    keyOf(shape, cube, key.data());
    const auto less = [&](std::uint32_t row, const std::uint64_t* target) {
        return keyLess(keyAt(index, row), target, index.keyWords);
    };
    // Finds the first row whose key is not below the target. Rows with equal inputs lie side by
    // side from there on, and the loop ends at the first greater key. More than one may have to be
    // read, because rows can share an input cube and list different outputs.
    auto at = std::lower_bound(index.order.begin(), index.order.end(), key.data(), less);
    for (; at != index.order.end() && !keyLess(key.data(), keyAt(index, *at), index.keyWords);
         ++at) {
        if (cubes::hasOutput(shape, rowAt(rows, *at), output)) {
            return true;
        }
    }
    return false;
}

// ---- the second route to the primes of one output ----

// The input cube of a prime of the dense engine over inputs variables
// (bit b is input inputs - 1 - b), of shape (inputs, 1).
void cubeOfPrime(std::int32_t inputs, pimgen::Prime prime, std::uint64_t* cube)
{
    // Starting from the universe leaves the padding past the last input as -, as the containment
    // code expects.
    const CubeShape shape = cubes::makeCubeShape(inputs, 1);
    cubes::makeInputUniverse(shape, cube);
    for (std::int32_t input = 0; input < inputs; ++input) {
        // Input 0 is the highest of the variable bits. With 3 inputs, ones 100 and dashes 001 in
        // binary, input 0 tests bit 4 and gets 1, input 1 tests bit 2 and gets 0, and input 2
        // tests bit 1 and gets -. The dash is tested first, so a ones bit under a dash has no
        // effect.
        const std::uint32_t bit = std::uint32_t{1} << (inputs - 1 - input);
        const std::uint64_t code =
            (prime.dashes & bit) != 0
                ? cubes::CODE_DASH
                : ((prime.ones & bit) != 0 ? cubes::CODE_ONE : cubes::CODE_ZERO);
        cubes::setInputCode(cube, input, code);
    }
}

// The primes of output by the dense engine from its points; false when the
// output cannot be expanded to points or the engine fails.
bool densePrimes(const PlaRead& read, std::int32_t output, CubeList& primes)
{
    pimgen::Function points;
    PlaError error;
    // The limit on inputs is tested before the expansion, so a function too wide for this route is
    // not expanded to its points.
    if (read.cover.inputs > DENSE_ROUTE_MAX_INPUTS ||
        !functionFromPla(read, output, points, error)) {
        return false;
    }
    pimgen::Options options;
    options.engine = pimgen::Engine::dense;
    std::vector<pimgen::Prime> found;
    if (pimgen::findPrimes(points, options, found) != pimgen::Status::ok) {
        return false;
    }
    // primes is written from here on only, so a false return leaves it untouched for the next
    // route. The shape has to be set before the words are sized and before cubeAt locates a cube
    // by it.
    primes.shape = cubes::makeCubeShape(read.cover.inputs, 1);
    primes.words.resize(found.size() * static_cast<std::size_t>(primes.shape.words));
    for (std::size_t index = 0; index < found.size(); ++index) {
        cubeOfPrime(read.cover.inputs, found[index], cubes::cubeAt(primes, index));
    }
    return true;
}

// The primes of output by the dense engine, else by iterated consensus on
// its cubes within the budget; skipped past it.
PrimeRoute primesOfOutput(const CheckedFunction& function, const PlaRead& read, std::int32_t output,
                          std::int64_t budget, CubeList& primes)
{
    if (densePrimes(read, output, primes)) {
        return PrimeRoute::dense;
    }
    // A new meter is made on each call, so the budget holds for one output and is not shared
    // between them.
    WorkMeter meter = quietWorkMeter();
    meter.stopAtCheck = budget;
    try {
        primes = cubes::primesByConsensus(function.onAndDontCare[static_cast<std::size_t>(output)],
                                          meter);
    } catch (const GenerationCancelled&) {
        // Cancelled work leaves an empty list with a valid shape. Loops over it do nothing, which
        // looks the same as an output without primes; the route is what tells the two apart, and
        // checkClosure relies on it.
        primes = CubeList{cubes::makeCubeShape(function.inputs, 1), {}};
        return PrimeRoute::skipped;
    }
    return PrimeRoute::consensus;
}

std::string outputNamed(const CheckedFunction& function, std::size_t output)
{
    return "output " + function.outputNames[output];
}

} // namespace

// Splits the joint cover into lists of shape (inputs, 1), one per output, so that a containment
// test meets just the cubes of its own output. A cube that lists three outputs is copied into
// three lists. Returns false with a message, before function is touched, when ON and OFF share a
// point. The names are appended, so function should come in empty.
bool checkedFunctionFrom(const PlaRead& read, CheckedFunction& function, std::string& message)
{
    const pimgen::Cover& cover = read.cover;
    bool consistent = true;
    const CubeList onAndDontCare = oracles::onAndDontCareOf(cover, consistent);
    if (!consistent) {
        message = "a point is both ON and OFF";
        return false;
    }
    function.inputs = cover.inputs;
    function.outputs = cover.outputs;
    const CubeShape single = cubes::makeCubeShape(cover.inputs, 1);
    // An output without cubes still gets a list with the right shape; a containment test on it
    // then answers false instead of reading a missing entry.
    function.onAndDontCare.assign(static_cast<std::size_t>(cover.outputs), CubeList{single, {}});
    for (std::size_t index = 0; index < cubes::cubeCount(onAndDontCare); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(onAndDontCare, index);
        // A cube with an empty input pair holds no point and meets no row, so checkCoverage could
        // call it uncovered and report a missing prime that does not exist.
        if (!cubes::inputsNonEmpty(onAndDontCare.shape, cube)) {
            continue;
        }
        for (std::int32_t output = 0; output < cover.outputs; ++output) {
            if (!cubes::hasOutput(onAndDontCare.shape, cube, output)) {
                continue;
            }
            CubeList& list = function.onAndDontCare[static_cast<std::size_t>(output)];
            // The pointer is into the list's own words and is used up before the next append,
            // which may move them.
            std::uint64_t* copy = cubes::appendInputUniverse(list);
            std::copy(cube, cube + single.inputWords, copy);
            cubes::addOutput(single, copy, 0);
        }
    }
    for (std::int32_t output = 0; output < cover.outputs; ++output) {
        function.outputNames.push_back(plaOutputName(cover, output));
    }
    for (std::int32_t input = 0; input < cover.inputs; ++input) {
        function.inputNames.push_back(plaInputName(cover, input));
    }
    return true;
}

// Builds the keys by row number, then sorts the row numbers by them. The index holds no cubes, so
// it must be used with the same rows, unchanged. Rows with equal inputs end up adjacent but in no
// particular order among themselves.
RowIndex makeRowIndex(const PrimeRows& rows)
{
    const CubeShape& shape = rows.rows.shape;
    RowIndex index;
    index.keyWords = shape.inputWords;
    index.keys.resize(rowCount(rows) * static_cast<std::size_t>(index.keyWords));
    for (std::size_t row = 0; row < rowCount(rows); ++row) {
        keyOf(shape, rowAt(rows, row),
              index.keys.data() + row * static_cast<std::size_t>(index.keyWords));
        index.order.push_back(static_cast<std::uint32_t>(row));
    }
    std::sort(index.order.begin(), index.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return keyLess(keyAt(index, a), keyAt(index, b), index.keyWords);
    });
    return index;
}

// Tests soundness: a row must lie inside ON u DC of each output it lists. The pairs are counted in
// a pass of their own, so the count covers the whole list even if the scan stops early.
CheckOutcome checkImplicants(const CheckedFunction& function, const PrimeRows& rows)
{
    const CubeShape& shape = rows.rows.shape;
    std::int64_t pairs = 0;
    for (std::size_t row = 0; row < rowCount(rows); ++row) {
        pairs += listedOutputs(shape, rowAt(rows, row));
    }
    const auto fault = [&](std::size_t row, Worker& worker) {
        const std::uint64_t* cube = rowAt(rows, row);
        // Tested first, because a row without outputs would go through the loop below with nothing
        // to fail on.
        if (!cubes::outputsNonEmpty(shape, cube)) {
            worker.fault = "lists no output";
            return true;
        }
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (cubes::hasOutput(shape, cube, output) &&
                !insideOutput(function, static_cast<std::size_t>(output), cube, worker)) {
                worker.fault = "lists " + outputNamed(function, static_cast<std::size_t>(output)) +
                               " but is not inside its ON u DC";
                return true;
            }
        }
        return false;
    };
    std::string faultText;
    const std::size_t faulty = firstFaultyItem(rowCount(rows), fault, faultText);
    return rowOutcome(faulty, rowCount(rows), faultText,
                      std::to_string(pairs) + " (row, output) pairs inside ON u DC");
}

// A row can grow in two ways, by freeing a bound input or by adding an output, and it is prime
// when neither stays inside ON u DC. With ON u DC equal to 1-, the row 11 fails: freeing its
// second input gives 1-, which is still inside. A row that is no implicant to begin with passes
// the input part, since the larger cube leaves too, so the result means "prime" only together with
// checkImplicants.
CheckOutcome checkPrime(const CheckedFunction& function, const PrimeRows& rows)
{
    const CubeShape& shape = rows.rows.shape;
    std::int64_t freed = 0;
    std::int64_t added = 0;
    for (std::size_t row = 0; row < rowCount(rows); ++row) {
        freed += boundInputs(shape, rowAt(rows, row));
        added += shape.outputs - listedOutputs(shape, rowAt(rows, row));
    }
    const auto fault = [&](std::size_t row, Worker& worker) {
        const std::uint64_t* cube = rowAt(rows, row);
        // freeingLeaves writes to this copy; the row itself stays as it is and is still read
        // through cube.
        worker.cube.assign(cube, cube + shape.words);
        for (std::int32_t input = 0; input < shape.inputs; ++input) {
            if (cubes::inputCode(cube, input) != cubes::CODE_DASH &&
                !freeingLeaves(function, shape, input, worker)) {
                worker.fault = "is not prime: with input " +
                               function.inputNames[static_cast<std::size_t>(input)] +
                               " free it is still inside ON u DC of every output it lists";
                return true;
            }
        }
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (!cubes::hasOutput(shape, cube, output) &&
                insideOutput(function, static_cast<std::size_t>(output), cube, worker)) {
                worker.fault = "is not prime: it is inside ON u DC of " +
                               outputNamed(function, static_cast<std::size_t>(output)) +
                               " too, which it does not list";
                return true;
            }
        }
        return false;
    };
    std::string faultText;
    const std::size_t faulty = firstFaultyItem(rowCount(rows), fault, faultText);
    return rowOutcome(faulty, rowCount(rows), faultText,
                      std::to_string(freed) + " inputs freed and " + std::to_string(added) +
                          " outputs added, each leaving ON u DC");
}

// Searches the index from the full span and input 0 for another row that contains this one in
// inputs and outputs, which spares comparing each pair of rows.
CheckOutcome checkDistinct(const PrimeRows& rows, const RowIndex& index)
{
    const CubeShape& shape = rows.rows.shape;
    const auto fault = [&](std::size_t row, Worker& worker) {
        const std::size_t other =
            containingRow(rows, index, rowAt(rows, row), row, Span{0, rowCount(rows)}, 0);
        if (other == rowCount(rows)) {
            return false;
        }
        // The other row is known to contain this one, so containment the other way round as well
        // means that the two are equal.
        const bool same = cubes::cubeContains(shape, rowAt(rows, row), rowAt(rows, other));
        worker.fault =
            (same ? "is twice: the same row is on line " : "lies inside the row on line ") +
            std::to_string(rows.lines[other]);
        return true;
    };
    std::string faultText;
    const std::size_t faulty = firstFaultyItem(rowCount(rows), fault, faultText);
    return rowOutcome(faulty, rowCount(rows), faultText,
                      std::to_string(rowCount(rows)) + " rows, none twice or inside another");
}

// The converse of checkImplicants: the rows that list an output must together cover its ON u DC.
// Items are (output, cube) pairs and not rows, so the outcome names the output in its text and
// leaves row unset.
CheckOutcome checkCoverage(const CheckedFunction& function, const PrimeRows& rows)
{
    const CubeShape& shape = rows.rows.shape;
    // The rows that list each output, and every (output, cube of its ON u DC).
    std::vector<std::vector<std::uint32_t>> listing(static_cast<std::size_t>(shape.outputs));
    for (std::size_t row = 0; row < rowCount(rows); ++row) {
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (cubes::hasOutput(shape, rowAt(rows, row), output)) {
                listing[static_cast<std::size_t>(output)].push_back(
                    static_cast<std::uint32_t>(row));
            }
        }
    }
    // Flattening the pairs into one list lets firstFaultyItem scan them by a single number; the
    // fault function looks the pair up again.
    std::vector<std::pair<std::size_t, std::size_t>> items;
    for (std::size_t output = 0; output < listing.size(); ++output) {
        for (std::size_t cube = 0; cube < cubes::cubeCount(function.onAndDontCare[output]);
             ++cube) {
            items.emplace_back(output, cube);
        }
    }
    const auto fault = [&](std::size_t item, Worker& worker) {
        const CubeList& own = function.onAndDontCare[items[item].first];
        const std::uint64_t* cube = cubes::cubeAt(own, items[item].second);
        const std::vector<std::uint32_t>& chosen = listing[items[item].first];
        // Most cubes lie inside one row; the others need the whole union.
        for (const std::uint32_t row : chosen) {
            if (plainContainment::inputsContain(shape.inputWords, rowAt(rows, row), cube)) {
                return false;
            }
        }
        // A cube can be covered jointly though no single row holds it: -- lies in neither 0- nor
        // 1-, but splitting on the first input frees it in one row per half, and both halves are
        // covered.
        if (plainContainment::cubeInsideChosen(rows.rows, chosen, cube, worker.scratch)) {
            return false;
        }
        worker.fault = outputNamed(function, items[item].first) + ": its ON u DC cube " +
                       oracles::inputTextOf(own.shape, cube) +
                       " is not inside the rows that list it (a prime is missing)";
        return true;
    };
    std::string faultText;
    const std::size_t faulty = firstFaultyItem(items.size(), fault, faultText);
    CheckOutcome outcome;
    outcome.counts = std::to_string(items.size()) + " ON u DC cubes of " +
                     std::to_string(shape.outputs) + " outputs inside their outputs' rows";
    outcome.passed = faulty == items.size();
    outcome.fault = faultText;
    return outcome;
}

// Keeps primes and routes parallel, one entry per output in output order. The reference to the new
// list stays valid during the call, as own.primes does not grow until the next round.
OutputPrimes outputPrimesOf(const CheckedFunction& function, const PlaRead& read,
                            std::int64_t budget)
{
    OutputPrimes own;
    for (std::int32_t output = 0; output < function.outputs; ++output) {
        own.primes.emplace_back();
        own.routes.push_back(primesOfOutput(function, read, output, budget, own.primes.back()));
    }
    return own;
}

// A prime of one output, listed with the outputs whose ON u DC holds it, is a prime of the whole
// function too, since freeing an input leaves that one output. So it must appear as the exact
// input cube of some row that lists the output, and an equal-key lookup is enough. Skipped outputs
// have empty lists and pass untested, which the counts disclose.
CheckOutcome checkPerOutputPrimes(const CheckedFunction& function, const OutputPrimes& own,
                                  const PrimeRows& rows, const RowIndex& index)
{
    const auto outputs = static_cast<std::size_t>(function.outputs);
    const auto fault = [&](std::size_t output, Worker& worker) {
        const CubeList& primes = own.primes[output];
        for (std::size_t prime = 0; prime < cubes::cubeCount(primes); ++prime) {
            const std::uint64_t* cube = cubes::cubeAt(primes, prime);
            if (!rowWithInputsLists(rows, index, cube, static_cast<std::int32_t>(output))) {
                worker.fault = outputNamed(function, output) + ": its prime " +
                               oracles::inputTextOf(primes.shape, cube) +
                               " is the input cube of no row that lists it";
                return true;
            }
        }
        return false;
    };
    std::string faultText;
    const std::size_t faulty = firstFaultyItem(outputs, fault, faultText);
    std::size_t primes = 0;
    // The text below reads slots 0, 1 and 2 as dense, consensus and skipped, so the values of
    // PrimeRoute must keep that order.
    std::int32_t byRoute[3] = {0, 0, 0};
    for (std::size_t output = 0; output < outputs; ++output) {
        primes += cubes::cubeCount(own.primes[output]);
        ++byRoute[static_cast<std::size_t>(own.routes[output])];
    }
    CheckOutcome outcome;
    outcome.counts = std::to_string(primes) + " primes of single outputs (" +
                     std::to_string(byRoute[0]) + " outputs by the dense engine, " +
                     std::to_string(byRoute[1]) + " by consensus, " + std::to_string(byRoute[2]) +
                     " skipped past the budget), each a row's input cube";
    outcome.passed = faulty == outputs;
    outcome.fault = faultText;
    return outcome;
}

// Shows that no prime is missing, given that checkPerOutputPrimes passed. An implicant of one
// output lies in a prime of it, hence in a row. Adding a further output narrows that row to its
// meet with a prime of the new output, and this check finds a row around the meet. Repeating the
// step puts an implicant of any set of outputs inside some row.
CheckOutcome checkClosure(const CheckedFunction& function, const OutputPrimes& own,
                          const PrimeRows& rows, const RowIndex& index)
{
    const CubeShape& shape = rows.rows.shape;
    CheckOutcome outcome;
    // The empty list of a skipped output would meet nothing and pass without proof, so one skipped
    // output is enough to hold the whole check back.
    const auto skipped = std::count(own.routes.begin(), own.routes.end(), PrimeRoute::skipped);
    if (skipped > 0) {
        outcome.ran = false;
        outcome.counts = "not run: the primes of " + std::to_string(skipped) +
                         " outputs were skipped, so the list is not shown to be whole";
        return outcome;
    }
    std::int64_t meets = 0;
    const auto fault = [&](std::size_t row, Worker& worker) {
        const std::uint64_t* cube = rowAt(rows, row);
        worker.cube.assign(cube, cube + shape.words);
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            // For an output the row already lists, the meet would lie inside the row itself and
            // prove nothing.
            if (cubes::hasOutput(shape, cube, output)) {
                continue;
            }
            const CubeList& primes = own.primes[static_cast<std::size_t>(output)];
            for (std::size_t prime = 0; prime < cubes::cubeCount(primes); ++prime) {
                const std::uint64_t* other = cubes::cubeAt(primes, prime);
                if (!plainContainment::inputsMeet(shape.inputWords, cube, other)) {
                    continue;
                }
                ++meets;
                for (std::int32_t word = 0; word < shape.inputWords; ++word) {
                    // The AND of two codes is their common part: 1- and -0 are the pairs 10 11 and
                    // 11 01, which give 10 01, the cube 10. inputsMeet has ruled out an empty pair
                    // before this.
                    worker.cube[static_cast<std::size_t>(word)] = cube[word] & other[word];
                }
                // The meet now lists the row's outputs and this one, and it is an implicant of
                // them all if the row is one of its own.
                cubes::addOutput(shape, worker.cube.data(), output);
                const std::size_t found = containingRow(rows, index, worker.cube.data(),
                                                        rowCount(rows), Span{0, rowCount(rows)}, 0);
                if (found == rowCount(rows)) {
                    worker.fault = "and the prime " + oracles::inputTextOf(primes.shape, other) +
                                   " of " +
                                   outputNamed(function, static_cast<std::size_t>(output)) +
                                   " meet in " + oracles::cubeText(shape, worker.cube.data()) +
                                   ", an implicant inside no row (a prime is missing)";
                    return true;
                }
                // Takes the added output off again. Left in, it would be demanded of the rows when
                // later outputs are tested, and a missing prime could be reported wrongly.
                worker.cube.assign(cube, cube + shape.words);
            }
        }
        return false;
    };
    std::string faultText;
    const std::size_t faulty = firstFaultyItem(rowCount(rows), fault, faultText);
    // meets is filled during the scan, so the text has to be built after it; on a fault it counts
    // the meets up to and including the faulty one.
    return rowOutcome(faulty, rowCount(rows), faultText,
                      std::to_string(meets) +
                          " meets of a row and a prime of an output it does not list, each "
                          "inside a row");
}
