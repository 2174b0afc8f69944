// primes(), prime_masks() and report(): the primes of a function as texts
// or masks, and the command's report, each found without the GIL.

#include "arguments.h"
#include "docs.h"
#include "functionClass.h"
#include "pybind11/pybind11.h"
#include "worker.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <pimgen/pimgen.hpp>
#include <string>
#include <vector>

namespace pimgen::python
{

namespace
{

// The options of a call with the named engine.
pimgen::Options engineOptions(const std::string& engineName)
{
    pimgen::Options options;
    options.engine = engineFromName(engineName);
    return options;
}

// The primes of a call's function, in the report's order.
std::vector<pimgen::Prime> findCallPrimes(const FunctionPointer& function,
                                          const std::string& engineName)
{
    const pimgen::Options options = engineOptions(engineName);
    const auto primes = std::make_shared<std::vector<pimgen::Prime>>();
    runCall(callThread(*function), options, [function, primes](const pimgen::Options& call) {
        return pimgen::findPrimes(*function, call, *primes);
    });
    return std::move(*primes);
}

// ------------------------------------------------------------ results out

// Writes the text of prime over n variables into text, which has room for
// n characters: '0' for each position left of the 32 rightmost, then one
// character per bit of the masks, the most significant first.
void fillPrimeText(std::int32_t n, pimgen::Prime prime, Py_UCS1* text)
{
    const std::int32_t width = n < NUMBER_BITS ? n : NUMBER_BITS;
    const std::size_t leading = static_cast<std::size_t>(n - width);
    std::memset(text, '0', leading);
    Py_UCS1* position = text + leading;
    for (std::int32_t bit = width - 1; bit >= 0; --bit) {
        // The index is the bit of ones plus twice the bit of dashes: 0 and
        // 1 where the position holds no dash, 2 (never 3) where it does.
        const std::uint32_t one = (prime.ones >> bit) & 1u;
        const std::uint32_t dash = (prime.dashes >> bit) & 1u;
        *position++ = static_cast<Py_UCS1>("01--"[one | (dash << 1)]);
    }
}

// A new list of the primes' texts, each made in place in its string.
py::list primeTextList(std::int32_t n, const std::vector<pimgen::Prime>& primes)
{
    return newList(primes.size(), [n, &primes](std::size_t index) {
        PyObject* const text = PyUnicode_New(n, 127);
        if (text != nullptr) {
            fillPrimeText(n, primes[index], PyUnicode_1BYTE_DATA(text));
        }
        return text;
    });
}

// A new list of (ones, dashes) tuples.
py::list primeMaskList(const std::vector<pimgen::Prime>& primes)
{
    return newList(primes.size(), [&primes](std::size_t index) {
        return Py_BuildValue("(kk)", static_cast<unsigned long>(primes[index].ones),
                             static_cast<unsigned long>(primes[index].dashes));
    });
}

// ------------------------------------------------------ the module's calls

// primes(): see PRIMES_DOC.
py::list primesCall(py::handle first, py::handle minterms, py::handle dontCares,
                    const std::string& engine)
{
    const FunctionPointer function = callFunction(first, minterms, dontCares);
    return primeTextList(function->variables, findCallPrimes(function, engine));
}

// prime_masks(): see PRIME_MASKS_DOC.
py::list primeMasksCall(py::handle first, py::handle minterms, py::handle dontCares,
                        const std::string& engine)
{
    return primeMaskList(findCallPrimes(callFunction(first, minterms, dontCares), engine));
}

// report(): see REPORT_DOC.
py::str reportCall(py::handle first, py::handle minterms, py::handle dontCares,
                   const std::string& engineName)
{
    const FunctionPointer function = callFunction(first, minterms, dontCares);
    const pimgen::Options options = engineOptions(engineName);
    const auto report = std::make_shared<std::string>();
    runCall(callThread(*function), options, [function, report](const pimgen::Options& call) {
        return pimgen::reportText(*function, call, *report);
    });
    PyObject* const text =
        PyUnicode_DecodeASCII(report->data(), static_cast<Py_ssize_t>(report->size()), "strict");
    if (text == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(text);
}

// The three arguments of a function, or a Function, then the engine.
template <typename Call>
void addCall(py::module_& module, const char* name, Call call, const char* doc)
{
    module.def(name, call, doc, py::arg("variables"), py::arg("minterms") = py::none(),
               py::arg("dontcares") = py::none(), py::arg("engine") = "automatic");
}

} // namespace

void addPrimeCalls(py::module_& module)
{
    const std::vector<std::string> names = engineNames();
    py::tuple engines(names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        engines[index] = py::str(names[index]);
    }
    module.attr("ENGINES") = engines;
    addCall(module, "primes", &primesCall, PRIMES_DOC);
    addCall(module, "prime_masks", &primeMasksCall, PRIME_MASKS_DOC);
    addCall(module, "report", &reportCall, REPORT_DOC);
}

} // namespace pimgen::python
