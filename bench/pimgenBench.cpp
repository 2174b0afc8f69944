// pimgen-bench: one whole run like pimgen's (read, generate, report to
// standard output, release) with a chosen prime engine, that also writes one
// line of measurements to standard error:
//
//   generation_seconds=0.012345 primes=255
//
// and, for the two tabular passes, the terms that entered each generation:
//
//   generation_seconds=0.012345 primes=255 terms=65536,524288,...
//
//   pimgen-bench [--engine automatic|dense|recursive|lookup|all-pairs] input_file
//   pimgen-bench --list-engines
//
// --list-engines prints the engine names, one a line.
// Bad arguments, or a file that cannot be opened, give a usage line on
// standard error and status 2.

#include "../app/report.h"
#include "../primes/primes.h"
#include "../primes/tabular/tabular.h"
#include "../reader/reader.h"
#include "../terms/terms.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

enum class BenchEngine : std::uint8_t { chosen, dense, recursive, lookup, allPairs };

struct EngineName {
    const char* name;
    BenchEngine engine;
};

const EngineName engineNames[] = {
    {"automatic", BenchEngine::chosen},    {"dense", BenchEngine::dense},
    {"recursive", BenchEngine::recursive}, {"lookup", BenchEngine::lookup},
    {"all-pairs", BenchEngine::allPairs},
};

const char* const USAGE =
    "usage: pimgen-bench [--engine automatic|dense|recursive|lookup|all-pairs] input_file\n"
    "       pimgen-bench --list-engines\n";

struct Arguments {
    BenchEngine engine;
    const char* path; // null when the arguments are bad
};

// Finds the engine called name; returns false if there is none.
bool engineFromName(const char* name, BenchEngine* engine)
{
    for (const EngineName& entry : engineNames) {
        if (std::strcmp(entry.name, name) == 0) {
            *engine = entry.engine;
            return true;
        }
    }
    return false;
}

Arguments parseArguments(int argumentCount, char* argumentVector[])
{
    Arguments arguments{BenchEngine::chosen, nullptr};
    if (argumentCount == 2 && argumentVector[1][0] != '-') {
        arguments.path = argumentVector[1];
        return arguments;
    }
    const bool engineGiven = argumentCount == 4 && std::strcmp(argumentVector[1], "--engine") == 0;
    if (engineGiven && engineFromName(argumentVector[2], &arguments.engine)) {
        arguments.path = argumentVector[3];
    }
    return arguments;
}

bool isTabular(BenchEngine engine)
{
    return engine == BenchEngine::lookup || engine == BenchEngine::allPairs;
}

// Fills the prime list of description with the given engine; counts is
// written only by the tabular passes.
void generateWith(ProblemDescription* description, BenchEngine engine, GenerationCounts* counts)
{
    switch (engine) {
    case BenchEngine::chosen:
        generatePrimes(description);
        break;
    case BenchEngine::dense:
        generatePrimesWith(description, PrimeEngine::dense);
        break;
    case BenchEngine::recursive:
        generatePrimesWith(description, PrimeEngine::recursive);
        break;
    case BenchEngine::lookup:
        generatePrimesLookup(description, counts);
        break;
    case BenchEngine::allPairs:
        generatePrimesAllPairs(description, counts);
        break;
    }
}

void writeMeasurements(double seconds, std::int32_t primeCount, BenchEngine engine,
                       const GenerationCounts& counts)
{
    std::fprintf(stderr, "generation_seconds=%.6f primes=%" PRId32, seconds, primeCount);
    if (isTabular(engine)) {
        std::fprintf(stderr, " terms=");
        for (std::int32_t g = 0; g < counts.generations; ++g) {
            std::fprintf(stderr, "%s%" PRId64, g == 0 ? "" : ",", counts.terms[g]);
        }
    }
    std::fprintf(stderr, "\n");
}

// The run of pimgen's front end on an open stream, with the engine given and
// the measurements added; a failed read prints what pimgen prints.
void benchStream(std::FILE* input, BenchEngine engine)
{
    ProblemDescription* const description = readDescription(input);
    if (description == nullptr) {
        std::printf("Read PLA file failed!!\n");
        return;
    }
    GenerationCounts counts{};
    const auto start = std::chrono::steady_clock::now();
    generateWith(description, engine, &counts);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    writeReport(description);
    writeMeasurements(seconds.count(), description->primeCount, engine, counts);
    releaseProblemDescription(description);
}

// Prints the name of every engine, one a line.
void listEngines()
{
    for (const EngineName& entry : engineNames) {
        std::printf("%s\n", entry.name);
    }
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
    if (argumentCount == 2 && std::strcmp(argumentVector[1], "--list-engines") == 0) {
        listEngines();
        return 0;
    }
    const Arguments arguments = parseArguments(argumentCount, argumentVector);
    if (arguments.path == nullptr) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::FILE* const input = std::fopen(arguments.path, "r");
    if (input == nullptr) {
        std::fprintf(stderr, "pimgen-bench: cannot open %s\n%s", arguments.path, USAGE);
        return 2;
    }
    try {
        benchStream(input, arguments.engine);
    } catch (const std::bad_alloc&) {
        // Ends the run as pimgen does; what was built is left to the end of
        // the process.
        std::printf("Out of memory!!\n");
    }
    std::fclose(input);
    return 0;
}
