// pimgen: reads a description file and prints its prime implicants.
// Every path, failures included, ends with exit status 0; everything,
// messages included, goes to standard output.

#include "../primes/primes.h"
#include "../reader/reader.h"
#include "../terms/terms.h"
#include "report.h"

#include <cstdio>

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
    if (argumentCount != 2) {
        std::printf("Usage: pimgen input_file\n");
        return 0;
    }
    std::FILE* const input = std::fopen(argumentVector[1], "r");
    if (input == nullptr) {
        std::printf("File open error!!\n");
        return 0;
    }
    reportStream(input);
    std::fclose(input);
    return 0;
}
