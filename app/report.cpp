#include "report.h"

#include "../terms/terms.h"

#include <cstdio>

namespace
{

// Writes value in decimal, as %d does, then a space; returns the end.
char* decimalWithSpace(std::int32_t value, char* out)
{
    // Digits come from the magnitude as unsigned, which also holds the
    // magnitude of the most negative value.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    while (count > 0) {
        *out++ = digits[--count];
    }
    *out++ = ' ';
    return out;
}

// One line of numbers, each followed by a space, then the line end.
void writeNumberLine(std::int32_t n, const TermNode* head)
{
    char buffer[4096];
    char* end = buffer;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        end = decimalWithSpace(cubeValue(n, node->cube), end);
        if (end > buffer + sizeof buffer - 16) {
            std::fwrite(buffer, 1, static_cast<std::size_t>(end - buffer), stdout);
            end = buffer;
        }
    }
    *end++ = '\n';
    std::fwrite(buffer, 1, static_cast<std::size_t>(end - buffer), stdout);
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
