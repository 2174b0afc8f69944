#include "../report/report.h"

#include "testSupport.h"

namespace
{

std::string reportOf(std::int32_t n, const std::vector<std::int32_t>& minterms,
                     const std::vector<std::int32_t>& dontCares,
                     const std::vector<MaskCube>& primes)
{
    std::string text;
    OutputSink sink = textSink(text);
    WorkMeter meter = quietWorkMeter();
    EXPECT_TRUE(writeReportTo(sink, n, minterms, dontCares, primes, meter));
    return text;
}

TEST(WriteReport, PrintsTheNumbersAsTheirCubesReadAndThePrimesInTheirOrder)
{
    EXPECT_EQ("\n.i 3\n.m\n5 1 1 \n.d\n7 \n.p 2\n101\n-0-\n.end\n",
              reportOf(3, {13, 1, 1}, {-1}, {{5u, 0u}, {0u, 5u}}));
}

// The text of a prime a position at a time: bit b is position n - 1 - b,
// and positions left of the 32 rightmost are '0'.
std::string textOneByOne(std::int32_t n, MaskCube prime)
{
    std::string text;
    for (std::int32_t position = 0; position < n; ++position) {
        const std::int32_t bit = n - 1 - position;
        const std::uint32_t mask =
            bit < 32 ? std::uint32_t{1} << static_cast<std::uint32_t>(bit) : 0u;
        text += (prime.dashes & mask) != 0u ? '-' : ((prime.ones & mask) != 0u ? '1' : '0');
    }
    return text;
}

// Widths on both sides of every byte of the masks, and past the 32 bits;
// masks with dashes and ones in every byte, at the top bit and at bit 0.
TEST(PrimeText, WritesEveryWidthAPositionAtATimeWould)
{
    const std::int32_t widths[] = {0, 1, 2, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 40, 4097};
    const MaskCube primes[] = {{0u, 0u},
                               {0xFFFFFFFFu, 0u},
                               {0u, 0xFFFFFFFFu},
                               {0x80000001u, 0x40000002u},
                               {0x5A3C0F81u, 0x2543F07Eu},
                               {0x00010000u, 0x0000FF00u}};
    for (const std::int32_t n : widths) {
        for (const MaskCube prime : primes) {
            const std::uint32_t kept = n >= 32 ? ~0u : (std::uint32_t{1} << n) - 1u;
            const MaskCube cut{prime.ones & kept, prime.dashes & kept};
            SCOPED_TRACE(std::to_string(n) + " positions, ones " + std::to_string(cut.ones) +
                         ", dashes " + std::to_string(cut.dashes));
            std::string text(static_cast<std::size_t>(n), '?');
            primeTextFromMasks(n, cut, text.data());
            EXPECT_EQ(textOneByOne(n, cut), text);
            const std::string report = reportOf(n, {}, {}, {cut, cut});
            const std::string lines = textOneByOne(n, cut) + "\n" + textOneByOne(n, cut) + "\n";
            EXPECT_EQ(lines + ".end\n", report.substr(report.size() - lines.size() - 5u));
        }
    }
}

TEST(WriteReport, PrintsNegativeValuesOfWideCubes)
{
    EXPECT_EQ("\n.i 32\n.m\n-2147483648 \n.d\n\n.p 0\n.end\n", reportOf(32, {INT32_MIN}, {}, {}));
}

// Numbers are written four digits at a time: every count of digits, and
// the values on both sides of each power of ten, as %d writes them.
TEST(WriteReport, PrintsEveryNumberAsPrintfWould)
{
    std::vector<std::int32_t> numbers = {0, INT32_MAX, INT32_MIN, -1};
    for (std::int32_t power = 1; power <= 1000000000; power *= 10) {
        numbers.insert(numbers.end(), {power - 1, power, power + 1, -power, 1 - power});
        if (power == 1000000000) {
            break;
        }
    }
    std::string expected = "\n.i 32\n.m\n";
    for (const std::int32_t number : numbers) {
        expected += std::to_string(number) + " ";
    }
    expected += "\n.d\n\n.p 0\n.end\n";
    EXPECT_EQ(expected, reportOf(32, numbers, {}, {}));
}

} // namespace

namespace
{

// The text of a prime over n positions, built a position at a time.
std::string slowText(std::int32_t n, MaskCube prime)
{
    std::string text;
    for (std::int32_t position = 0; position < n; ++position) {
        const std::int32_t bit = n - 1 - position;
        if (bit >= 32) {
            text += '0';
            continue;
        }
        const std::uint32_t mask = std::uint32_t{1} << static_cast<std::uint32_t>(bit);
        text += (prime.dashes & mask) != 0u ? '-' : ((prime.ones & mask) != 0u ? '1' : '0');
    }
    return text;
}

// The report built the slow way, a number and a line at a time.
std::string slowReport(std::int32_t n, const std::vector<std::int32_t>& minterms,
                       const std::vector<std::int32_t>& dontCares,
                       const std::vector<MaskCube>& primes)
{
    std::string text = "\n.i " + std::to_string(n) + "\n.m\n";
    for (const std::int32_t number : minterms) {
        text += std::to_string(reportedNumber(n, number)) + " ";
    }
    text += "\n.d\n";
    for (const std::int32_t number : dontCares) {
        text += std::to_string(reportedNumber(n, number)) + " ";
    }
    text += "\n.p " + std::to_string(primes.size()) + "\n";
    for (const MaskCube prime : primes) {
        text += slowText(n, prime) + "\n";
    }
    return text + ".end\n";
}

struct LongReportCase {
    const char* name;
    std::int32_t n;
    std::int32_t numbers; // minterms 0, 7919, 2 * 7919, ... and as many don't-cares
    std::int32_t primes;  // primes of varied masks
};

// Reports larger than the block they are gathered in: number lines, cube
// lines, and lines longer than a block, each across its flushes.
const LongReportCase longReportCases[] = {
    {"number lines of over 100 KB", 20, 20000, 3},
    {"cube lines of over 200 KB", 16, 2, 12000},
    {"lines of 70,000 positions", 70000, 3, 3},
    {"lines of 5,000 positions", 5000, 3, 40},
    {"lines of 4,096 positions, the longest gathered whole", 4096, 3, 40},
};

TEST(WriteReport, WritesReportsAcrossItsBlocksAsTheyReadLineByLine)
{
    for (const LongReportCase& row : longReportCases) {
        SCOPED_TRACE(row.name);
        std::vector<std::int32_t> minterms;
        std::vector<std::int32_t> dontCares;
        for (std::int32_t number = 0; number < row.numbers; ++number) {
            minterms.push_back(number * 7919);
            dontCares.push_back(-number * 104729);
        }
        std::vector<MaskCube> primes;
        for (std::int32_t prime = 0; prime < row.primes; ++prime) {
            const std::uint32_t dashes = static_cast<std::uint32_t>(prime) * 2654435761u;
            const std::uint32_t ones = ~dashes & (static_cast<std::uint32_t>(prime) * 40503u);
            primes.push_back(MaskCube{ones, dashes});
        }
        EXPECT_EQ(slowReport(row.n, minterms, dontCares, primes),
                  reportOf(row.n, minterms, dontCares, primes));
    }
}

// Widths that are not a multiple of 8 write their lines eight characters
// at a time, up to 7 bytes past the line, which the block must have room
// for. Copies of minterm 0 give one line per copy; counts from 6,000 put
// the block's end at every place within a line, once the number line of
// 12 KB has gone before.
TEST(WriteReport, LinesOfEveryWidthEndTheBlockAtEveryPlace)
{
    for (const std::int32_t n : {9, 17, 25}) {
        for (std::int32_t copies = 6000; copies < 6000 + n + 1; ++copies) {
            SCOPED_TRACE(std::to_string(n) + " variables, " + std::to_string(copies) + " copies");
            const pimgen::Function function{
                n, std::vector<std::int32_t>(static_cast<std::size_t>(copies), 0), {}};
            std::string report;
            ASSERT_EQ(pimgen::Status::ok, pimgen::reportText(function, pimgen::Options{}, report));
            const std::vector<MaskCube> primes(static_cast<std::size_t>(copies), MaskCube{0u, 0u});
            EXPECT_TRUE(slowReport(n, function.minterms, {}, primes) == report);
        }
    }
}

} // namespace
