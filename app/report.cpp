#include "report.h"

#include "../terms/terms.h"

#include <charconv>
#include <cstdio>

namespace
{

// The longest number, "-2147483648", then its space.
constexpr std::size_t NUMBER_WIDTH = 12;

// Writes value in decimal, as %d does, then a space; returns the end.
char* decimalWithSpace(std::int32_t value, char* out)
{
    char* const end = std::to_chars(out, out + NUMBER_WIDTH - 1, value).ptr;
    *end = ' ';
    return end + 1;
}

// One line of numbers, each followed by a space, then the line end. The
// line is formatted into a buffer and written a block at a time because
// printf per number took twice as long (2^19 numbers: 40 ms against 19 ms).
void writeNumberLine(std::int32_t n, const TermNode* head)
{
    char buffer[4096];
    char* end = buffer;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        end = decimalWithSpace(cubeValue(n, node->cube), end);
        if (end > buffer + sizeof buffer - NUMBER_WIDTH - 1) {
            std::fwrite(buffer, 1, static_cast<std::size_t>(end - buffer), stdout);
            end = buffer;
        }
    }
    *end++ = '\n';
    std::fwrite(buffer, 1, static_cast<std::size_t>(end - buffer), stdout);
}

// Cube lines up to this many positions are gathered into blocks of many
// lines; longer ones are written by printCube alone.
constexpr std::int32_t BLOCK_LINE = 256;

// One line per prime implicant, in list order. Lines are gathered into
// blocks for the same reason as the numbers are: a write per line took
// most of the report's time for millions of primes.
void writeCubeLines(std::int32_t n, const TermNode* head)
{
    if (n > BLOCK_LINE) {
        for (const TermNode* node = head; node != nullptr; node = node->next) {
            printCube(n, node->cube);
        }
        return;
    }
    char buffer[16384];
    std::size_t length = 0;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        if (length > sizeof buffer - BLOCK_LINE - 1) {
            std::fwrite(buffer, 1, length, stdout);
            length = 0;
        }
        if (node->cube != nullptr) {
            length += textFromCube(n, node->cube, buffer + length);
        }
    }
    std::fwrite(buffer, 1, length, stdout);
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
    writeCubeLines(n, description->primes);
    std::printf(".end\n");
}
