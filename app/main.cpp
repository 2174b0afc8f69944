// pimgen: reads a description file and prints its prime implicants.
// Every path, failures included, ends with exit status 0; everything,
// messages included, goes to standard output.

#include "../primes/primes.h"
#include "../reader/reader.h"
#include "../terms/terms.h"
#include "report.h"

#include <csignal>
#include <cstdio>
#include <new>

namespace
{

void reportStream(std::FILE* input)
{
    ProblemDescription* const description = readDescription(input);
    if (description == nullptr) {
        std::printf("Read PLA file failed!!\n");
        return;
    }
    generatePrimes(description);
    writeReport(description);
    releaseProblemDescription(description);
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
#ifdef SIGPIPE
    // A reader that closes the pipe makes writes fail instead of ending the
    // process, so the run still ends normally.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    // Output past a file-size limit likewise makes writes fail; the run
    // goes on to its normal end.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (argumentCount != 2) {
        std::printf("Usage: pimgen input_file\n");
        return 0;
    }
    std::FILE* const input = std::fopen(argumentVector[1], "r");
    if (input == nullptr) {
        std::printf("File open error!!\n");
        return 0;
    }
    try {
        reportStream(input);
    } catch (const std::bad_alloc&) {
        // A description whose cubes do not fit in memory (a count near 2^30
        // with many terms, say) ends the run like any other failure. What
        // was built is left to the end of the process.
        std::printf("Out of memory!!\n");
    }
    std::fclose(input);
    return 0;
}
