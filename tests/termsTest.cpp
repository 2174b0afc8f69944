/*
 * Checks how cubes are packed into words, read back, printed, compared and combined, and how a
 * list of terms is built and released. A position takes two bits, with sixteen positions to a word
 * from the low end, so variable counts around 16 and 32 recur in the rows. Tables set readable
 * text beside the expected words, masks or result, and a trace or message names the row that
 * failed. cubeOfText packs such text by itself, taking only the word count from the code under
 * test, and serves as the reference for the mask and combination tests.
 */
#include "testSupport.h"

#include <string>
#include <vector>

namespace
{

// text is the printed line without its newline. words has three entries because the widest row, 33
// variables, takes 33 / 16 + 1 = 3 words; entries past a row's own word count are filler and are
// not compared. value can differ from number, since bits above n are dropped: number 3 over one
// variable has value 1.
struct MintermCase {
    std::int32_t n;
    std::int32_t number;
    const char* text;
    std::uint32_t words[3];
    std::int32_t ones;
    std::int32_t value;
};

// The codes of "101" are 1, 2, 1 from position 0, so its word is 1 + 2 * 4 + 1 * 16 = 25. A number
// has no bit past 31, so with 33 variables position 0 is written as 0 even for -1.
const MintermCase mintermCases[] = {
    {0, 7, "", {0, 0, 0}, 0, 0},  // no variables: one word, always zero
    {1, 0, "0", {2, 0, 0}, 0, 0}, // CODE_ZERO is 2, not 0
    {1, 1, "1", {1, 0, 0}, 1, 1}, //
    {1, 3, "1", {1, 0, 0}, 1, 1}, // bits above n are ignored
    {3, 13, "101", {25, 0, 0}, 2, 5},
    {4, 5, "0101", {102, 0, 0}, 2, 5}, // read two bits at a time from the right
    {15, 1, "000000000000001", {0x1AAAAAAAu, 0, 0}, 1, 1},
    {16, 65535, "1111111111111111", {0x55555555u, 0, 0}, 16, 65535}, // second word stays zero
    {16, 0, "0000000000000000", {0xAAAAAAAAu, 0, 0}, 0, 0},
    {17, 1, "00000000000000001", {0xAAAAAAAAu, 1, 0}, 1, 1}, // position 16 opens word 1
    {31,
     0x40000000,
     "1000000000000000000000000000000",
     {0xAAAAAAA9u, 0x2AAAAAAAu, 0},
     1,
     0x40000000},
    {32, -1, "11111111111111111111111111111111", {0x55555555u, 0x55555555u, 0}, 32, -1},
    {32,
     INT32_MIN,
     "10000000000000000000000000000000",
     {0xAAAAAAA9u, 0xAAAAAAAAu, 0},
     1,
     INT32_MIN}, // the sign bit goes to position 0
    {33, 5, "000000000000000000000000000000101", {0xAAAAAAAAu, 0x9AAAAAAAu, 1}, 2, 5},
    {33, -1, "011111111111111111111111111111111", {0x55555556u, 0x55555555u, 1}, 32, -1},
};

TEST(CubeFromMinterm, BuildsTheExpectedTextWordsOnesAndValue)
{
    for (const MintermCase& row : mintermCases) {
        SCOPED_TRACE(std::to_string(row.n) + " variables, number " + std::to_string(row.number));
        const std::int32_t wordCount = cubeWordCount(row.n);
        Cube cube[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}; // overwritten in full
        cubeFromMinterm(row.n, wordCount, row.number, cube);
        for (std::int32_t word = 0; word < wordCount; ++word) {
            EXPECT_EQ(row.words[word], cube[word]) << "word " << word;
        }
        EXPECT_EQ(row.ones, cubeOnes(row.n, cube));
        EXPECT_EQ(row.value, cubeValue(row.n, cube));
        // With no variables the newline is the whole output, so the row with empty text still
        // expects one character.
        EXPECT_EQ(std::string(row.text) + "\n", capturedOutput([&] { printCube(row.n, cube); }));
    }
}

// The masks cover the rightmost 32 positions, and a position in neither mask is a 0. Positions
// further left have no bit: in the 40-variable row eight zeros come first, and the 1 at position 8
// is bit 31.
struct MaskCase {
    std::int32_t n;
    const char* text;
    std::uint32_t ones;
    std::uint32_t dashes;
};

const MaskCase maskCases[] = {
    {0, "", 0u, 0u},
    {1, "-", 0u, 1u},
    {4, "01-1", 5u, 2u}, // bit b is position n - 1 - b
    {15, "-00000000000001", 1u, 0x4000u},
    {16, "-000000000000001", 1u, 0x8000u}, // word 1 holds nothing
    {17, "1-000000000000000", 0x10000u, 0x8000u},
    {32, "-1111111111111111111111111111111", 0x7FFFFFFFu, 0x80000000u},
    {33, "0-000000000000000000000000000000-", 0u, 0x80000001u}, // position 0 is left of bit 31
    {40, "000000001-------------------------------", 0x80000000u, 0x7FFFFFFFu},
    {48, "00000000000000001000000000000000000000000000000-", 0x80000000u, 1u}, // from a word start
};

// The cube over n variables of a text, position by position, '?' standing
// for CODE_UNSET; every other bit zero.
std::vector<Cube> cubeOfText(std::int32_t n, const std::string& text)
{
    // Zeroed words let the loop OR each code in and leave unused pairs at zero, which the
    // word-for-word comparisons rely on. The text must not be longer than n, or the index could
    // pass the last word.
    std::vector<Cube> cube(static_cast<std::size_t>(cubeWordCount(n)), 0u);
    for (std::size_t position = 0; position < text.size(); ++position) {
        const std::uint32_t code = text[position] == '1'   ? CODE_ONE
                                   : text[position] == '0' ? CODE_ZERO
                                   : text[position] == '-' ? CODE_DASH
                                                           : CODE_UNSET;
        // For "01-1" the codes are 2, 1, 3, 1, giving 2 + 1 * 4 + 3 * 16 + 1 * 64 = 118.
        cube[position / 16] |= code << (2u * (position % 16));
    }
    return cube;
}

TEST(MaskCube, ReadAndWriteTheRightmostThirtyTwoPositions)
{
    for (const MaskCase& row : maskCases) {
        SCOPED_TRACE(row.text);
        const std::int32_t wordCount = cubeWordCount(row.n);
        // Every bit starts set, so a word or an unused pair that cubeFromMasks left alone would
        // fail the comparison.
        std::vector<Cube> cube(static_cast<std::size_t>(wordCount), 0xFFFFFFFFu);
        cubeFromMasks(row.n, wordCount, MaskCube{row.ones, row.dashes}, cube.data());
        EXPECT_EQ(cubeOfText(row.n, row.text), cube); // every word, unused bits included
        // Reading back loses nothing here, because the positions beyond the masks' reach are all
        // zeros in these rows.
        const MaskCube masks = masksFromCube(row.n, cube.data());
        EXPECT_EQ(row.ones, masks.ones);
        EXPECT_EQ(row.dashes, masks.dashes);
    }
}

// Lines longer than one write of printCube, and the text a caller buffers.
TEST(PrintCube, WritesLongLinesWhole)
{
    for (const std::int32_t n : {4092, 4093, 8184, 9000}) {
        SCOPED_TRACE(n);
        std::vector<Cube> cube(static_cast<std::size_t>(cubeWordCount(n)));
        cubeFromMinterm(n, cubeWordCount(n), 5, cube.data());
        // Number 5 ends in 101 and the rest is zeros, so a line cut short or with a piece repeated
        // differs from this one.
        const std::string expected = std::string(static_cast<std::size_t>(n) - 3, '0') + "101\n";
        EXPECT_EQ(expected, capturedOutput([&] { printCube(n, cube.data()); }));
        // Room for n positions and the newline, which textFromCube includes in the count it
        // returns.
        std::string text(static_cast<std::size_t>(n) + 1, '?');
        EXPECT_EQ(expected.size(), textFromCube(n, cube.data(), &text[0]));
        EXPECT_EQ(expected, text);
    }
}

// The count is n / 16 + 1, so 16 variables already take a second word that holds no position. A
// buffer sized by rounding n up to whole words would be one word short at 16 and 32.
TEST(CubeWordCount, GrowsAtEveryMultipleOfSixteen)
{
    const std::int32_t rows[][2] = {{0, 1},  {1, 1},  {15, 1}, {16, 2},
                                    {17, 2}, {31, 2}, {32, 3}, {33, 3}};
    for (const auto& row : rows) {
        EXPECT_EQ(row[1], cubeWordCount(row[0])) << row[0] << " variables";
    }
}

// Both texts of a row need the same length, because the test takes n from a alone. A combination
// is expected when the cubes differ in one position and neither has a dash there.
struct CombineCase {
    const char* a;
    const char* b;
    const char* combined; // null: they do not combine
};

const CombineCase combineCases[] = {
    {"0", "1", "-"},
    {"-", "0", nullptr}, // a dash against a 0 is a conflict
    {"-", "1", nullptr},
    {"", "", nullptr},         // no variables: never a combination
    {"0101", "0101", nullptr}, // identical cubes
    {"001", "010", nullptr},   // two differences
    {"0-1", "-01", nullptr},   // dashes in different positions
    {"0-1", "1-1", "--1"},
    {"-01", "-11", "--1"},
    {"0101", "0111", "01-1"},
    {"?1", "01", "-1"}, // an unset position counts as one difference
    {"0000000000000000", "0000000000000001", "000000000000000-"},
    {"00000000000000000", "10000000000000000", "-0000000000000000"},
    {"10000000000000000000000000000000-", "00000000000000000000000000000000-",
     "-0000000000000000000000000000000-"},
    {"0000000000000000-0", "0000000000000000-1", "0000000000000000--"},
    {"00000000000000000-", "10000000000000000-", "-0000000000000000-"},
    {"0000000000000000-1", "0000000000000000-0", "0000000000000000--"},
};

TEST(CombineCubes, MergesExactlyOneOppositePosition)
{
    for (const CombineCase& row : combineCases) {
        SCOPED_TRACE(std::string(row.a) + " with " + row.b);
        const std::int32_t n = static_cast<std::int32_t>(std::string(row.a).size());
        const std::vector<Cube> a = cubeOfText(n, row.a);
        const std::vector<Cube> b = cubeOfText(n, row.b);
        Cube* const combined = combineCubes(n, a.data(), b.data());
        if (row.combined == nullptr) {
            EXPECT_EQ(nullptr, combined);
            continue;
        }
        // Leaves the test on null, before the words are read below.
        ASSERT_NE(nullptr, combined);
        const std::vector<Cube> expected = cubeOfText(n, row.combined);
        EXPECT_TRUE(cubesEqual(cubeWordCount(n), expected.data(), combined));
        // The combination is a new cube that belongs to the caller, so the test releases it.
        releaseCube(combined);
    }
}

// Minterm 5 is word 102 and minterm 7 is word 86. They differ only at position 2, where 0 and 1
// become a dash, code 3 in bits 4 and 5, which makes 118.
TEST(CombineCubes, PinsTheWordOfTheCombination)
{
    Cube five[1];
    Cube seven[1];
    cubeFromMinterm(4, 1, 5, five);
    cubeFromMinterm(4, 1, 7, seven);
    Cube* const combined = combineCubes(4, five, seven);
    ASSERT_NE(nullptr, combined);
    EXPECT_EQ(118u, combined[0]); // 01-1
    releaseCube(combined);
}

// A null cube prints nothing, not even the newline that a cube of no variables gives. The -1 of
// cubeValue does not by itself prove a null cube: minterm -1 over 32 variables has that value too.
TEST(NullCube, GivesMinusOneNothingAndNull)
{
    Cube cube[1] = {1u};
    EXPECT_EQ(-1, cubeOnes(3, nullptr));
    EXPECT_EQ(-1, cubeValue(3, nullptr));
    EXPECT_EQ("", capturedOutput([] { printCube(3, nullptr); }));
    EXPECT_EQ(nullptr, combineCubes(1, nullptr, cube));
    EXPECT_EQ(nullptr, combineCubes(1, cube, nullptr));
}

TEST(CubeValue, SumsWrappedPositionsModuloTwoToThe32)
{
    // Positions 0 and 32 of 33 variables both carry bit 0: 1 + 1 carries to 2.
    std::vector<Cube> cube = cubeOfText(33, "100000000000000000000000000000001");
    // Merging the two bits with OR would give 1, so this tells a sum from an OR.
    EXPECT_EQ(2, cubeValue(33, cube.data()));
    cube = cubeOfText(3, "1-0");
    EXPECT_EQ(4, cubeValue(3, cube.data())); // a dash adds nothing
}

TEST(BitsAsSigned, ReadsTwosComplementAtBothEnds)
{
    EXPECT_EQ(2147483647, bitsAsSigned(0x7FFFFFFFu));
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and negating it would
    // give a wider type.
    EXPECT_EQ(-2147483647 - 1, bitsAsSigned(0x80000000u));
    EXPECT_EQ(-1, bitsAsSigned(0xFFFFFFFFu));
}

// The arrays differ only in the third word, so the count decides the answer; with a count of zero
// there is nothing to differ.
TEST(CubesEqual, ComparesEveryWord)
{
    const Cube a[3] = {1u, 2u, 3u};
    const Cube b[3] = {1u, 2u, 4u};
    EXPECT_TRUE(cubesEqual(2, a, b));
    EXPECT_FALSE(cubesEqual(3, a, b));
    EXPECT_TRUE(cubesEqual(0, a, b));
}

TEST(TermList, NodesStartUnusedAndReleaseWithTheirCubes)
{
    ProblemDescription* const description = makeProblemDescription();
    EXPECT_EQ(0, description->inputCount);
    EXPECT_EQ(1, description->wordCount);
    EXPECT_EQ(nullptr, description->minterms);
    TermNode* const head = makeTermNode(makeCube(2));
    // The second node gets a copy because each node's cube is released with it; one cube in both
    // nodes would be released twice.
    head->next = makeTermNode(copyCube(2, head->cube));
    EXPECT_EQ(0u, head->used);
    EXPECT_EQ(nullptr, head->next->next);
    // Hanging the list on the description hands it over: the one release at the end covers both
    // nodes and their cubes.
    description->primes = head;
    description->primeCount = 2;
    releaseProblemDescription(description); // the leak checker sees the rest
}

} // namespace
