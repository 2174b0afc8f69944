// pimgen-bench: one whole run like pimgen's, with either generation, that
// also reports on standard error how long generation took and how many
// terms entered each generation. The report goes to standard output.
//
//   pimgen-bench [--all-pairs] input_file

#include "../app/report.h"
#include "../primes/primes.h"
#include "../primes/tabular/tabular.h"
#include "../reader/reader.h"
#include "../terms/terms.h"

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argumentCount, char* argumentVector[])
{
    const bool allPairs = argumentCount == 3 && std::strcmp(argumentVector[1], "--all-pairs") == 0;
    if (argumentCount != 2 && !allPairs) {
        std::fprintf(stderr, "usage: pimgen-bench [--all-pairs] input_file\n");
        return 2;
    }
    std::FILE* const input = std::fopen(argumentVector[argumentCount - 1], "r");
    if (input == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", argumentVector[argumentCount - 1]);
        return 2;
    }
    ProblemDescription* const description = readDescription(input);
    std::fclose(input);
    if (description == nullptr) {
        std::fprintf(stderr, "read failed\n");
        return 2;
    }
    GenerationCounts counts{};
    const auto start = std::chrono::steady_clock::now();
    if (allPairs) {
        generatePrimesAllPairs(description, &counts);
    } else {
        generatePrimesLookup(description, &counts);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    writeReport(description);
    std::fprintf(stderr, "generation_seconds=%.6f primes=%d terms=", seconds.count(),
                 static_cast<int>(description->primeCount));
    for (std::int32_t g = 0; g < counts.generations; ++g) {
        std::fprintf(stderr, "%s%lld", g == 0 ? "" : ",", static_cast<long long>(counts.terms[g]));
    }
    std::fprintf(stderr, "\n");
    releaseProblemDescription(description);
    return 0;
}
