/*
 * Checks that the prime generators leave the right primes in the right list order. Fixed rows pin
 * down small cases, the all-pairs pass and a brute force confirm the lookup pass, and the lookup
 * pass then serves as the reference for the engines behind generatePrimesWith. A test builds a
 * ProblemDescription from plain numbers, runs a generator that fills its prime list, reads the
 * list back as texts or masks, and releases the description. The random inputs come from
 * generators with fixed seeds, so their draws follow from the order of the calls.
 */
#include "../primes/primes.h"

#include "../primes/engines.h"
#include "../reference/tabular.h"
#include "testSupport.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace
{

using Generator = void (*)(ProblemDescription*, GenerationCounts*);

// One input with its expected prime list. The numbers may exceed 2^n - 1 and may repeat, within
// one list or across both.
struct PrimesCase {
    const char* name;
    std::int32_t n;
    std::vector<std::int32_t> minterms;
    std::vector<std::int32_t> dontCares;
    std::vector<std::string> primes; // in list order
};

// In these rows primes with more dashes come first. Repeated input shows up in the result only
// while it stays uncombined: {3, 3} gives "11" twice, but {1, 3, 3} gives "-1" once.
const PrimesCase primesCases[] = {
    {"ten minterms",
     4,
     {0, 1, 2, 5, 6, 7, 8, 9, 10, 14},
     {},
     {"--10", "-00-", "-0-0", "011-", "01-1", "0-01"}},
    {"odd numbers", 3, {1, 3, 5, 7}, {}, {"--1"}},
    {"with don't-cares", 4, {4, 8, 10, 11, 12, 15}, {9, 14}, {"1-1-", "1--0", "10--", "-100"}},
    {"nothing combines", 3, {0, 6, 5}, {3}, {"110", "101", "011", "000"}},
    {"prime of don't-cares only", 3, {0}, {6, 7}, {"11-", "000"}},
    {"all eight minterms", 3, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {"---"}},
    {"twice, uncombined", 2, {3, 3}, {}, {"11", "11"}},
    {"twice, combined", 2, {1, 3, 3}, {}, {"-1"}},
    {"minterm and don't-care", 2, {0}, {0}, {"00", "00"}},
    {"minterm among don't-cares", 2, {2}, {2, 3}, {"1-"}},
    {"numbers that build one cube", 3, {1, 9}, {}, {"001", "001"}},
    {"no terms", 4, {}, {}, {}},
    {"don't-cares only", 2, {}, {0, 1}, {"0-"}},
    {"no variables", 0, {5, 7}, {1}, {"", "", ""}},
    {"one variable", 1, {0, 1}, {}, {"-"}},
    {"one variable, one minterm", 1, {1}, {}, {"1"}},
    {"seventeen variables", 17, {0, 65536, 1}, {}, {"0000000000000000-", "-0000000000000000"}},
};

// Runs every row on a fresh description and passes no counts, so a generator given here must
// accept a null GenerationCounts pointer.
void checkCases(Generator generate)
{
    for (const PrimesCase& row : primesCases) {
        SCOPED_TRACE(row.name);
        ProblemDescription* const description =
            makeDescriptionOf(row.n, row.minterms, row.dontCares);
        // Read back from the built list rather than taken from row.minterms, so the later
        // comparison does not depend on how a number past 2^n, such as 9 with three variables, is
        // stored.
        const std::vector<std::int32_t> before = listValues(row.n, description->minterms);
        generate(description, nullptr);
        EXPECT_EQ(row.primes, listTexts(row.n, description->primes));
        EXPECT_EQ(static_cast<std::int32_t>(row.primes.size()), description->primeCount);
        EXPECT_EQ(before, listValues(row.n, description->minterms)); // left as they were
        for (const TermNode* node = description->minterms; node != nullptr; node = node->next) {
            // The generator may not leave a mark on the input nodes, even if it uses the field
            // while it works.
            EXPECT_EQ(0u, node->used);
        }
        releaseProblemDescription(description);
    }
}

TEST(GeneratePrimesLookup, LeavesThePrimeListInTheReportOrder)
{
    checkCases(generatePrimesLookup);
}

TEST(GeneratePrimesAllPairs, LeavesThePrimeListInTheReportOrder)
{
    checkCases(generatePrimesAllPairs);
}

// The engine of the row of PRIME_ENGINES that checkCases runs.
PrimeEngine engineOfCases = PrimeEngine::automatic;

// Adapts generatePrimesWith to the Generator signature. A plain function pointer cannot carry a
// captured engine, so the choice travels through engineOfCases, which must be set before
// checkCases is called. The counts are ignored.
void generateWithEngineOfCases(ProblemDescription* description, GenerationCounts*)
{
    generatePrimesWith(description, engineOfCases);
}

TEST(GeneratePrimes, EveryEngineLeavesThePrimeListInTheReportOrder)
{
    for (const PrimeEngineName& engine : PRIME_ENGINES) {
        SCOPED_TRACE(engine.name);
        engineOfCases = engine.engine;
        checkCases(generateWithEngineOfCases);
    }
}

TEST(GeneratePrimesLookup, CountsTheTermsOfEachGeneration)
{
    ProblemDescription* const description = makeDescriptionOf(3, {0, 1, 2, 3, 4, 5, 6, 7}, {});
    GenerationCounts counts{};
    generatePrimesLookup(description, &counts);
    EXPECT_EQ(4, counts.generations); // 8 minterms, 12 edges, 6 faces, 1 cube
    EXPECT_EQ(8, counts.terms[0]);
    // 3 places for the dash times 4 values of the other two variables.
    EXPECT_EQ(12, counts.terms[1]);
    // 3 places for the one fixed variable times its 2 values. Two different pairs of edges combine
    // to the same face, so this count holds only if such repeats are merged.
    EXPECT_EQ(6, counts.terms[2]);
    EXPECT_EQ(1, counts.terms[3]);
    releaseProblemDescription(description);
}

// A random function: numbers drawn from a few free positions above a random
// base, so that terms combine, with duplicates, overlaps and numbers past 2^n.
ProblemDescription* randomDescription(std::mt19937& random, std::int32_t n)
{
    // With n = 0 there are no shifts, so every number drawn equals base.
    const std::int32_t freeBits = n < 8 ? n : 8;
    const std::uint32_t base = static_cast<std::uint32_t>(random());
    std::vector<std::uint32_t> shifts;
    for (std::int32_t bit = 0; bit < freeBits; ++bit) {
        // Shifts cover all 32 bits whatever n is, so two numbers can differ only in bits above the
        // n variables. A shift may also be drawn twice, and two flips of the same bit cancel out.
        shifts.push_back(static_cast<std::uint32_t>(random()) % 32u);
    }
    // 0 to 39 draws, so an empty function can come up too.
    const std::uint32_t count = static_cast<std::uint32_t>(random()) % 40u;
    std::vector<std::int32_t> lists[2];
    for (std::uint32_t term = 0; term < count; ++term) {
        std::uint32_t number = base;
        for (const std::uint32_t shift : shifts) {
            number ^= (static_cast<std::uint32_t>(random()) & 1u) << shift;
        }
        const bool dontCare = random() % 5u == 0u;
        lists[dontCare ? 1 : 0].push_back(static_cast<std::int32_t>(number));
        if (random() % 10u == 0u) {
            // The copy picks its list anew with even odds, so a number may stand twice in one list
            // or once in each.
            lists[random() % 2u].push_back(static_cast<std::int32_t>(number)); // duplicate
        }
    }
    return makeDescriptionOf(n, lists[0], lists[1]);
}

TEST(GeneratePrimesLookup, MatchesTheAllPairsPassOnRandomFunctions)
{
    const std::int32_t sizes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                  10, 15, 16, 17, 31, 32, 33, 40, 64, 80};
    std::mt19937 random(20261222u);
    for (std::int32_t round = 0; round < 3000; ++round) {
        // 20 sizes over 3000 rounds give 150 rounds for each size.
        const std::int32_t n =
            sizes[static_cast<std::size_t>(round) % (sizeof sizes / sizeof sizes[0])];
        ProblemDescription* const fast = randomDescription(random, n);
        // Copied from the lists of the first description before either pass runs, so both passes
        // get the same terms in the same order. The comparison needs that, as the order of the
        // primes is checked too.
        ProblemDescription* const reference =
            makeDescriptionOf(n, listValues(n, fast->minterms), listValues(n, fast->dontCares));
        GenerationCounts fastCounts{};
        GenerationCounts referenceCounts{};
        generatePrimesLookup(fast, &fastCounts);
        generatePrimesAllPairs(reference, &referenceCounts);
        ASSERT_EQ(listTexts(n, reference->primes), listTexts(n, fast->primes))
            << "round " << round << ", " << n << " variables";
        ASSERT_EQ(reference->primeCount, fast->primeCount);
        ASSERT_EQ(referenceCounts.generations, fastCounts.generations);
        // The assertion above has shown both generation counts equal, so one bound serves both
        // arrays.
        for (std::int32_t g = 0; g < fastCounts.generations; ++g) {
            ASSERT_EQ(referenceCounts.terms[g], fastCounts.terms[g]) << "generation " << g;
        }
        releaseProblemDescription(fast);
        releaseProblemDescription(reference);
    }
}

// The distinct primes that the lookup pass leaves, as masks.
std::vector<MaskCube> distinctMasks(std::int32_t n, const TermNode* head)
{
    std::vector<MaskCube> masks;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        masks.push_back(masksFromCube(n, node->cube));
    }
    // std::unique drops only neighbouring equals, so the masks must be sorted first.
    masks = sortCubes(masks);
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    return masks;
}

TEST(GeneratePrimesLookup, FindsExactlyThePrimeImplicantsOfRandomFunctions)
{
    std::mt19937 random(7u);
    for (std::int32_t round = 0; round < 3000; ++round) {
        const std::int32_t n = 1 + round % 8;
        const std::uint32_t size = 1u << n;
        // Ranges from 0 to 99 percent. At 0 no minterm is drawn, which exercises the empty
        // function.
        const std::uint32_t density = static_cast<std::uint32_t>(random()) % 100u;
        std::vector<std::int32_t> lists[2];
        std::vector<std::uint32_t> points;
        for (std::uint32_t minterm = 0; minterm < size; ++minterm) {
            if (static_cast<std::uint32_t>(random()) % 100u < density) {
                // Each number goes into exactly one list, about a quarter of them into the
                // don't-cares. That keeps the input free of duplicates, which the check on
                // distinct primes below depends on.
                lists[random() % 4u == 0u ? 1 : 0].push_back(static_cast<std::int32_t>(minterm));
                // Don't-cares count as points as well, because primes are formed from both lists
                // together. The loop runs upwards, so points is sorted.
                points.push_back(minterm);
            }
        }
        ProblemDescription* const description = makeDescriptionOf(n, lists[0], lists[1]);
        generatePrimesLookup(description);
        const std::vector<std::string> found = listTexts(n, description->primes);
        const std::set<std::string> distinct(found.begin(), found.end());
        ASSERT_EQ(found.size(), distinct.size()) << "no duplicates without duplicate input";
        if (lists[0].empty() && lists[1].empty()) {
            ASSERT_TRUE(found.empty());
        } else {
            // Compares whole vectors, so the brute force has to return its cubes in the order of
            // sortCubes.
            ASSERT_EQ(bruteForcePrimes(points, n), distinctMasks(n, description->primes))
                << "round " << round;
        }
        releaseProblemDescription(description);
    }
}

// A dense function in shuffled input order: each of the 2^n numbers in with
// a random density, some given twice or also as a don't-care.
ProblemDescription* denseShuffledDescription(std::mt19937& random, std::int32_t n)
{
    // 20 to 100 percent, so a full function is possible.
    const std::uint32_t density = 20u + static_cast<std::uint32_t>(random()) % 81u;
    std::vector<std::pair<std::uint32_t, std::int32_t>> drawn; // (draw, number)
    for (std::int32_t number = 0; number < (1 << n); ++number) {
        if (static_cast<std::uint32_t>(random()) % 100u >= density) {
            continue;
        }
        // The random draw is the sort key, and sorting by it below shuffles the numbers. A copy
        // gets a draw of its own and so lands at an unrelated place.
        drawn.emplace_back(static_cast<std::uint32_t>(random()), number);
        if (random() % 16u == 0u) {
            drawn.emplace_back(static_cast<std::uint32_t>(random()), number); // a copy
        }
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::int32_t> lists[2];
    for (const auto& pair : drawn) {
        // The same draw also picks the list. If 5 is drawn with key 8 and copied with key 13, it
        // ends up both as a don't-care and as a minterm.
        lists[pair.first % 4u == 0u ? 1 : 0].push_back(pair.second);
    }
    return makeDescriptionOf(n, lists[0], lists[1]);
}

// The function of one round of a differential test: every third a dense
// shuffled one of up to denseLimit variables, the others drawn over the
// sizes in turn.
template <std::size_t count>
ProblemDescription* drawnDescription(std::mt19937& random, std::int32_t round,
                                     const std::int32_t (&sizes)[count], std::int32_t denseLimit)
{
    // With a limit of 11, round 2 gives 3 variables, round 5 gives 6 and round 11 gives 1.
    if (round % 3 == 2) {
        return denseShuffledDescription(random, 1 + round % denseLimit);
    }
    return randomDescription(random, sizes[static_cast<std::size_t>(round) % count]);
}

// The order rule alone: the lookup pass's primes, as a set, put in order by
// the rule, give the lookup pass's list.
TEST(PrimeOrder, GivesTheTabularOrderFromThePrimesAlone)
{
    const std::int32_t sizes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 17, 31, 32, 33, 40};
    std::mt19937 random(99u);
    for (std::int32_t round = 0; round < 6000; ++round) {
        ProblemDescription* const reference = drawnDescription(random, round, sizes, 9);
        // Read from the description, since a dense round has a variable count that does not come
        // from sizes.
        const std::int32_t size = reference->inputCount;
        generatePrimesLookup(reference);
        WorkMeter meter = quietWorkMeter();
        // The index is built after the pass has run, so it relies on the pass leaving both input
        // lists intact.
        InputIndex index = makeInputIndex(size, numbersOfList(size, reference->minterms),
                                          numbersOfList(size, reference->dontCares), meter);
        // distinctMasks sorts the primes and so discards the order of the list. What reportOrder
        // returns can then come only from the index and the rule.
        const std::vector<MaskCube> ordered =
            reportOrder(index, distinctMasks(size, reference->primes), meter);
        ASSERT_EQ(masksOfList(size, reference->primes), ordered)
            << "round " << round << ", " << size << " variables";
        releaseProblemDescription(reference);
    }
}

// Each engine's list against the lookup pass's, byte for byte. Returns
// false after the first difference, which it reports.
bool matchesLookup(std::int32_t n, const std::vector<std::int32_t>& minterms,
                   const std::vector<std::int32_t>& dontCares)
{
    // The expected texts are copied out before the release. Each engine below gets a new
    // description, because a run fills the prime list of the one it is given.
    ProblemDescription* const reference = makeDescriptionOf(n, minterms, dontCares);
    generatePrimesLookup(reference);
    const std::vector<std::string> expected = listTexts(n, reference->primes);
    releaseProblemDescription(reference);
    bool same = true;
    for (const PrimeEngineName& engine : PRIME_ENGINES) {
        if (!same) {
            break;
        }
        if (engine.engine == PrimeEngine::dense && n > 16) {
            continue; // a bitmap of 2^n bits for a few dozen points: the automatic engine's case
        }
        ProblemDescription* const description = makeDescriptionOf(n, minterms, dontCares);
        generatePrimesWith(description, engine.engine);
        EXPECT_EQ(expected, listTexts(n, description->primes)) << "engine " << engine.name;
        EXPECT_EQ(static_cast<std::int32_t>(expected.size()), description->primeCount);
        // EXPECT_EQ records a failure but gives no result to return, so the lists are compared
        // again here. A difference ends the loop before the next engine.
        same = expected == listTexts(n, description->primes);
        releaseProblemDescription(description);
    }
    return same;
}

TEST(GeneratePrimes, MatchesTheLookupPassOnRandomFunctions)
{
    const std::int32_t sizes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                  12, 15, 16, 17, 20, 24, 25, 31, 32, 33, 40};
    std::mt19937 random(20261223u);
    for (std::int32_t round = 0; round < 4000; ++round) {
        ProblemDescription* const drawn = drawnDescription(random, round, sizes, 11);
        const std::int32_t size = drawn->inputCount;
        const bool same = matchesLookup(size, listValues(size, drawn->minterms),
                                        listValues(size, drawn->dontCares));
        // Released before the assertion, because a failing ASSERT_TRUE returns from the test at
        // once.
        releaseProblemDescription(drawn);
        ASSERT_TRUE(same) << "round " << round << ", " << size << " variables";
    }
}

// Structured functions: the number of a point is built from its variables
// by an order (a permutation of bit positions), so that the same function
// is also tried with its variables interleaved.
struct StructuredCase {
    const char* name;
    std::int32_t n;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // It receives n so that the adder rows can work out their operand width.
    bool (*inSet)(std::uint32_t point, std::int32_t n);
};

const StructuredCase structuredCases[] = {
    {"all points", 10, [](std::uint32_t, std::int32_t) { return true; }},
    {"parity", 10, [](std::uint32_t point, std::int32_t) { return bitCount(point) % 2 == 1; }},
    {"majority", 9, [](std::uint32_t point, std::int32_t n) { return 2 * bitCount(point) > n; }},
    {"threshold 3 of 8", 8, [](std::uint32_t point, std::int32_t) { return bitCount(point) >= 3; }},
    {"adder carry", 8,
     [](std::uint32_t point, std::int32_t n) { return (adderSum(point, n) >> (n / 2)) != 0u; }},
    {"adder carry with carry-in", 9,
     [](std::uint32_t point, std::int32_t n) { return (adderSum(point, n) >> (n / 2)) != 0u; }},
    {"adder top sum bit", 8,
     [](std::uint32_t point, std::int32_t n) {
         // With n = 8 the operands have 4 bits, so bit 3 is the top sum bit and bit 4 the carry. 5
         // + 3 = 8 sets bit 3, while 9 + 8 = 17 sets the carry but not bit 3.
         return ((adderSum(point, n) >> (n / 2 - 1)) & 1u) != 0u;
     }},
    {"adder top sum bit with carry-in", 9,
     [](std::uint32_t point, std::int32_t n) {
         // The ninth variable is the carry-in. n / 2 rounds down to 4, so the bit tested is again
         // bit 3.
         return ((adderSum(point, n) >> (n / 2 - 1)) & 1u) != 0u;
     }},
};

// The variables in their own order, reversed, and with the two halves
// interleaved.
std::vector<std::vector<std::int32_t>> variableOrders(std::int32_t n)
{
    std::vector<std::int32_t> straight, reversed, interleaved;
    for (std::int32_t bit = 0; bit < n; ++bit) {
        straight.push_back(bit);
        reversed.push_back(n - 1 - bit);
        interleaved.push_back(bit % 2 == 0 ? bit / 2 : n / 2 + bit / 2);
    }
    return {straight, reversed, interleaved};
}

TEST(GeneratePrimes, MatchesTheLookupPassOnStructuredFunctions)
{
    for (const StructuredCase& row : structuredCases) {
        for (const std::vector<std::int32_t>& order : variableOrders(row.n)) {
            SCOPED_TRACE(row.name);
            std::vector<std::int32_t> minterms;
            std::vector<std::int32_t> dontCares;
            for (std::uint32_t point = 0; point < (1u << row.n); ++point) {
                if (!row.inSet(point, row.n)) {
                    continue;
                }
                std::uint32_t number = 0u;
                for (std::int32_t bit = 0; bit < row.n; ++bit) {
                    // Moves each bit of the point to its place in the order. With 8 variables
                    // reversed, point 1 becomes 128, so the numbers no longer arrive in ascending
                    // order.
                    number |= ((point >> bit) & 1u) << order[static_cast<std::size_t>(bit)];
                }
                // Every seventh point is a don't-care, and every eleventh is given twice.
                (number % 7u == 3u ? dontCares : minterms)
                    .push_back(static_cast<std::int32_t>(number));
                // The second copy goes to the minterms even if the first went to the don't-cares:
                // 38 leaves 3 modulo 7 and 5 modulo 11, so it stands in both lists, while 5 is a
                // minterm twice.
                if (number % 11u == 5u) {
                    minterms.push_back(static_cast<std::int32_t>(number));
                }
            }
            ASSERT_TRUE(matchesLookup(row.n, minterms, dontCares));
        }
    }
}

// A sub-cube of free variables inside 32 or 33, with noise points around it.
std::vector<std::int32_t> subCube(std::mt19937& random, std::int32_t freeBits, std::int32_t noise)
{
    // Supplies the values of the bits that are not free; the free ones are overwritten below.
    const std::uint32_t fixed = static_cast<std::uint32_t>(random());
    std::vector<std::uint32_t> bits(32);
    for (std::uint32_t bit = 0; bit < 32u; ++bit) {
        bits[bit] = bit;
    }
    // The first freeBits entries after the shuffle are the free positions. They are distinct, so
    // the cube has exactly 2^freeBits different numbers.
    std::shuffle(bits.begin(), bits.end(), random);
    std::vector<std::int32_t> numbers;
    for (std::uint32_t choice = 0; choice < (1u << freeBits); ++choice) {
        std::uint32_t number = fixed;
        for (std::int32_t bit = 0; bit < freeBits; ++bit) {
            const std::uint32_t place = std::uint32_t{1} << bits[static_cast<std::size_t>(bit)];
            // Sets or clears the bit, whatever fixed holds there. If the first two places are bits
            // 5 and 30, choice 2 clears bit 5 and sets bit 30.
            number = ((choice >> bit) & 1u) != 0u ? number | place : number & ~place;
        }
        numbers.push_back(static_cast<std::int32_t>(number));
    }
    for (std::int32_t point = 0; point < noise; ++point) {
        // Noise is drawn from all 32 bits without a check, so a point may repeat or fall inside
        // the cube.
        numbers.push_back(static_cast<std::int32_t>(random()));
    }
    std::shuffle(numbers.begin(), numbers.end(), random);
    return numbers;
}

TEST(GeneratePrimes, MatchesTheLookupPassOnSubCubesInThirtyTwoBits)
{
    std::mt19937 random(32u);
    // The numbers have 32 bits, so at 33 and 40 there are more variables than bits to fill them.
    for (const std::int32_t n : {32, 33, 40}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(matchesLookup(n, subCube(random, 8, 40), {}));
        // Two cubes with fixed bits of their own: 32 minterms, and 64 don't-cares with 10 noise
        // points.
        ASSERT_TRUE(matchesLookup(n, subCube(random, 5, 0), subCube(random, 6, 10)));
    }
}

// Too large for the tabular passes (3^20 implicants): the engines must agree,
// and the sub-cube is one prime with 20 dashes.
TEST(GeneratePrimes, EnginesAgreeOnASubCubeOfTwentyVariablesInThirtyTwo)
{
    std::mt19937 random(20u);
    const std::vector<std::int32_t> numbers = subCube(random, 20, 1000);
    std::vector<std::vector<std::string>> lists;
    // With no tabular result to compare with, the two engines are checked against each other.
    for (const PrimeEngine engine : {PrimeEngine::automatic, PrimeEngine::recursive}) {
        ProblemDescription* const description = makeDescriptionOf(32, numbers, {});
        generatePrimesWith(description, engine);
        lists.push_back(listTexts(32, description->primes));
        releaseProblemDescription(description);
    }
    EXPECT_EQ(lists[0], lists[1]);
    // Must stop the test on an empty list, since front() below needs an element.
    ASSERT_FALSE(lists[0].empty());
    // The sub-cube is expected at the head of the list. No prime can have more than 20 dashes, as
    // 21 would need 2^21 points and the input has 2^20 + 1000.
    EXPECT_EQ(20, std::count(lists[0].front().begin(), lists[0].front().end(), '-'));
}

} // namespace
