// pimgen-bench: one whole run like pimgen's (read, generate, report to
// standard output) with a chosen prime engine or tabular pass, that also
// writes one line of measurements to standard error:
//
//   generation_seconds=0.012345 primes=255
//
// and, for the two tabular passes, the terms that entered each generation:
//
//   generation_seconds=0.012345 primes=255 terms=65536,524288,...
//
//   pimgen-bench [--engine NAME] input_file
//   pimgen-bench --list-engines      the names, one a line
//
// Bad arguments give the usage on standard error and status 2; a file that
// cannot be read gives the pimgen command's message on standard output and
// status 0, as pimgen does.

#include "../include/pimgen/pimgen.hpp"
#include "../primes/primes.h"
#include "../reference/tabular.h"
#include "../reference/terms.h"
#include "../report/messages.h"
#include "../report/output.h"
#include "../report/report.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

const char* const USAGE = "usage: pimgen-bench [--engine NAME] input_file\n"
                          "       pimgen-bench --list-engines\n";

struct Arguments {
    const char* engine; // a name of PRIME_ENGINES or TABULAR_PASSES
    const char* path;   // null when the arguments are bad
    bool listEngines;
};

Arguments parseArguments(int argumentCount, char* argumentVector[])
{
    Arguments arguments{"automatic", nullptr, false};
    if (argumentCount == 2 && std::strcmp(argumentVector[1], "--list-engines") == 0) {
        arguments.listEngines = true;
    } else if (argumentCount == 2 && argumentVector[1][0] != '-') {
        arguments.path = argumentVector[1];
    } else if (argumentCount == 4 && std::strcmp(argumentVector[1], "--engine") == 0) {
        arguments.engine = argumentVector[2];
        arguments.path = argumentVector[3];
    }
    return arguments;
}

const PrimeEngineName* engineNamed(const char* name)
{
    for (const PrimeEngineName& entry : PRIME_ENGINES) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const TabularPassName* passNamed(const char* name)
{
    for (const TabularPassName& entry : TABULAR_PASSES) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

void listEngines()
{
    for (const PrimeEngineName& entry : PRIME_ENGINES) {
        std::printf("%s\n", entry.name);
    }
    for (const TabularPassName& entry : TABULAR_PASSES) {
        std::printf("%s\n", entry.name);
    }
}

struct Timed {
    std::vector<MaskCube> primes;
    double seconds;
    GenerationCounts counts; // generations 0 for the engines
};

Timed runEngine(const pimgen::Function& function, PrimeEngine engine)
{
    Timed timed{{}, 0.0, GenerationCounts{}};
    WorkMeter meter = quietWorkMeter();
    const auto start = std::chrono::steady_clock::now();
    timed.primes = primesInReportOrder(function.variables, function.minterms, function.dontCares,
                                       engine, meter);
    timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return timed;
}

Timed runPass(const pimgen::Function& function, TabularPass pass)
{
    Timed timed{{}, 0.0, GenerationCounts{}};
    ProblemDescription* const description =
        makeDescriptionOf(function.variables, function.minterms, function.dontCares);
    const auto start = std::chrono::steady_clock::now();
    pass(description, &timed.counts);
    timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timed.primes = masksOfList(function.variables, description->primes);
    releaseProblemDescription(description);
    return timed;
}

void writeMeasurements(const Timed& timed)
{
    std::fprintf(stderr, "generation_seconds=%.6f primes=%" PRIu64, timed.seconds,
                 static_cast<std::uint64_t>(timed.primes.size()));
    if (timed.counts.generations > 0) {
        std::fprintf(stderr, " terms=");
        for (std::int32_t g = 0; g < timed.counts.generations; ++g) {
            std::fprintf(stderr, "%s%" PRId64, g == 0 ? "" : ",", timed.counts.terms[g]);
        }
    }
    std::fprintf(stderr, "\n");
}

// The run of pimgen on one file with the engine or pass given, and the
// measurements added; a failed read prints what pimgen prints.
void benchFile(const char* path, const PrimeEngineName* engine, const TabularPassName* pass)
{
    OutputSink out = streamSink(stdout);
    pimgen::Function function;
    const pimgen::Status status = pimgen::readDescriptionFile(path, function);
    if (status != pimgen::Status::ok) {
        writeText(out, pimgen::commandMessage(status));
        return;
    }
    const Timed timed =
        engine != nullptr ? runEngine(function, engine->engine) : runPass(function, pass->pass);
    WorkMeter meter = quietWorkMeter();
    writeReportTo(out, function.variables, function.minterms, function.dontCares, timed.primes,
                  meter);
    writeMeasurements(timed);
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
    const Arguments arguments = parseArguments(argumentCount, argumentVector);
    if (arguments.listEngines) {
        listEngines();
        return 0;
    }
    const PrimeEngineName* const engine = engineNamed(arguments.engine);
    const TabularPassName* const pass = passNamed(arguments.engine);
    if (arguments.path == nullptr || (engine == nullptr && pass == nullptr)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    try {
        benchFile(arguments.path, engine, pass);
    } catch (const std::bad_alloc&) {
        std::printf("Out of memory!!\n");
    }
    return 0;
}
