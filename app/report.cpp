#include "report.h"

#include "../terms/terms.h"

#include <charconv>
#include <cstring>
#include <string>

namespace
{

// The report is gathered into blocks of this size and written a block at a
// time: a write per number or per line took most of the report's time for
// millions of primes. The block is on the free store, not the stack.
constexpr std::size_t BLOCK_BYTES = 65536;

// The longest number, "-2147483648", then its space.
constexpr std::size_t NUMBER_WIDTH = 12;

// Cube lines of up to this many positions go into the block whole; longer
// ones are written in pieces.
constexpr std::int32_t BLOCK_LINE = 4096;

// The rightmost positions that a mask can set: the bits of a number.
constexpr std::int32_t MASK_BITS = 32;

struct ReportBlock {
    OutputSink& sink;
    std::string bytes; // capacity BLOCK_BYTES; bytes.size() of them in use
    bool ok;           // no write has failed
};

void flushBlock(ReportBlock& block)
{
    if (!block.bytes.empty()) {
        block.ok = writeBytes(block.sink, block.bytes.data(), block.bytes.size()) && block.ok;
        block.bytes.clear();
    }
}

// Makes room for size more bytes, writing the block out if it must.
void reserveBlock(ReportBlock& block, std::size_t size)
{
    if (block.bytes.size() + size > BLOCK_BYTES) {
        flushBlock(block);
    }
}

void appendText(ReportBlock& block, const char* text)
{
    const std::size_t length = std::strlen(text);
    reserveBlock(block, length);
    block.bytes.append(text, length);
}

// Writes value in decimal, as %d does, then the ending character.
void appendNumber(ReportBlock& block, std::int32_t value, char ending)
{
    reserveBlock(block, NUMBER_WIDTH);
    char text[NUMBER_WIDTH];
    char* const end = std::to_chars(text, text + NUMBER_WIDTH - 1, value).ptr;
    *end = ending;
    block.bytes.append(text, static_cast<std::size_t>(end - text) + 1u);
}

// One line of numbers, each followed by a space, then the line end.
void appendNumberLine(ReportBlock& block, std::int32_t n, const std::vector<std::int32_t>& numbers)
{
    for (const std::int32_t number : numbers) {
        appendNumber(block, reportedNumber(n, number), ' ');
    }
    appendText(block, "\n");
}

// The four characters of every pair of a 4-bit ones field (low nibble) and
// a 4-bit dashes field (high nibble), the highest bit first.
struct NibbleText {
    char text[256][4];
};

constexpr NibbleText makeNibbleText()
{
    NibbleText table{};
    for (std::uint32_t pair = 0; pair < 256u; ++pair) {
        for (std::uint32_t place = 0; place < 4u; ++place) {
            const std::uint32_t bit = 3u - place;
            const bool dash = ((pair >> (4u + bit)) & 1u) != 0u;
            const bool one = ((pair >> bit) & 1u) != 0u;
            table.text[pair][place] = dash ? '-' : (one ? '1' : '0');
        }
    }
    return table;
}

constexpr NibbleText NIBBLE_TEXT = makeNibbleText();

// The text of the low width bits of prime, the highest bit first.
void maskText(std::int32_t width, MaskCube prime, char* text)
{
    std::int32_t bit = width;
    for (; bit % 4 != 0; ++text) {
        --bit;
        const std::uint32_t place = static_cast<std::uint32_t>(bit);
        *text = ((prime.dashes >> place) & 1u) != 0u
                    ? '-'
                    : (((prime.ones >> place) & 1u) != 0u ? '1' : '0');
    }
    for (; bit > 0; text += 4) {
        bit -= 4;
        const std::uint32_t shift = static_cast<std::uint32_t>(bit);
        const std::uint32_t pair =
            ((prime.ones >> shift) & 15u) | (((prime.dashes >> shift) & 15u) << 4u);
        std::memcpy(text, NIBBLE_TEXT.text[pair], 4);
    }
}

// A cube line longer than a block: the zeros left of the masks a block at
// a time, then the masks' positions and the line end.
void appendLongLine(ReportBlock& block, std::int32_t n, MaskCube prime)
{
    std::size_t zeros = static_cast<std::size_t>(n - MASK_BITS);
    while (zeros > 0 && block.ok) {
        flushBlock(block);
        const std::size_t piece = zeros < BLOCK_BYTES ? zeros : BLOCK_BYTES;
        block.bytes.assign(piece, '0');
        zeros -= piece;
    }
    reserveBlock(block, MASK_BITS + 1u);
    char text[MASK_BITS + 1];
    maskText(MASK_BITS, prime, text);
    text[MASK_BITS] = '\n';
    block.bytes.append(text, sizeof text);
}

void appendCubeLines(ReportBlock& block, std::int32_t n, const std::vector<MaskCube>& primes)
{
    if (n > BLOCK_LINE) {
        for (std::size_t line = 0; line < primes.size() && block.ok; ++line) {
            appendLongLine(block, n, primes[line]);
        }
        return;
    }
    const std::size_t lineBytes = static_cast<std::size_t>(n) + 1u;
    for (const MaskCube prime : primes) {
        if (!block.ok) {
            return; // nothing more can arrive
        }
        reserveBlock(block, lineBytes);
        const std::size_t at = block.bytes.size();
        block.bytes.resize(at + lineBytes);
        primeTextFromMasks(n, prime, &block.bytes[at]);
        block.bytes[at + lineBytes - 1u] = '\n';
    }
}

} // namespace

std::int32_t reportedNumber(std::int32_t n, std::int32_t number)
{
    if (n >= MASK_BITS) {
        return number;
    }
    const std::uint32_t kept = (std::uint32_t{1} << static_cast<std::uint32_t>(n < 0 ? 0 : n)) - 1u;
    return bitsAsSigned(static_cast<std::uint32_t>(number) & kept);
}

void primeTextFromMasks(std::int32_t n, MaskCube prime, char* text)
{
    if (n > MASK_BITS) {
        std::memset(text, '0', static_cast<std::size_t>(n - MASK_BITS));
        maskText(MASK_BITS, prime, text + (n - MASK_BITS));
        return;
    }
    maskText(n, prime, text);
}

bool writeReportTo(OutputSink& sink, std::int32_t n, const std::vector<std::int32_t>& minterms,
                   const std::vector<std::int32_t>& dontCares, const std::vector<MaskCube>& primes)
{
    ReportBlock block{sink, std::string(), true};
    block.bytes.reserve(BLOCK_BYTES);
    appendText(block, "\n.i ");
    appendNumber(block, n, '\n');
    appendText(block, ".m\n");
    appendNumberLine(block, n, minterms);
    appendText(block, ".d\n");
    appendNumberLine(block, n, dontCares);
    appendText(block, ".p ");
    appendNumber(block, static_cast<std::int32_t>(primes.size()), '\n');
    appendCubeLines(block, n, primes);
    appendText(block, ".end\n");
    flushBlock(block);
    return block.ok;
}
