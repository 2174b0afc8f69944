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
#include "guarded.h"
#include "lateRelease.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

namespace pimgen
{
namespace
{

// The public enumeration mirrors the engine table's values.
static_assert(static_cast<std::int32_t>(Engine::automatic) ==
                      static_cast<std::int32_t>(PrimeEngine::automatic) &&
                  static_cast<std::int32_t>(Engine::dense) ==
                      static_cast<std::int32_t>(PrimeEngine::dense) &&
                  static_cast<std::int32_t>(Engine::recursive) ==
                      static_cast<std::int32_t>(PrimeEngine::recursive),
              "pimgen::Engine mirrors PrimeEngine");
static_assert(PRIME_ENGINE_COUNT == 3u, "pimgen::Engine names every engine of the table");

// The share of the progress that finding the primes takes; writing the
// report or visiting the primes takes the rest, and 1 comes at the end.
constexpr double GENERATION_SHARE = 0.9;

bool variablesInRange(std::int32_t n)
{
    return n >= 0 && n <= MAX_VARIABLES;
}

// The table's row of engine, or null for a value outside the enumeration.
const PrimeEngineName* engineEntry(Engine engine)
{
    const std::int32_t value = static_cast<std::int32_t>(engine);
    if (value < 0 || static_cast<std::size_t>(value) >= PRIME_ENGINE_COUNT) {
        return nullptr;
    }
    return &PRIME_ENGINES[static_cast<std::size_t>(value)];
}

// The checks of every call on a function, in this order; ok to go on.
Status checkCall(const Function& function, const Options& options)
{
    if (engineEntry(options.engine) == nullptr) {
        return Status::badArgument;
    }
    if (!variablesInRange(function.variables)) {
        return Status::variableCountOutOfRange;
    }
    if (options.cancel != nullptr && options.cancel->load()) {
        return Status::cancelled; // even where the engines would not look at it
    }
    return Status::ok;
}

// A meter for a call with options: the generation takes GENERATION_SHARE of
// the progress.
WorkMeter callMeter(const Options& options)
{
    WorkMeter meter = makeWorkMeter(options.cancel, &options.progress);
    meter.scale = GENERATION_SHARE;
    return meter;
}

// After the generation: the rest of the call is one phase of the progress.
void startLastPhase(WorkMeter& meter)
{
    checkWorkMeter(meter); // a flag set while the last phase ran cancels the call too
    meter.scale = 1.0;
    startPhase(meter, 1.0 - GENERATION_SHARE);
}

// Reports 1 at the very end of a call that took longer than the least time
// between reports.
void reportEnd(const Options& options, const WorkMeter& meter)
{
    if (options.progress && std::chrono::steady_clock::now() - meter.started >= PROGRESS_INTERVAL) {
        options.progress(1.0);
    }
}

// The primes of function in the report's order; throws what generation
// throws. The call has been checked.
std::vector<MaskCube> orderedPrimes(const Function& function, const Options& options,
                                    WorkMeter& meter)
{
    std::vector<MaskCube> primes =
        primesInReportOrder(function.variables, function.minterms, function.dontCares,
                            engineEntry(options.engine)->engine, meter);
    startLastPhase(meter);
    return primes;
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

// The report of function to sink, its last byte handed over before progress
// reports 1; the call has been checked.
Status reportTo(const Function& function, const Options& options, OutputSink& sink)
{
    WorkMeter meter = callMeter(options);
    const std::vector<MaskCube> primes = orderedPrimes(function, options, meter);
    const bool written = writeReportTo(sink, function.variables, function.minterms,
                                       function.dontCares, primes, meter) &&
                         flushOutput(sink);
    if (sink.cancelled) {
        return Status::cancelled;
    }
    if (!written) {
        return Status::writeFailed;
    }
    checkWorkMeter(meter);
    reportEnd(options, meter);
    return Status::ok;
}

// What a visitor threw, kept while the walk unwinds to the call, which
// throws it again.
struct VisitorThrew {
};

} // namespace

const char* statusText(Status status)
{
    return statusDescription(static_cast<std::int32_t>(status));
}

const char* engineName(Engine engine)
{
    const PrimeEngineName* const entry = engineEntry(engine);
    return entry != nullptr ? entry->name : nullptr;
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
    if (!visit) {
        return Status::badArgument;
    }
    std::exception_ptr thrown;
    const Status status = guarded([&]() {
        const Status checked = checkCall(function, options);
        if (checked != Status::ok) {
            return checked;
        }
        WorkMeter meter = callMeter(options);
        const std::atomic<bool>* const cancel = options.cancel;
        const auto release = [&](const MaskCube* first, std::size_t count) {
            try {
                for (std::size_t at = 0; at < count; ++at) {
                    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                        throw GenerationCancelled{}; // the visitor, or another thread, stopped it
                    }
                    visit(Prime{first[at].ones, first[at].dashes});
                }
            } catch (const GenerationCancelled&) {
                throw;
            } catch (...) {
                thrown = std::current_exception();
                throw VisitorThrew{};
            }
        };
        try {
            releasePrimesInReportOrder(function.variables, function.minterms, function.dontCares,
                                       engineEntry(options.engine)->engine, meter, release);
        } catch (const VisitorThrew&) {
            return Status::ok; // thrown again below, past guarded
        }
        checkWorkMeter(meter);
        reportEnd(options, meter);
        return Status::ok;
    });
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    return status;
}

Status findPrimes(const Function& function, const Options& options, std::vector<Prime>& primes)
{
    primes.clear();
    const Status status = guarded([&]() {
        const Status checked = checkCall(function, options);
        if (checked != Status::ok) {
            return checked;
        }
        WorkMeter meter = callMeter(options);
        const std::vector<MaskCube> ordered = orderedPrimes(function, options, meter);
        primes.reserve(ordered.size());
        forEachSlice(meter, ordered.size(), [&](std::size_t from, std::size_t to) {
            for (std::size_t at = from; at < to; ++at) {
                primes.push_back(Prime{ordered[at].ones, ordered[at].dashes});
            }
        });
        checkWorkMeter(meter);
        reportEnd(options, meter);
        return Status::ok;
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
    const Status checked = checkCall(function, options);
    if (checked != Status::ok) {
        return checked;
    }
    OutputSink sink = streamSink(output);
    if (!startReportSink(sink, output, options.cancel)) {
        return Status::writeFailed; // what the stream held before could not be written
    }
    return guarded([&]() { return reportTo(function, options, sink); });
}

Status reportText(const Function& function, const Options& options, std::string& report)
{
    report.clear();
    OutputSink sink = textSink(report);
    Status status = checkCall(function, options);
    if (status == Status::ok) {
        status = guarded([&]() { return reportTo(function, options, sink); });
    }
    if (status == Status::cancelled) {
        releaseAfterReturn(report); // a cancel answers before the pages are back
    } else if (status != Status::ok) {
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
    startTextInputFromBytes(text, size > 0 ? bytes : "", size); // no null pointer, even for none
    return readFrom(text, function);
}

const char* versionText()
{
    return PIMGEN_VERSION_TEXT;
}

} // namespace pimgen
