// The C++ API: the library's calls on top of the reader, generation and the
// report. Every failure inside, running out of memory and cancellation
// included, comes out here as a Status; everything a call built is held in
// vectors and strings, so nothing is left behind.

#include "../include/pimgen/pimgen.hpp"
#include "../primes/primes.h"
#include "../reader/reader.h"
#include "../report/messages.h"
#include "../report/output.h"
#include "../report/report.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace pimgen
{
namespace
{

bool variablesInRange(std::int32_t n)
{
    return n >= 0 && n <= MAX_VARIABLES;
}

bool engineOf(Engine engine, PrimeEngine& inner)
{
    for (const PrimeEngineName& entry : PRIME_ENGINES) {
        if (static_cast<std::int32_t>(entry.engine) == static_cast<std::int32_t>(engine)) {
            inner = entry.engine;
            return true;
        }
    }
    return false;
}

// Runs work, turning what it throws into a Status.
template <typename Work> Status guarded(Work work)
{
    try {
        return work();
    } catch (const GenerationCancelled&) {
        return Status::cancelled;
    } catch (const std::bad_alloc&) {
        return Status::outOfMemory;
    } catch (const std::length_error&) {
        return Status::outOfMemory; // a vector or string past its largest size
    }
}

// The primes of function in the report's order; throws what generation
// throws. Checks the arguments first.
Status orderedPrimes(const Function& function, const Options& options,
                     std::vector<MaskCube>& primes)
{
    PrimeEngine engine = PrimeEngine::automatic;
    if (!engineOf(options.engine, engine)) {
        return Status::badArgument;
    }
    if (!variablesInRange(function.variables)) {
        return Status::variableCountOutOfRange;
    }
    if (options.cancel != nullptr && options.cancel->load()) {
        return Status::cancelled; // even where the engines would not look at it
    }
    WorkMeter meter = makeWorkMeter(options.cancel, &options.progress);
    primes = primesInReportOrder(function.variables, function.minterms, function.dontCares, engine,
                                 meter);
    checkWorkMeter(meter); // a flag set while the last phase ran cancels the call too
    if (options.progress && std::chrono::steady_clock::now() - meter.started >= PROGRESS_INTERVAL) {
        options.progress(1.0);
    }
    return Status::ok;
}

Status statusOfRead(ReadOutcome outcome)
{
    switch (outcome) {
    case ReadOutcome::complete:
        return Status::ok;
    case ReadOutcome::stoppedEarly:
        return Status::readFailed;
    case ReadOutcome::formatError:
        return Status::formatError;
    case ReadOutcome::unknownOption:
        return Status::unknownOption;
    }
    return Status::readFailed;
}

Status readFrom(TextInput& input, Function& function)
{
    function = Function{};
    return guarded([&]() {
        ReadTerms terms;
        const Status status = statusOfRead(readTerms(input, terms));
        if (status == Status::ok) {
            function.variables = terms.inputCount;
            function.minterms = std::move(terms.minterms);
            function.dontCares = std::move(terms.dontCares);
        }
        return status;
    });
}

Status reportTo(const Function& function, const Options& options, OutputSink& sink)
{
    std::vector<MaskCube> primes;
    const Status status = orderedPrimes(function, options, primes);
    if (status != Status::ok) {
        return status;
    }
    const bool written =
        writeReportTo(sink, function.variables, function.minterms, function.dontCares, primes);
    return written ? Status::ok : Status::writeFailed;
}

} // namespace

const char* statusText(Status status)
{
    return statusDescription(static_cast<std::int32_t>(status));
}

const char* engineName(Engine engine)
{
    for (const PrimeEngineName& entry : PRIME_ENGINES) {
        if (static_cast<std::int32_t>(entry.engine) == static_cast<std::int32_t>(engine)) {
            return entry.name;
        }
    }
    return nullptr;
}

bool engineNamed(const char* name, Engine& engine)
{
    if (name == nullptr) {
        return false;
    }
    for (const PrimeEngineName& entry : PRIME_ENGINES) {
        if (std::strcmp(entry.name, name) == 0) {
            engine = static_cast<Engine>(static_cast<std::int32_t>(entry.engine));
            return true;
        }
    }
    return false;
}

const char* commandMessage(Status status)
{
    return commandMessageOf(static_cast<std::int32_t>(status));
}

Status forEachPrime(const Function& function, const Options& options, const PrimeVisitor& visit)
{
    std::vector<MaskCube> primes;
    const Status status = guarded([&]() { return orderedPrimes(function, options, primes); });
    if (status != Status::ok) {
        return status;
    }
    for (const MaskCube prime : primes) {
        visit(Prime{prime.ones, prime.dashes});
    }
    return Status::ok;
}

Status findPrimes(const Function& function, const Options& options, std::vector<Prime>& primes)
{
    primes.clear();
    const Status status = guarded([&]() {
        std::vector<MaskCube> ordered;
        const Status found = orderedPrimes(function, options, ordered);
        if (found == Status::ok) {
            primes.reserve(ordered.size());
            for (const MaskCube prime : ordered) {
                primes.push_back(Prime{prime.ones, prime.dashes});
            }
        }
        return found;
    });
    if (status != Status::ok) {
        std::vector<Prime>().swap(primes);
    }
    return status;
}

std::string primeText(std::int32_t variables, Prime prime)
{
    std::string text(static_cast<std::size_t>(variables < 0 ? 0 : variables), '0');
    primeTextFromMasks(variables < 0 ? 0 : variables, MaskCube{prime.ones, prime.dashes}, &text[0]);
    return text;
}

std::int32_t reportedNumber(std::int32_t variables, std::int32_t number)
{
    return ::reportedNumber(variables, number);
}

Status writeReport(const Function& function, const Options& options, std::FILE* output)
{
    if (output == nullptr) {
        return Status::badArgument;
    }
    OutputSink sink = streamSink(output);
    const Status status = guarded([&]() { return reportTo(function, options, sink); });
    if (status != Status::ok) {
        return status;
    }
    // A buffered stream may still hold the end of the report: a write that
    // fails there is a failed write too.
    return flushOutput(sink) ? Status::ok : Status::writeFailed;
}

Status reportText(const Function& function, const Options& options, std::string& report)
{
    report.clear();
    OutputSink sink = textSink(report);
    const Status status = guarded([&]() { return reportTo(function, options, sink); });
    if (status != Status::ok) {
        std::string().swap(report);
    }
    return status;
}

Status readDescriptionFile(const char* path, Function& function)
{
    function = Function{};
    if (path == nullptr) {
        return Status::badArgument;
    }
    errno = 0;
    std::FILE* const input = std::fopen(path, "r");
    if (input == nullptr) {
        return errno == ENOMEM ? Status::outOfMemory : Status::openFailed;
    }
    TextInput text;
    startTextInputFromFile(text, input);
    const Status status = readFrom(text, function);
    std::fclose(input);
    return status;
}

Status readDescriptionStream(std::FILE* input, Function& function)
{
    function = Function{};
    if (input == nullptr) {
        return Status::badArgument;
    }
    TextInput text;
    startTextInput(text, input);
    return readFrom(text, function);
}

Status readDescriptionText(const char* bytes, std::size_t size, Function& function)
{
    function = Function{};
    if (bytes == nullptr && size > 0) {
        return Status::badArgument;
    }
    TextInput text;
    startTextInputFromBytes(text, bytes, size);
    return readFrom(text, function);
}

const char* versionText()
{
    return PIMGEN_VERSION_TEXT;
}

} // namespace pimgen
