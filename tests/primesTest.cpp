#include "../primes/primes.h"

#include "../primes/engines.h"
#include "../primes/tabular/tabular.h"
#include "testSupport.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace
{

using Generator = void (*)(ProblemDescription*, GenerationCounts*);

struct PrimesCase {
    const char* name;
    std::int32_t n;
    std::vector<std::int32_t> minterms;
    std::vector<std::int32_t> dontCares;
    std::vector<std::string> primes; // in list order
};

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

void checkCases(Generator generate)
{
    for (const PrimesCase& row : primesCases) {
        SCOPED_TRACE(row.name);
        ProblemDescription* const description = makeDescription(row.n, row.minterms, row.dontCares);
        const std::vector<std::int32_t> before = listValues(row.n, description->minterms);
        generate(description, nullptr);
        EXPECT_EQ(row.primes, listTexts(row.n, description->primes));
        EXPECT_EQ(static_cast<std::int32_t>(row.primes.size()), description->primeCount);
        EXPECT_EQ(before, listValues(row.n, description->minterms)); // left as they were
        for (const TermNode* node = description->minterms; node != nullptr; node = node->next) {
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

TEST(GeneratePrimes, NullDescriptionDoesNothing)
{
    generatePrimes(nullptr);
    generatePrimesLookup(nullptr);
    generatePrimesAllPairs(nullptr);
}

TEST(GeneratePrimesLookup, CountsTheTermsOfEachGeneration)
{
    ProblemDescription* const description = makeDescription(3, {0, 1, 2, 3, 4, 5, 6, 7}, {});
    GenerationCounts counts{};
    generatePrimesLookup(description, &counts);
    EXPECT_EQ(4, counts.generations); // 8 minterms, 12 edges, 6 faces, 1 cube
    EXPECT_EQ(8, counts.terms[0]);
    EXPECT_EQ(12, counts.terms[1]);
    EXPECT_EQ(6, counts.terms[2]);
    EXPECT_EQ(1, counts.terms[3]);
    releaseProblemDescription(description);
}

// A random function: numbers drawn from a few free positions above a random
// base, so that terms combine, with duplicates, overlaps and numbers past 2^n.
ProblemDescription* randomDescription(std::mt19937& random, std::int32_t n)
{
    const std::int32_t freeBits = n < 8 ? n : 8;
    const std::uint32_t base = static_cast<std::uint32_t>(random());
    std::vector<std::uint32_t> shifts;
    for (std::int32_t bit = 0; bit < freeBits; ++bit) {
        shifts.push_back(static_cast<std::uint32_t>(random()) % 32u);
    }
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
            lists[random() % 2u].push_back(static_cast<std::int32_t>(number)); // duplicate
        }
    }
    return makeDescription(n, lists[0], lists[1]);
}

TEST(GeneratePrimesLookup, MatchesTheAllPairsPassOnRandomFunctions)
{
    const std::int32_t sizes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                  10, 15, 16, 17, 31, 32, 33, 40, 64, 80};
    std::mt19937 random(20261222u);
    for (std::int32_t round = 0; round < 3000; ++round) {
        const std::int32_t n =
            sizes[static_cast<std::size_t>(round) % (sizeof sizes / sizeof sizes[0])];
        ProblemDescription* const fast = randomDescription(random, n);
        ProblemDescription* const reference =
            makeDescription(n, listValues(n, fast->minterms), listValues(n, fast->dontCares));
        GenerationCounts fastCounts{};
        GenerationCounts referenceCounts{};
        generatePrimesLookup(fast, &fastCounts);
        generatePrimesAllPairs(reference, &referenceCounts);
        ASSERT_EQ(listTexts(n, reference->primes), listTexts(n, fast->primes))
            << "round " << round << ", " << n << " variables";
        ASSERT_EQ(reference->primeCount, fast->primeCount);
        ASSERT_EQ(referenceCounts.generations, fastCounts.generations);
        for (std::int32_t g = 0; g < fastCounts.generations; ++g) {
            ASSERT_EQ(referenceCounts.terms[g], fastCounts.terms[g]) << "generation " << g;
        }
        releaseProblemDescription(fast);
        releaseProblemDescription(reference);
    }
}

// Every prime implicant of the set, by looking at all 3^n cubes: a cube is
// an implicant when every minterm it covers is in the set, and prime when
// no cube with one more dash is an implicant.
std::set<std::string> brutePrimes(std::int32_t n, const std::vector<bool>& inSet)
{
    std::set<std::string> implicants;
    std::int32_t cubes = 1;
    for (std::int32_t position = 0; position < n; ++position) {
        cubes *= 3;
    }
    for (std::int32_t index = 0; index < cubes; ++index) {
        std::string text;
        for (std::int32_t position = 0, rest = index; position < n; ++position, rest /= 3) {
            text += "01-"[rest % 3];
        }
        bool covered = true;
        for (std::uint32_t minterm = 0; covered && minterm < inSet.size(); ++minterm) {
            bool inside = true;
            for (std::int32_t position = 0; inside && position < n; ++position) {
                const char bit =
                    ((minterm >> static_cast<std::uint32_t>(n - 1 - position)) & 1u) != 0u ? '1'
                                                                                           : '0';
                inside = text[static_cast<std::size_t>(position)] == '-' ||
                         text[static_cast<std::size_t>(position)] == bit;
            }
            covered = !inside || inSet[minterm];
        }
        if (covered) {
            implicants.insert(text);
        }
    }
    std::set<std::string> primes;
    for (const std::string& text : implicants) {
        bool prime = true;
        for (std::size_t position = 0; prime && position < text.size(); ++position) {
            std::string larger = text;
            larger[position] = '-';
            prime = larger == text || implicants.count(larger) == 0;
        }
        if (prime) {
            primes.insert(text);
        }
    }
    return primes;
}

TEST(GeneratePrimesLookup, FindsExactlyThePrimeImplicantsOfRandomFunctions)
{
    std::mt19937 random(7u);
    for (std::int32_t round = 0; round < 3000; ++round) {
        const std::int32_t n = 1 + round % 8;
        const std::uint32_t size = 1u << n;
        const std::uint32_t density = static_cast<std::uint32_t>(random()) % 100u;
        std::vector<std::int32_t> lists[2];
        std::vector<bool> inSet(size, false);
        for (std::uint32_t minterm = 0; minterm < size; ++minterm) {
            if (static_cast<std::uint32_t>(random()) % 100u < density) {
                lists[random() % 4u == 0u ? 1 : 0].push_back(static_cast<std::int32_t>(minterm));
                inSet[minterm] = true;
            }
        }
        ProblemDescription* const description = makeDescription(n, lists[0], lists[1]);
        generatePrimesLookup(description);
        const std::vector<std::string> found = listTexts(n, description->primes);
        const std::set<std::string> distinct(found.begin(), found.end());
        ASSERT_EQ(found.size(), distinct.size()) << "no duplicates without duplicate input";
        if (lists[0].empty() && lists[1].empty()) {
            ASSERT_TRUE(found.empty());
        } else {
            ASSERT_EQ(brutePrimes(n, inSet), distinct) << "round " << round;
        }
        releaseProblemDescription(description);
    }
}

// The distinct primes that the lookup pass leaves, as masks.
std::vector<MaskCube> distinctMasks(std::int32_t n, const TermNode* head)
{
    std::vector<MaskCube> masks;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        const CubeMasks cube = masksFromCube(n, node->cube);
        masks.push_back(MaskCube{cube.ones, cube.dashes});
    }
    masks = sortCubes(masks);
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    return masks;
}

// A dense function in shuffled input order: each of the 2^n numbers in with
// a random density, some given twice or also as a don't-care.
ProblemDescription* denseShuffledDescription(std::mt19937& random, std::int32_t n)
{
    const std::uint32_t density = 20u + static_cast<std::uint32_t>(random()) % 81u;
    std::vector<std::pair<std::uint32_t, std::int32_t>> drawn; // (draw, number)
    for (std::int32_t number = 0; number < (1 << n); ++number) {
        if (static_cast<std::uint32_t>(random()) % 100u >= density) {
            continue;
        }
        drawn.emplace_back(static_cast<std::uint32_t>(random()), number);
        if (random() % 16u == 0u) {
            drawn.emplace_back(static_cast<std::uint32_t>(random()), number); // a copy
        }
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::int32_t> lists[2];
    for (const auto& pair : drawn) {
        lists[pair.first % 4u == 0u ? 1 : 0].push_back(pair.second);
    }
    return makeDescription(n, lists[0], lists[1]);
}

// The order rule alone: the lookup pass's primes, as a set, put in order by
// the rule, give the lookup pass's list.
TEST(PrimeOrder, GivesTheTabularOrderFromThePrimesAlone)
{
    const std::int32_t sizes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 17, 31, 32, 33, 40};
    std::mt19937 random(99u);
    for (std::int32_t round = 0; round < 6000; ++round) {
        const std::int32_t n =
            sizes[static_cast<std::size_t>(round) % (sizeof sizes / sizeof sizes[0])];
        ProblemDescription* const reference = round % 3 == 2
                                                  ? denseShuffledDescription(random, 1 + round % 9)
                                                  : randomDescription(random, n);
        const std::int32_t size = reference->inputCount;
        ProblemDescription* const ordered = makeDescription(
            size, listValues(size, reference->minterms), listValues(size, reference->dontCares));
        generatePrimesLookup(reference);
        pushPrimesInReportOrder(ordered, makeInputIndex(ordered),
                                distinctMasks(size, reference->primes));
        ASSERT_EQ(listTexts(size, reference->primes), listTexts(size, ordered->primes))
            << "round " << round << ", " << size << " variables";
        ASSERT_EQ(reference->primeCount, ordered->primeCount);
        releaseProblemDescription(reference);
        releaseProblemDescription(ordered);
    }
}

} // namespace
