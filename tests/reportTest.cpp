#include "../app/report.h"

#include "testSupport.h"

namespace
{

std::string reportOf(std::int32_t n, const std::vector<std::int32_t>& minterms,
                     const std::vector<std::int32_t>& dontCares,
                     const std::vector<MaskCube>& primes)
{
    std::string text;
    OutputSink sink = textSink(text);
    EXPECT_TRUE(writeReportTo(sink, n, minterms, dontCares, primes));
    return text;
}

TEST(WriteReport, PrintsTheNumbersAsTheirCubesReadAndThePrimesInTheirOrder)
{
    EXPECT_EQ("\n.i 3\n.m\n5 1 1 \n.d\n7 \n.p 2\n101\n-0-\n.end\n",
              reportOf(3, {13, 1, 1}, {-1}, {{5u, 0u}, {0u, 5u}}));
}

TEST(WriteReport, PrintsNegativeValuesOfWideCubes)
{
    EXPECT_EQ("\n.i 32\n.m\n-2147483648 \n.d\n\n.p 0\n.end\n", reportOf(32, {INT32_MIN}, {}, {}));
}

} // namespace
