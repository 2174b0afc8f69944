#include "report.h"

#include "../terms/terms.h"

#include <cstdio>

namespace
{

// One line of numbers, each followed by a space, then the line end.
void writeNumberLine(std::int32_t n, const TermNode* head)
{
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        std::printf("%d ", static_cast<int>(cubeValue(n, node->cube)));
    }
    std::printf("\n");
}

} // namespace

void writeReport(const ProblemDescription* description)
{
    if (description == nullptr) {
        return;
    }
    const std::int32_t n = description->inputCount;
    std::printf("\n.i %d\n", static_cast<int>(n));
    std::printf(".m\n");
    writeNumberLine(n, description->minterms);
    std::printf(".d\n");
    writeNumberLine(n, description->dontCares);
    std::printf(".p %d\n", static_cast<int>(description->primeCount));
    for (const TermNode* node = description->primes; node != nullptr; node = node->next) {
        printCube(n, node->cube);
    }
    std::printf(".end\n");
}
