// minimum_cover() and classify_primes(): a minimum cover of a function or a
// PLA's text, and the role of each prime, each found without the GIL on a
// worker that Ctrl-C cancels.

#include "docs.h"
#include "functionClass.h"
#include "pybind11/pybind11.h"
#include "worker.h"

#include <memory>
#include <pimgen/cover.hpp>
#include <string>
#include <vector>

namespace pimgen::python
{

namespace
{

// A function or a PLA's cover (a Cover of read_pla() or a PLA's text),
// whichever the call was given.
struct CoverInput {
    // Doubles as the tag of the two cases: coverInput() sets it for a function, and cubeText(),
    // threadOf() and both calls test it to choose between function and pla.
    FunctionPointer function; // null for a PLA
    pimgen::Cover pla;        // read from the text when function is null
};

// Sorts the first argument by type: a Cover, then a str as PLA text, and whatever is left goes to
// callFunction(). It handles Python objects, so both calls run it before runCall().
CoverInput coverInput(py::handle first, py::handle minterms, py::handle dontCares)
{
    CoverInput input;
    if (py::isinstance<pimgen::Cover>(first)) {
        // None means not given. An empty tuple counts as given, so minimum_cover(cover, ()) is a
        // TypeError too.
        if (!minterms.is_none() || !dontCares.is_none()) {
            throw py::type_error("a Cover takes no minterms or don't-cares");
        }
        // Copies the cover, so the search reads its own data and not the Python object's.
        input.pla = first.cast<const pimgen::Cover&>();
        return input;
    }
    if (!py::isinstance<py::str>(first)) {
        input.function = callFunction(first, minterms, dontCares);
        return input;
    }
    if (!minterms.is_none() || !dontCares.is_none()) {
        throw py::type_error("a PLA's text takes no minterms or don't-cares");
    }
    const std::string text = first.cast<std::string>();
    pimgen::PlaDiagnostics diagnostics;
    if (pimgen::readPlaText(text.data(), text.size(), input.pla, diagnostics) !=
        pimgen::Status::ok) {
        throw py::value_error("line " + std::to_string(diagnostics.error.line) + ": " +
                              diagnostics.error.text);
    }
    return input;
}

// The cover options of a call: its cancel flag, its progress, and the budget.
pimgen::CoverOptions coverOptions(const pimgen::Options& call, double budget)
{
    // Options not set here keep the defaults of CoverOptions.
    pimgen::CoverOptions options;
    options.budgetSeconds = budget;
    options.cancel = call.cancel;
    options.progress = call.progress;
    return options;
}

// "INPUTS OUTPUTS" for a PLA, the inputs alone for a function of one output.
py::str cubeText(const CoverInput& input, const pimgen::Cube& cube)
{
    // With inputs "1-0" and outputs "10", a PLA's cube reads "1-0 10" and a function's just "1-0".
    return py::str(input.function != nullptr ? cube.inputs : cube.inputs + " " + cube.outputs);
}

// Takes pointers so that classifyPrimesCall() can pick cubes by role without copying them; the
// vectors they point into must stay unchanged until this returns.
py::list cubeTexts(const CoverInput& input, const std::vector<const pimgen::Cube*>& cubes)
{
    py::list texts;
    for (const pimgen::Cube* cube : cubes) {
        texts.append(cubeText(input, *cube));
    }
    return texts;
}

// A PLA goes to the worker whatever its size; for a function, callThread() decides.
CallThread threadOf(const CoverInput& input)
{
    return input.function != nullptr ? callThread(*input.function) : CallThread::worker;
}

// minimum_cover(): see MINIMUM_COVER_DOC.
py::dict minimumCoverCall(py::handle first, py::handle minterms, py::handle dontCares,
                          double budget)
{
    // Written as a negated >= so that NaN is refused as well: each comparison with NaN is false,
    // and budget < 0.0 would let it through.
    if (!(budget >= 0.0)) {
        throw py::value_error("budget is seconds, 0 or more");
    }
    // Input and result are shared with the callback below, whose copies of the pointers keep both
    // alive for as long as it exists.
    const auto input = std::make_shared<const CoverInput>(coverInput(first, minterms, dontCares));
    const auto cover = std::make_shared<pimgen::MinimumCover>();
    // The callback must not touch Python objects, as it can run without the GIL; the dict is built
    // only after runCall() returns.
    runCall(threadOf(*input), pimgen::Options{},
            [input, cover, budget](const pimgen::Options& call) {
                const pimgen::CoverOptions options = coverOptions(call, budget);
                return input->function != nullptr
                           ? pimgen::findMinimumCover(*input->function, options, *cover)
                           : pimgen::findMinimumCover(input->pla, options, *cover);
            });
    std::vector<const pimgen::Cube*> cubes;
    for (const pimgen::Cube& cube : cover->cubes) {
        cubes.push_back(&cube);
    }
    py::dict result;
    result["cubes"] = cubeTexts(*input, cubes);
    // Any status other than optimal gives False, and lower_bound then tells how far the cover may
    // be from a minimum.
    result["optimal"] = cover->status == pimgen::CoverStatus::optimal;
    result["lower_bound"] = cover->lowerBound;
    result["input_literals"] = cover->cost.inputLiterals;
    result["output_ones"] = cover->cost.outputOnes;
    result["primes"] = cover->primes;
    return result;
}

// classify_primes(): see CLASSIFY_PRIMES_DOC.
py::dict classifyPrimesCall(py::handle first, py::handle minterms, py::handle dontCares)
{
    const auto input = std::make_shared<const CoverInput>(coverInput(first, minterms, dontCares));
    const auto primes = std::make_shared<std::vector<pimgen::ClassifiedPrime>>();
    runCall(threadOf(*input), pimgen::Options{}, [input, primes](const pimgen::Options& call) {
        // A budget of 0.0 sets no time limit; classify_primes() offers no budget argument.
        const pimgen::CoverOptions options = coverOptions(call, 0.0);
        return input->function != nullptr
                   ? pimgen::classifyPrimes(*input->function, options, *primes)
                   : pimgen::classifyPrimes(input->pla, options, *primes);
    });
    // Ties each role to its key in the result. A role without a row here would be left out of the
    // dict without an error.
    const struct {
        pimgen::PrimeRole role;
        const char* key;
    } roles[] = {{pimgen::PrimeRole::essential, "essential"},
                 {pimgen::PrimeRole::totallyRedundant, "totally_redundant"},
                 {pimgen::PrimeRole::partiallyRedundant, "partially_redundant"}};
    py::dict result;
    // One pass over the primes per role keeps their order within each list, and a role without
    // primes still gets its key, with an empty list.
    for (const auto& entry : roles) {
        std::vector<const pimgen::Cube*> cubes;
        for (const pimgen::ClassifiedPrime& prime : *primes) {
            if (prime.role == entry.role) {
                cubes.push_back(&prime.prime);
            }
        }
        result[entry.key] = cubeTexts(*input, cubes);
    }
    return result;
}

} // namespace

void addCoverCalls(py::module_& module)
{
    // The defaults must be None: coverInput() would take an empty tuple as given and refuse each
    // call with a Cover or a text. The first parameter is named variables although it also accepts
    // those and a Function.
    module.def("minimum_cover", &minimumCoverCall, MINIMUM_COVER_DOC, py::arg("variables"),
               py::arg("minterms") = py::none(), py::arg("dontcares") = py::none(), py::kw_only(),
               py::arg("budget") = 0.0);
    module.def("classify_primes", &classifyPrimesCall, CLASSIFY_PRIMES_DOC, py::arg("variables"),
               py::arg("minterms") = py::none(), py::arg("dontcares") = py::none());
}

} // namespace pimgen::python
