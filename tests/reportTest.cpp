#include "../app/report.h"

#include "testSupport.h"

namespace
{

TEST(WriteReport, NullDescriptionWritesNothing)
{
    EXPECT_EQ("", capturedOutput([] { writeReport(nullptr); }));
}

TEST(WriteReport, RecomputesNumbersFromCubesAndWalksThePrimes)
{
    ProblemDescription* const description = makeDescription(3, {13, 1, 1}, {-1});
    description->primes = makeTermNode(copyCube(1, description->minterms->cube));
    description->primeCount = 7; // printed as it stands, not counted
    EXPECT_EQ("\n.i 3\n.m\n5 1 1 \n.d\n7 \n.p 7\n101\n.end\n",
              capturedOutput([&] { writeReport(description); }));
    releaseProblemDescription(description);
}

TEST(WriteReport, PrintsNegativeValuesOfWideCubes)
{
    ProblemDescription* const description = makeDescription(32, {INT32_MIN}, {});
    EXPECT_EQ("\n.i 32\n.m\n-2147483648 \n.d\n\n.p 0\n.end\n",
              capturedOutput([&] { writeReport(description); }));
    releaseProblemDescription(description);
}

} // namespace
