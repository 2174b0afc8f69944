#include "report.h"

#include "../primes/maskCube.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

// The report is gathered into blocks of this size and written a block at a
// time: a write per number or per line took most of the report's time for
// millions of primes. The block is on the free store, not the stack.
constexpr std::size_t BLOCK_BYTES = 65536;

// Room for the longest number, "-2147483648", then its space, copied as
// one piece.
constexpr std::size_t NUMBER_ROOM = 16;

// Cube lines of up to this many positions go into the block whole; longer
// ones are written in pieces.
constexpr std::int32_t BLOCK_LINE = 4096;

// The rightmost positions that a mask can set: the bits of a number.
constexpr std::int32_t MASK_BITS = 32;

// The text of the masks is written eight positions at a time, so a line
// may be followed by up to this many bytes of no meaning, which the next
// line overwrites.
constexpr std::size_t TEXT_SPILL = 7;

// Room for the lines of a report that are not numbers or cubes: the empty
// line, ".i n", ".m", ".d", ".p count" and ".end", with their line ends.
constexpr std::size_t HEADER_ROOM = 64;

// Numbers or cube lines formatted between two ticks of the meter: a slice
// takes well under a millisecond, so a cancel flag is seen soon.
constexpr std::size_t SLICE_ITEMS = 4096;

// Bytes of a long line's zeros that count as one unit of work: a block of
// them is about as much work as a slice of short lines.
constexpr std::size_t LONG_LINE_BYTES_PER_UNIT = 16;

struct ReportBlock {
    OutputSink& sink;
    WorkMeter& meter;
    std::unique_ptr<char[]> bytes; // BLOCK_BYTES of them
    std::size_t used;              // bytes of the block in use
    bool ok;                       // no write has failed
};

// Writes the block out; throws GenerationCancelled when the cancel flag
// ended a write that waited.
void flushBlock(ReportBlock& block)
{
    if (block.used > 0u) {
        block.ok = writeBytes(block.sink, block.bytes.get(), block.used) && block.ok;
        block.used = 0;
        if (block.sink.cancelled) {
            throw GenerationCancelled{};
        }
    }
}

// The items of a list of count, sliced: calls formatSlice(from, to) for
// each slice, then ticks the meter; stops once a write has failed.
template <typename FormatSlice>
void forEachSlice(ReportBlock& block, std::size_t count, FormatSlice formatSlice)
{
    for (std::size_t from = 0; from < count && block.ok; from += SLICE_ITEMS) {
        const std::size_t to = count - from > SLICE_ITEMS ? from + SLICE_ITEMS : count;
        formatSlice(from, to);
        tickMeter(block.meter, static_cast<std::int64_t>(to - from));
    }
}

// Room for size more bytes, writing the block out if it must; size is at
// most BLOCK_BYTES.
char* reserveBlock(ReportBlock& block, std::size_t size)
{
    if (block.used + size > BLOCK_BYTES) {
        flushBlock(block);
    }
    return block.bytes.get() + block.used;
}

void appendText(ReportBlock& block, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(reserveBlock(block, length), text, length);
    block.used += length;
}

// The four decimal digits, leading zeros included, of every number below
// 10,000 (40 KB).
struct DigitQuads {
    char of[10000][4];
};

constexpr DigitQuads makeDigitQuads()
{
    DigitQuads quads{};
    for (std::int32_t value = 0; value < 10000; ++value) {
        quads.of[value][0] = static_cast<char>('0' + value / 1000);
        quads.of[value][1] = static_cast<char>('0' + value / 100 % 10);
        quads.of[value][2] = static_cast<char>('0' + value / 10 % 10);
        quads.of[value][3] = static_cast<char>('0' + value % 10);
    }
    return quads;
}

constexpr DigitQuads DIGIT_QUADS = makeDigitQuads();

// The digits of a number below 10,000 that are not leading zeros (one for 0).
std::size_t quadDigits(std::uint32_t value)
{
    return value >= 1000u ? 4u : (value >= 100u ? 3u : (value >= 10u ? 2u : 1u));
}

// Writes value in decimal, as %d does, then the ending character. The
// digits are made from the right, four at a time, in a buffer of their own
// and copied in one piece of NUMBER_ROOM bytes, of which the block keeps
// those of the number.
void appendNumber(ReportBlock& block, std::int32_t value, char ending)
{
    char digits[2 * NUMBER_ROOM];
    char* const end = digits + NUMBER_ROOM;
    *end = ending;
    char* cursor = end;
    // The magnitude of a negative value, -2^31 included, in unsigned.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        magnitude = 0u - magnitude;
    }
    for (; magnitude >= 10000u; magnitude /= 10000u) {
        cursor -= 4;
        std::memcpy(cursor, DIGIT_QUADS.of[magnitude % 10000u], 4);
    }
    // The last four with their leading zeros, of which the number keeps its own.
    std::memcpy(cursor - 4, DIGIT_QUADS.of[magnitude], 4);
    cursor -= quadDigits(magnitude);
    if (value < 0) {
        *--cursor = '-';
    }
    std::memcpy(reserveBlock(block, NUMBER_ROOM), cursor, NUMBER_ROOM);
    block.used += static_cast<std::size_t>(end + 1 - cursor);
}

// The bits of a number that the report prints: its low min(n, 32).
std::uint32_t keptBits(std::int32_t n)
{
    if (n >= MASK_BITS) {
        return ~std::uint32_t{0};
    }
    return (std::uint32_t{1} << static_cast<std::uint32_t>(n < 0 ? 0 : n)) - 1u;
}

// One line of numbers, each followed by a space, then the line end.
void appendNumberLine(ReportBlock& block, std::int32_t n, const std::vector<std::int32_t>& numbers)
{
    const std::uint32_t kept = keptBits(n);
    forEachSlice(block, numbers.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            appendNumber(block, bitsAsSigned(static_cast<std::uint32_t>(numbers[at]) & kept), ' ');
        }
    });
    appendText(block, "\n");
}

// The text of eight positions from two tables of the eight bits, the
// highest bit first: ONES gives '0' or '1' per bit of the ones, DASHES 3 per
// bit of the dashes, and '0' - 3 is '-'. The ones of a dash are cleared
// first, so every byte of ONES there is '0' and the bytes subtract without
// a borrow, in any byte order.
struct ByteText {
    char ones[256][8];
    char dashes[256][8];
};

constexpr ByteText makeByteText()
{
    ByteText table{};
    for (std::uint32_t byte = 0; byte < 256u; ++byte) {
        for (std::uint32_t place = 0; place < 8u; ++place) {
            const bool set = ((byte >> (7u - place)) & 1u) != 0u;
            table.ones[byte][place] = set ? '1' : '0';
            table.dashes[byte][place] = set ? '0' - '-' : 0;
        }
    }
    return table;
}

constexpr ByteText BYTE_TEXT = makeByteText();

// Writes eight characters: the text of the eight bits of the masks from bit
// shift up.
void byteText(std::uint64_t ones, std::uint64_t dashes, std::uint32_t shift, char* text)
{
    std::uint64_t characters = 0;
    std::uint64_t steps = 0;
    std::memcpy(&characters, BYTE_TEXT.ones[(ones >> shift) & 0xFFu], 8);
    std::memcpy(&steps, BYTE_TEXT.dashes[(dashes >> shift) & 0xFFu], 8);
    characters -= steps;
    std::memcpy(text, &characters, 8);
}

// The masks of prime moved up so that the highest of width bits ends a
// byte, the ones of its dashes cleared.
struct PaddedMasks {
    std::uint64_t ones;
    std::uint64_t dashes;
};

// The shift that moves the highest of width bits to the top of a byte.
std::uint32_t padOf(std::uint32_t width)
{
    return (8u - width % 8u) % 8u;
}

PaddedMasks paddedMasks(std::uint32_t pad, MaskCube prime)
{
    return PaddedMasks{std::uint64_t{prime.ones & ~prime.dashes} << pad,
                       std::uint64_t{prime.dashes} << pad};
}

// Writes the text of the low width bits of prime (width at most 32), the
// highest bit first, then up to TEXT_SPILL bytes of no meaning, up to a
// multiple of eight.
void spilledMaskText(std::uint32_t width, MaskCube prime, char* text)
{
    const PaddedMasks masks = paddedMasks(padOf(width), prime);
    for (std::uint32_t shift = (width + 7u) / 8u * 8u; shift > 0u; text += 8) {
        shift -= 8u;
        byteText(masks.ones, masks.dashes, shift, text);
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
        std::memset(block.bytes.get(), '0', piece);
        block.used = piece;
        zeros -= piece;
        tickMeter(block.meter, static_cast<std::int64_t>(piece / LONG_LINE_BYTES_PER_UNIT));
    }
    char* const text = reserveBlock(block, MASK_BITS + 1u);
    spilledMaskText(MASK_BITS, prime, text);
    text[MASK_BITS] = '\n';
    block.used += MASK_BITS + 1u;
}

// Lines of up to 32 positions, each the masks' text and the line end, the
// text in BYTES pieces of eight characters (BYTES = ceil(n / 8)), so that
// the pieces of a line are written one after the other without a loop.
template <std::uint32_t BYTES>
void appendMaskLines(ReportBlock& block, std::int32_t n, const MaskCube* first,
                     const MaskCube* last)
{
    const std::uint32_t pad = padOf(static_cast<std::uint32_t>(n));
    const std::size_t lineBytes = static_cast<std::size_t>(n) + 1u;
    for (const MaskCube* at = first; at != last; ++at) {
        const MaskCube prime = *at;
        if (!block.ok) {
            return; // nothing more can arrive
        }
        char* const text = reserveBlock(block, lineBytes + TEXT_SPILL);
        const PaddedMasks masks = paddedMasks(pad, prime);
        for (std::uint32_t piece = 0; piece < BYTES; ++piece) {
            byteText(masks.ones, masks.dashes, 8u * (BYTES - 1u - piece), text + 8u * piece);
        }
        text[n] = '\n';
        block.used += lineBytes;
    }
}

// The lines of the primes from first to last (not included).
void appendLineSlice(ReportBlock& block, std::int32_t n, const MaskCube* first,
                     const MaskCube* last)
{
    switch ((n + 7) / 8) {
    case 0:
        appendMaskLines<0>(block, n, first, last);
        return;
    case 1:
        appendMaskLines<1>(block, n, first, last);
        return;
    case 2:
        appendMaskLines<2>(block, n, first, last);
        return;
    case 3:
        appendMaskLines<3>(block, n, first, last);
        return;
    case 4:
        appendMaskLines<4>(block, n, first, last);
        return;
    default:
        break;
    }
    const std::size_t lineBytes = static_cast<std::size_t>(n) + 1u;
    for (const MaskCube* at = first; at != last && block.ok; ++at) {
        if (n > BLOCK_LINE) {
            appendLongLine(block, n, *at);
            continue;
        }
        char* const text = reserveBlock(block, lineBytes);
        primeTextFromMasks(n, *at, text);
        text[lineBytes - 1u] = '\n';
        block.used += lineBytes;
    }
}

void appendCubeLines(ReportBlock& block, std::int32_t n, const std::vector<MaskCube>& primes)
{
    forEachSlice(block, primes.size(), [&](std::size_t from, std::size_t to) {
        appendLineSlice(block, n, primes.data() + from, primes.data() + to);
        setPhaseDone(block.meter, static_cast<double>(to) / static_cast<double>(primes.size()));
    });
}

// The bytes of the number line of numbers over n variables.
std::size_t numberLineBytes(std::int32_t n, const std::vector<std::int32_t>& numbers,
                            WorkMeter& meter)
{
    const std::uint32_t kept = keptBits(n);
    std::size_t bytes = 1u; // the line end
    forEachSlice(meter, numbers.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            const std::int32_t value = bitsAsSigned(static_cast<std::uint32_t>(numbers[at]) & kept);
            std::uint32_t magnitude = static_cast<std::uint32_t>(value);
            magnitude = value < 0 ? 0u - magnitude : magnitude;
            std::size_t digits = 1u;
            for (; magnitude >= 10u; magnitude /= 10u) {
                ++digits;
            }
            bytes += digits + (value < 0 ? 2u : 1u); // the sign, the digits, the space
        }
    });
    return bytes;
}

// Room in text for the whole report at once: text grown by doubling would
// copy itself, hundreds of megabytes in one step that no flag can stop.
// Leaves text as it is when the report would not fit a string anyway.
void reserveReport(std::string& text, std::int32_t n, const std::vector<std::int32_t>& minterms,
                   const std::vector<std::int32_t>& dontCares, std::size_t primes, WorkMeter& meter)
{
    const std::size_t line = static_cast<std::size_t>(n) + 1u;
    if (primes > 0u && line > (text.max_size() - HEADER_ROOM) / primes) {
        return;
    }
    const std::size_t bytes = HEADER_ROOM + line * primes + numberLineBytes(n, minterms, meter) +
                              numberLineBytes(n, dontCares, meter);
    if (bytes < text.max_size() - text.size()) {
        text.reserve(text.size() + bytes);
    }
}

} // namespace

std::int32_t reportedNumber(std::int32_t n, std::int32_t number)
{
    return bitsAsSigned(static_cast<std::uint32_t>(number) & keptBits(n));
}

void primeTextFromMasks(std::int32_t n, MaskCube prime, char* text)
{
    if (n > MASK_BITS) {
        std::memset(text, '0', static_cast<std::size_t>(n - MASK_BITS));
        spilledMaskText(MASK_BITS, prime, text + (n - MASK_BITS)); // 32 bits: nothing spills
        return;
    }
    char spilled[MASK_BITS + TEXT_SPILL];
    spilledMaskText(static_cast<std::uint32_t>(n < 0 ? 0 : n), prime, spilled);
    std::memcpy(text, spilled, static_cast<std::size_t>(n < 0 ? 0 : n));
}

bool writeReportTo(OutputSink& sink, std::int32_t n, const std::vector<std::int32_t>& minterms,
                   const std::vector<std::int32_t>& dontCares, const std::vector<MaskCube>& primes,
                   WorkMeter& meter)
{
    if (sink.text != nullptr) {
        reserveReport(*sink.text, n, minterms, dontCares, primes.size(), meter);
    }
    ReportBlock block{sink, meter, std::unique_ptr<char[]>(new char[BLOCK_BYTES]), 0u, true};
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
