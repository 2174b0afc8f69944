// The minimum cover calls: a function and its primes become a covering
// matrix, the solver chooses columns, and the chosen primes are checked
// against the function before the caller sees them.

#include "../cover/coverProblem.h"
#include "../cubes/coverOps.h"
#include "coverFunction.h"
#include "guarded.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace pimgen
{
namespace
{

// Budgets above this are no limit: the deadline stays far from overflow.
constexpr double MAX_BUDGET_SECONDS = 1e9;

// The shares of the progress: the primes, the covering matrix, the search
// and the check of the answer, in this order; 1 comes at the very end.
constexpr double PRIMES_SHARE = 0.4;
constexpr double MATRIX_SHARE = 0.2;
constexpr double SEARCH_SHARE = 0.3;
// Taken as the rest, about 0.1, so that the four shares still add up to 1 when one of the others
// changes.
constexpr double CHECK_SHARE = 1.0 - PRIMES_SHARE - MATRIX_SHARE - SEARCH_SHARE;

// The code of input i of minterm number over n inputs: input 0 is the most
// significant of the number's low min(n, 32) bits; inputs further left are 0.
std::uint64_t mintermCode(std::int32_t n, std::int32_t number, std::int32_t input)
{
    // Over 4 inputs the number 6 is 0110: input 0 reads bit 3 and gives 0, input 1 reads bit 2 and
    // gives 1.
    const std::int32_t bit = n - 1 - input;
    // Shifting a 32-bit value by 32 or more is undefined, so these inputs are answered before the
    // shift. With 40 inputs they are inputs 0 to 7, bits 39 to 32.
    if (bit >= 32) {
        return cubes::CODE_ZERO;
    }
    // The unsigned type makes the shift bring in zeros and lets bit 31 be read like any other bit.
    const auto bits = static_cast<std::uint32_t>(number);
    return ((bits >> bit) & 1u) != 0 ? cubes::CODE_ONE : cubes::CODE_ZERO;
}

// Turns each number into one cube with every input fixed. Equal numbers give equal cubes; nothing
// is merged here.
void appendMinterms(const std::vector<std::int32_t>& numbers, cubes::CubeList& list)
{
    for (const std::int32_t number : numbers) {
        // The pointer leads into the list's storage, which may move when the list grows, so it is
        // used only until the next append.
        std::uint64_t* cube = cubes::appendInputUniverse(list);
        for (std::int32_t input = 0; input < list.shape.inputs; ++input) {
            cubes::setInputCode(cube, input, mintermCode(list.shape.inputs, number, input));
        }
        // Output 0 is the only one in the shape that problemFromFunction makes.
        cubes::addOutput(list.shape, cube, 0);
    }
}

// The prime as a cube of shape (one output): bit b of its masks is input
// n - 1 - b; inputs left of the 32 rightmost are 0.
void appendPrime(Prime prime, cubes::CubeList& list)
{
    const std::int32_t n = list.shape.inputs;
    std::uint64_t* cube = cubes::appendInputUniverse(list);
    for (std::int32_t input = 0; input < n; ++input) {
        const std::int32_t bit = n - 1 - input;
        std::uint64_t code = cubes::CODE_ZERO;
        // The dash is tested first, so it wins over a one at the same bit. Over 3 inputs, ones 100
        // and dashes 001 in binary give 1, 0 and a dash. The test of bit comes before each shift
        // to keep the shift below 32.
        if (bit < 32 && ((prime.dashes >> bit) & 1u) != 0) {
            code = cubes::CODE_DASH;
        } else if (bit < 32 && ((prime.ones >> bit) & 1u) != 0) {
            code = cubes::CODE_ONE;
        }
        cubes::setInputCode(cube, input, code);
    }
    cubes::addOutput(list.shape, cube, 0);
}

// Fills the ON and don't care lists but gives primes only its shape; primesOfFunction appends to
// it later and takes the number of inputs from that shape.
Status problemFromFunction(const Function& function, CoverProblem& problem)
{
    // The count is checked before any shape is made from it.
    if (function.variables < 0 || function.variables > COVER_MAX_INPUTS) {
        return Status::variableCountOutOfRange;
    }
    const cubes::CubeShape shape = cubes::makeCubeShape(function.variables, 1);
    problem.on.shape = shape;
    problem.dontCare.shape = shape;
    problem.primes.shape = shape;
    appendMinterms(function.minterms, problem.on);
    appendMinterms(function.dontCares, problem.dontCare);
    return Status::ok;
}

// Hands on a fraction of the prime call as the running phase's part done;
// the prime call's own end (1) is only the end of that phase.
void reportPhaseDone(WorkMeter& meter, double done)
{
    setPhaseDone(meter, done);
    // Places the phase's part on the scale of the whole call: from a phaseStart of 0 with a
    // phaseWidth of 0.4, a phaseDone of 0.5 gives 0.2.
    const double fraction = meter.phaseStart + meter.phaseWidth * meter.phaseDone;
    // Only a rise is passed on, so the caller's fraction does not go back, and values above the
    // cap are held back while work is still running.
    if (meter.progress == nullptr || done >= 1.0 || fraction <= meter.reported ||
        fraction > RUNNING_FRACTION_CAP) {
        return;
    }
    // Recorded before the callback runs, so that the next report is compared with this one.
    meter.reported = fraction;
    meter.lastReport = std::chrono::steady_clock::now();
    (*meter.progress)(fraction);
}

// The primes of a single-output function, as the prime calls find them.
Status primesOfFunction(const Function& function, const CoverOptions& options, WorkMeter& meter,
                        CoverProblem& problem)
{
    // Only the cancel flag and the progress are handed on; the engine stays at its default.
    Options primeOptions;
    primeOptions.cancel = options.cancel;
    if (meter.progress != nullptr) {
        // meter is captured by reference, which holds because primeOptions does not outlive this
        // function.
        primeOptions.progress = [&meter](double done) { reportPhaseDone(meter, done); };
    }
    std::vector<Prime> primes;
    const Status status = findPrimes(function, primeOptions, primes);
    if (status != Status::ok) {
        return status;
    }
    // A limit of 0 means none. The count is compared after all primes have been found, so the
    // limit does not shorten findPrimes itself: with a limit of 100, 100 primes pass and 101 do
    // not.
    if (options.maxPrimes != 0 && static_cast<std::int64_t>(primes.size()) > options.maxPrimes) {
        return Status::limitReached;
    }
    for (const Prime prime : primes) {
        appendPrime(prime, problem.primes);
    }
    WorkMeter quiet = quietWorkMeter();
    // Must be done before the matrix is built: its columns are positions in this list, and
    // chosenCubes and classifyProblem look primes up by column. The separate meter keeps the sort
    // out of the phase's progress.
    cubes::sortByText(problem.primes, quiet);
    return Status::ok;
}

// The chosen columns of primes as a list of their own.
cubes::CubeList chosenCubes(const cubes::CubeList& primes, const std::vector<std::int32_t>& chosen)
{
    cubes::CubeList list;
    list.shape = primes.shape;
    for (const std::int32_t column : chosen) {
        // A column number of the matrix is also the prime's index in primes.
        const std::uint64_t* cube = cubes::cubeAt(primes, static_cast<std::size_t>(column));
        list.words.insert(list.words.end(), cube, cube + primes.shape.words);
    }
    return list;
}

// Adds to the cubes and the literal and output counts already in cover, so cover must come in
// empty; minimumCoverOf resets it first.
void fillCover(const cubes::CubeList& chosen, MinimumCover& cover)
{
    const cubes::CubeShape& shape = chosen.shape;
    const std::size_t count = cubes::cubeCount(chosen);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubes::cubeAt(chosen, index);
        cover.cubes.push_back(textCubeOf(shape, cube));
        cover.cost.inputLiterals += inputLiterals(shape, cube);
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            // For a single-output function each cube adds exactly 1 here, so outputOnes equals the
            // number of cubes.
            cover.cost.outputOnes += cubes::hasOutput(shape, cube, output) ? 1 : 0;
        }
    }
    cover.cost.cubes = static_cast<std::int64_t>(count);
}

CoveringLimits limitsOf(const CoverOptions& options)
{
    CoveringLimits limits;
    // A budget of 0, one of 1e9 seconds or more, and NaN, which fails every comparison, all leave
    // the limits at their defaults, with no deadline set.
    if (options.budgetSeconds > 0.0 && options.budgetSeconds < MAX_BUDGET_SECONDS) {
        limits.budgetStart = std::chrono::steady_clock::now();
        // The budget is in seconds as a double; the cast brings it to the clock's own ticks, so
        // that it can be added to a time point.
        limits.deadline =
            limits.budgetStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(options.budgetSeconds));
        limits.budgetEnd = limits.deadline;
    }
    return limits;
}

// The matrix of problem; internalError when its primes miss an ON pair.
Status matrixOf(const CoverProblem& problem, WorkMeter& meter, CoveringMatrix& matrix)
{
    startPhase(meter, MATRIX_SHARE);
    const MatrixOutcome outcome =
        coverMatrixFrom(problem.on, problem.dontCare, problem.primes, meter, matrix);
    return outcome == MatrixOutcome::built ? Status::ok : Status::internalError;
}

Status solveProblem(const CoverProblem& problem, const CoverOptions& options, WorkMeter& meter,
                    MinimumCover& cover)
{
    CoveringMatrix matrix;
    const Status status = matrixOf(problem, meter, matrix);
    if (status != Status::ok) {
        return status;
    }
    // The budget is the search's: it starts once the matrix stands.
    startPhase(meter, SEARCH_SHARE);
    const CoveringResult result = solveCovering(matrix, limitsOf(options), meter);
    // Leaves before result.chosen is read, so a cancelled search never becomes a cover.
    if (result.status == CoveringStatus::cancelled) {
        return Status::cancelled;
    }
    const cubes::CubeList chosen = chosenCubes(problem.primes, result.chosen);
    startPhase(meter, CHECK_SHARE);
    std::string fault;
    // Tests the chosen cubes against the ON and don't care lists themselves, not against the
    // matrix, so that an error in matrix or search ends as internalError. The text in fault is not
    // passed on.
    if (!coverIsCorrect(problem.on, problem.dontCare, chosen, meter, fault)) {
        return Status::internalError;
    }
    fillCover(chosen, cover);
    // Cancelled has already returned, so whatever is not optimal counts as bounded.
    cover.status =
        result.status == CoveringStatus::optimal ? CoverStatus::optimal : CoverStatus::bounded;
    // Needs the cost from fillCover. An optimal cover of 5 cubes has the lower bound 5; a bounded
    // one takes the bound the search reached, for instance 4.
    cover.lowerBound =
        result.status == CoveringStatus::optimal ? cover.cost.cubes : result.lowerBound;
    cover.primes = static_cast<std::int64_t>(cubes::cubeCount(problem.primes));
    return Status::ok;
}

Status classifyProblem(const CoverProblem& problem, WorkMeter& meter,
                       std::vector<ClassifiedPrime>& primes)
{
    CoveringMatrix matrix;
    const Status status = matrixOf(problem, meter, matrix);
    if (status != Status::ok) {
        return status;
    }
    // One class per column, in the order of problem.primes, so the same index fetches the cube.
    const std::vector<PrimeClass> classes = primeClassesOf(matrix);
    for (std::size_t column = 0; column < classes.size(); ++column) {
        ClassifiedPrime entry;
        entry.prime = textCubeOf(problem.primes.shape, cubes::cubeAt(problem.primes, column));
        // Converts by number, which holds only while the two enumerations agree; the assertion
        // below checks that.
        entry.role = static_cast<PrimeRole>(static_cast<std::int32_t>(classes[column]));
        primes.push_back(std::move(entry));
    }
    return Status::ok;
}

static_assert(static_cast<int>(PrimeClass::essential) == static_cast<int>(PrimeRole::essential) &&
                  static_cast<int>(PrimeClass::totallyRedundant) ==
                      static_cast<int>(PrimeRole::totallyRedundant) &&
                  static_cast<int>(PrimeClass::partiallyRedundant) ==
                      static_cast<int>(PrimeRole::partiallyRedundant),
              "the public roles mirror the cover layer's classes");

// The problem of a function or a cover: the function first, then its primes.
Status problemOf(const Function& function, const CoverOptions& options, WorkMeter& meter,
                 CoverProblem& problem)
{
    startPhase(meter, PRIMES_SHARE);
    const Status status = problemFromFunction(function, problem);
    // The primes are sought only once the function has passed its range check; otherwise its
    // status goes back unchanged.
    return status == Status::ok ? primesOfFunction(function, options, meter, problem) : status;
}

Status problemOf(const Cover& function, const CoverOptions& options, WorkMeter& meter,
                 CoverProblem& problem)
{
    startPhase(meter, PRIMES_SHARE);
    // For a Cover, one call fills the whole problem, so the limit on primes is handed down rather
    // than compared here.
    return coverProblemFrom(function, options.maxPrimes, meter, problem);
}

// Reports 1 once the call's answer is complete, for a call that took longer
// than the least time between reports.
void reportEnd(const WorkMeter& meter)
{
    if (meter.progress != nullptr &&
        std::chrono::steady_clock::now() - meter.started >= PROGRESS_INTERVAL) {
        (*meter.progress)(1.0);
    }
}

// Shared by both kinds of function; the overloads of problemOf make the difference. Whatever goes
// wrong, cover comes back empty, with only its status telling of a cancel.
template <typename Given>
Status minimumCoverOf(const Given& function, const CoverOptions& options, MinimumCover& cover)
{
    cover = MinimumCover{};
    // A flag that is already set ends the call before any work begins.
    if (options.cancel != nullptr && options.cancel->load()) {
        cover.status = CoverStatus::cancelled;
        return Status::cancelled;
    }
    const Status status = guarded([&]() {
        // The meter is given the address of options.progress, so options must stay in place for
        // the whole call.
        WorkMeter meter = makeWorkMeter(options.cancel, &options.progress);
        CoverProblem problem;
        Status done = problemOf(function, options, meter, problem);
        // The first status that is not ok is kept, and the later step is skipped.
        done = done == Status::ok ? solveProblem(problem, options, meter, cover) : done;
        if (done == Status::ok) {
            reportEnd(meter);
        }
        return done;
    });
    // A throw or failure may come when cover is partly filled, so it is reset as a whole.
    if (status != Status::ok) {
        cover = MinimumCover{};
        cover.status = status == Status::cancelled ? CoverStatus::cancelled : cover.status;
    }
    return status;
}

template <typename Given>
Status classesOf(const Given& function, const CoverOptions& options,
                 std::vector<ClassifiedPrime>& primes)
{
    primes.clear();
    if (options.cancel != nullptr && options.cancel->load()) {
        return Status::cancelled;
    }
    const Status status = guarded([&]() {
        WorkMeter meter = makeWorkMeter(options.cancel, &options.progress);
        CoverProblem problem;
        Status done = problemOf(function, options, meter, problem);
        done = done == Status::ok ? classifyProblem(problem, meter, primes) : done;
        if (done == Status::ok) {
            reportEnd(meter);
        }
        return done;
    });
    // primes may hold some entries when a throw ends the loop in classifyProblem; the caller gets
    // all of them or none.
    if (status != Status::ok) {
        primes.clear();
    }
    return status;
}

} // namespace

Status findMinimumCover(const Function& function, const CoverOptions& options, MinimumCover& cover)
{
    return minimumCoverOf(function, options, cover);
}

Status findMinimumCover(const Cover& function, const CoverOptions& options, MinimumCover& cover)
{
    return minimumCoverOf(function, options, cover);
}

// Nothing is searched for here, so options.budgetSeconds is not used.
Status classifyPrimes(const Function& function, const CoverOptions& options,
                      std::vector<ClassifiedPrime>& primes)
{
    return classesOf(function, options, primes);
}

Status classifyPrimes(const Cover& function, const CoverOptions& options,
                      std::vector<ClassifiedPrime>& primes)
{
    return classesOf(function, options, primes);
}

} // namespace pimgen

// Writes input 0 as the leftmost character and output 0 as the first output character. A cube with
// inputs 1, 0 and a dash and its one output set becomes "10-" and "1".
pimgen::Cube textCubeOf(const cubes::CubeShape& shape, const std::uint64_t* cube)
{
    pimgen::Cube text;
    text.inputs.resize(static_cast<std::size_t>(shape.inputs));
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        const std::uint64_t code = cubes::inputCode(cube, input);
        // Every code other than dash and one is written as 0, so the text is right only for cubes
        // whose inputs each hold one of the three codes.
        text.inputs[static_cast<std::size_t>(input)] =
            code == cubes::CODE_DASH ? '-' : (code == cubes::CODE_ONE ? '1' : '0');
    }
    text.outputs.resize(static_cast<std::size_t>(shape.outputs));
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        text.outputs[static_cast<std::size_t>(output)] =
            cubes::hasOutput(shape, cube, output) ? '1' : '0';
    }
    return text;
}
