// Tests of the PLA module: reading, the expansion of each output, its primes
// against the library and a brute force, and the three writers.

#include "../pla/pla.h"

#include "testSupport.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

// read is what readPla returned. pla is for a read that succeeded, and error has the line and
// message of one that failed.
struct ReadOutcome {
    bool read;
    PlaFile pla;
    PlaError error;
};

// Writes bytes to a file in binary mode and reads it back as the command
// opens a file, with "rb".
ReadOutcome readBytes(const std::string& bytes)
{
    // CTest runs each test in a process of its own, several at once: the
    // file is named after the test so that they do not share it.
    static int serial = 0;
    // current_test_info is null outside a running test, so the parse has to happen in a test body.
    // The tables below are built before any test starts and therefore hold bytes, not parsed
    // files.
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    // One test may read many files. The serial number gives each call its own path within the
    // process, while the suite and test names keep processes apart.
    const std::string path = testing::TempDir() + "pimgenPla." + test->test_suite_name() + "." +
                             test->name() + "." + std::to_string(++serial);
    // Binary mode matters on Windows, where text mode would turn a line feed into a carriage
    // return and a line feed and so change the bytes under test.
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    // The length is passed rather than found, because one of the bad files holds a zero byte that
    // must reach the reader.
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    std::FILE* const input = std::fopen(path.c_str(), "rb");
    ReadOutcome outcome{false, PlaFile{}, PlaError{}};
    outcome.read = readPla(input, outcome.pla, outcome.error);
    std::fclose(input);
    // The file is removed after its stream is closed, since Windows refuses to remove an open
    // file.
    std::remove(path.c_str());
    return outcome;
}

PlaFile readGood(const std::string& bytes)
{
    ReadOutcome outcome = readBytes(bytes);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A failed read is recorded against the running test with its line and message, and the caller
    // goes on with whatever pla holds.
    EXPECT_TRUE(outcome.read) << outcome.error.line << ": " << outcome.error.message;
    return outcome.pla;
}

// The header and the cubes of pla on one line, to compare with a row.
std::string summaryOf(const PlaFile& pla)
{
    // Indexed by the numeric value of PlaType, so the order of the names must follow the order of
    // the enumerators. randomPlaText and meaningsOf have tables that depend on the same order.
    static const char* const typeNames[] = {"f", "fd", "fr", "fdr"};
    // The number after @ is the line of the .type directive. It is 0 when the file has none, and
    // the type is then fd, as in ".type fd@0".
    std::string text = ".i " + std::to_string(pla.inputCount) + " .o " +
                       std::to_string(pla.outputCount) + " .type " +
                       typeNames[static_cast<int>(pla.type)] + "@" + std::to_string(pla.typeLine);
    text += " .ilb";
    for (const std::string& name : pla.inputNames) {
        text += " " + name;
    }
    text += " .ob";
    for (const std::string& name : pla.outputNames) {
        text += " " + name;
    }
    for (const PlaCube& cube : pla.cubes) {
        // The blank between the two parts is written even when the input part is empty, so a cube
        // of a PLA with .i 0 shows two blanks after the bar: "|  10 @4".
        text += " | " + cube.inputs + " " + cube.outputs + " @" + std::to_string(cube.line);
    }
    return text;
}

// summary is the exact text summaryOf must give for the parsed bytes, so a row checks counts,
// type, names, cubes and line numbers in one comparison.
struct GoodFileCase {
    const char* name;
    std::string bytes;
    const char* summary;
};

const GoodFileCase goodFileCases[] = {
    {"the least: counts and a cube", ".i 2\n.o 1\n01 1\n",
     ".i 2 .o 1 .type fd@0 .ilb .ob | 01 1 @3"},
    {"a whole header, comments after # anywhere",
     "# a comment\n.i 3 # three inputs\n.o 2\n.ilb a b c\n.ob f g\n.type fr\n.p 2\n"
     "1-0 10 # first\n\n0-1 01\n.e\n",
     ".i 3 .o 2 .type fr@6 .ilb a b c .ob f g | 1-0 10 @8 | 0-1 01 @10"},
    {"blanks anywhere in a cube, tabs, carriage returns before line ends",
     "\t.i 3\r\n.o  2\r\n 1 0\t-  1 0 \r\n10-01\r\n",
     ".i 3 .o 2 .type fd@0 .ilb .ob | 10- 10 @3 | 10- 01 @4"},
    {"2 in an output part is kept as -, ~ as it is", ".i 1\n.o 4\n1 2-~0\n",
     ".i 1 .o 4 .type fd@0 .ilb .ob | 1 --~0 @3"},
    {"nothing after .end is read", ".i 1\n.o 1\n1 1\n.end\nanything at all\n.i 7\n",
     ".i 1 .o 1 .type fd@0 .ilb .ob | 1 1 @3"},
    {"no cubes", ".type f\n.i 3\n.o 1\n", ".i 3 .o 1 .type f@1 .ilb .ob"},
    {"no inputs: a cube is its output part", ".i 0\n.o 2\n.ilb\n10\n",
     ".i 0 .o 2 .type fd@0 .ilb .ob |  10 @4"},
    {".p is a hint, anywhere and of any size", ".i 1\n.o 1\n1 1\n.p 99999999999999\n0 1\n",
     ".i 1 .o 1 .type fd@0 .ilb .ob | 1 1 @3 | 0 1 @5"},
    {"a last line without a line end", ".i 1\n.o 1\n.type fdr\n1 1",
     ".i 1 .o 1 .type fdr@3 .ilb .ob | 1 1 @4"},
    {"a UTF-8 byte-order mark before the first line", "\xEF\xBB\xBF.i 1\n.o 1\n- 1\n",
     ".i 1 .o 1 .type fd@0 .ilb .ob | - 1 @3"},
    {"the largest counts: no names are made for the outputs", ".i 1073741823\n.o 1073741823\n",
     ".i 1073741823 .o 1073741823 .type fd@0 .ilb .ob"},
};

TEST(ReadPla, ReadsTheHeaderAndTheCubes)
{
    for (const GoodFileCase& row : goodFileCases) {
        SCOPED_TRACE(row.name);
        const std::string summary = summaryOf(readGood(row.bytes));
        // One side is a std::string, so the texts are compared and not the pointers. EXPECT lets
        // the remaining rows run after a mismatch.
        EXPECT_EQ(row.summary, summary);
    }
}

// line and message are what PlaError must hold after the refusal. The message is compared whole,
// so changing its wording in the reader means changing it here too.
struct BadFileCase {
    std::string bytes;
    std::int32_t line;
    const char* message;
};

// 1073741824 is one above the largest count, and 4294967299 is 2^32 + 3, which would pass as 3 if
// it were cut to 32 bits. Cube length covers both parts without blanks: "011 1" is 4 where 2 + 1
// make 3, and "0#1 1" is 1 because the comment starts at #. The row built with a length of 14
// needs it, since a plain literal would end at its zero byte.
const BadFileCase badFileCases[] = {
    // The end of the input stands on the line after the last line feed.
    {"", 1, "the PLA ends without .i"},
    {".i 3\n", 2, "the PLA ends without .o"},
    {".o 1\n.e\n.i 3\n", 2, "the PLA ends without .i"},
    {"# only a comment", 1, "the PLA ends without .i"},
    {"01 1\n", 1, "a cube before .i"},
    {".i 2\n01 1\n", 2, "a cube before .o"},
    // Counts: digits alone, within range.
    {".i\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i 3 4\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i -1\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i +3\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i 3x\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i 1073741824\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i 99999999999\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i 4294967299\n", 1, ".i needs one number from 0 to 1073741823"},
    {".o 0\n", 1, ".o needs one number from 1 to 1073741823"},
    {".i 2\n.o 1\n.i 2\n", 3, ".i given twice (first on line 1)"},
    {".o 1\n\n.o 1\n", 3, ".o given twice (first on line 1)"},
    // Names.
    {".ilb a b\n.i 2\n", 1, ".ilb before .i"},
    {".ob f\n", 1, ".ob before .o"},
    {".i 3\n.ilb a b\n", 2, ".ilb gives 2 names; .i is 3"},
    {".i 1\n.ilb a b\n", 2, ".ilb gives 2 names; .i is 1"},
    {".i 0\n.ilb a\n", 2, ".ilb gives 1 name; .i is 0"},
    {".o 2\n.ob f\n", 2, ".ob gives 1 name; .o is 2"},
    {".o 3\n.ob f g f\n", 2, "output name 'f' given twice"},
    {".i 1\n.ilb a\n.ilb a\n", 3, ".ilb given twice (first on line 2)"},
    // Type, hint and unknown directives.
    {".type fx\n", 1, ".type needs one of f, fd, fr and fdr"},
    {".type\n", 1, ".type needs one of f, fd, fr and fdr"},
    {".type FR\n", 1, ".type needs one of f, fd, fr and fdr"},
    {".type fr fd\n", 1, ".type needs one of f, fd, fr and fdr"},
    {".type f\n.type f\n", 2, ".type given twice (first on line 1)"},
    {".p\n", 1, ".p needs one number"},
    {".p -2\n", 1, ".p needs one number"},
    {".phase 01\n", 1, "unknown directive '.phase'"},
    {".I 3\n", 1, "unknown directive '.I'"},
    {". i 3\n", 1, "unknown directive '.'"},
    {".i 2\n.o 1\n01 1\n.ilb a b\n", 4, ".ilb after the first cube (line 3)"},
    {".i 2\n.o 1\n01 1\n.type f\n", 4, ".type after the first cube (line 3)"},
    // Cubes.
    {".i 2\n.o 1\n011 1\n", 3, "cube length 4; .i 2 and .o 1 make 3"},
    {".i 2\n.o 1\n0\n", 3, "cube length 1; .i 2 and .o 1 make 3"},
    {".i 2\n.o 1\n0#1 1\n", 3, "cube length 1; .i 2 and .o 1 make 3"},
    {".i 2\n.o 1\n0x 1\n", 3, "input 1 is 'x': inputs are 0, 1 or -"},
    {".i 2\n.o 1\n21 1\n", 3, "input 0 is '2': inputs are 0, 1 or -"},
    {".i 2\n.o 1\n~1 1\n", 3, "input 0 is '~': inputs are 0, 1 or -"},
    {".i 2\n.o 2\n01 13\n", 3, "output 1 is '3': outputs are 0, 1, -, 2 or ~"},
    {".i 2\n.o 1\n01 1\n1\x01 1\n", 4, "input 1 is byte 0x01: inputs are 0, 1 or -"},
    {std::string(".i 1\n.o 1\n1 \0\n", 14), 3,
     "output 0 is byte 0x00: outputs are 0, 1, -, 2 or ~"},
    // A byte-order mark only counts at the start of the input.
    {".i 1\n\xEF\xBB\xBF.o 1\n", 2, "a cube before .o"},
};

TEST(ReadPla, NamesTheLineAndTheFaultOfABadFile)
{
    for (const BadFileCase& row : badFileCases) {
        // The rows have no names, so the bytes themselves identify a failing one.
        SCOPED_TRACE(row.bytes);
        const ReadOutcome outcome = readBytes(row.bytes);
        EXPECT_FALSE(outcome.read);
        EXPECT_EQ(row.line, outcome.error.line);
        EXPECT_EQ(row.message, outcome.error.message);
    }
}

// If the reader went past .e, the second .i would be refused as given twice. The summary also
// shows that no cube of the second PLA was added to the first.
TEST(ReadPla, ReadsOnlyUpToTheEndOfThePla)
{
    // Two PLAs in one stream, as the command writes them: each read takes one.
    const std::string bytes = ".i 1\n.o 1\n1 1\n.e\n.i 2\n.o 1\n11 1\n.e\n";
    std::FILE* const input = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), input);
    // A stream opened for both writing and reading needs a repositioning call between the two.
    // This one also puts the reader at the first byte.
    std::rewind(input);
    PlaFile pla;
    PlaError error;
    ASSERT_TRUE(readPla(input, pla, error));
    EXPECT_EQ(".i 1 .o 1 .type fd@0 .ilb .ob | 1 1 @3", summaryOf(pla));
    std::fclose(input);
}

TEST(PlaOutputIndex, FindsAnOutputByItsNameOrItsDefaultName)
{
    // The third output is named out0 on purpose. Once .ob gives names, the default names no longer
    // count: out0 is found at index 2 and not 0, and out1 is not found at all.
    const PlaFile named = readGood(".i 1\n.o 3\n.ob f g out0\n");
    EXPECT_EQ("g", plaOutputName(named, 1));
    EXPECT_EQ(0, plaOutputIndex(named, "f"));
    EXPECT_EQ(2, plaOutputIndex(named, "out0"));
    EXPECT_EQ(-1, plaOutputIndex(named, "out1"));
    EXPECT_EQ(-1, plaOutputIndex(named, ""));

    const PlaFile unnamed = readGood(".i 1\n.o 12\n");
    EXPECT_EQ("out11", plaOutputName(unnamed, 11));
    EXPECT_EQ(0, plaOutputIndex(unnamed, "out0"));
    EXPECT_EQ(11, plaOutputIndex(unnamed, "out11"));
    // Near misses of a default name. With .o 12 the last one is out11, so out12 is out of range.
    // The rest show that the number must be written exactly as plaOutputName writes it, without a
    // leading zero, a sign or a trailing blank, and that case counts.
    for (const char* name : {"out12", "out", "out01", "out+1", "out-1", "Out1", "out1 ", "f"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(-1, plaOutputIndex(unnamed, name));
    }
}

// Both lists are compared element by element, so a row fixes the order and the repeated points as
// well as the sets.
struct ExpansionCase {
    const char* name;
    std::string bytes;
    std::int32_t output;
    std::vector<std::int32_t> minterms;
    std::vector<std::int32_t> dontCares;
};

// The leftmost input is the highest bit. In the first row, output 0 gets 4 to 7 from 1-- and 3
// from 011 as minterms, and 1 and 3 from 0-1 as don't-cares, so 3 stands in both lists. In the fdr
// row, 11- gives minterms 6 and 7, 0-1 gives don't-cares 1 and 3, 000 is OFF, and the points no
// cube mentions, 2, 4 and 5, follow. The lowest 32-bit value is written as -2147483647 - 1 because
// the literal 2147483648 does not fit an int.
const ExpansionCase expansionCases[] = {
    {"fd: cube order, each cube ascending, copies kept",
     ".i 3\n.o 2\n1-- 1-\n0-1 -1\n011 11\n",
     0,
     {4, 5, 6, 7, 3},
     {1, 3}},
    {"fd: the second output", ".i 3\n.o 2\n1-- 1-\n0-1 -1\n011 11\n", 1, {1, 3, 3}, {4, 5, 6, 7}},
    {"f: - says nothing", ".type f\n.i 3\n.o 2\n1-- 1-\n0-1 -1\n011 11\n", 1, {1, 3, 3}, {}},
    {"fd: 0, ~ and 2", ".i 2\n.o 3\n11 0~2\n10 ~02\n", 2, {}, {3, 2}},
    {"dashes apart: ascending points", ".i 4\n.o 1\n-0-1 1\n", 0, {1, 3, 9, 11}, {}},
    {"fr: the rest is don't-care, ascending, after nothing",
     ".type fr\n.i 2\n.o 1\n1- 1\n00 0\n",
     0,
     {2, 3},
     {1}},
    {"fr: - and ~ say nothing", ".type fr\n.i 2\n.o 1\n1- -\n01 ~\n00 0\n", 0, {}, {1, 2, 3}},
    {"fdr: listed don't-cares first, then the rest",
     ".type fdr\n.i 3\n.o 1\n11- 1\n0-1 -\n000 0\n",
     0,
     {6, 7},
     {1, 3, 2, 4, 5}},
    {"fdr: a point both ON and don't-care is in both lists",
     ".type fdr\n.i 1\n.o 1\n1 1\n- -\n",
     0,
     {1},
     {0, 1}},
    {"fr: an OFF-set of everything leaves nothing", ".type fr\n.i 2\n.o 1\n-- 0\n", 0, {}, {}},
    {"no inputs: the one point is 0", ".i 0\n.o 2\n10\n", 0, {0}, {}},
    {"no inputs, type fr: the rest is that point", ".type fr\n.i 0\n.o 1\n", 0, {}, {0}},
    {"32 inputs: the high bit reads as a negative number",
     ".i 32\n.o 1\n1" + std::string(30, '0') + "- 1\n",
     0,
     {-2147483647 - 1, -2147483647},
     {}},
    {"34 inputs: the two left of the 32 rightmost are 0",
     ".i 34\n.o 1\n00" + std::string(31, '0') + "- 1\n",
     0,
     {0, 1},
     {}},
    {"34 inputs: a cube that says nothing for the output may have more",
     ".i 34\n.o 2\n1-" + std::string(32, '0') + " 01\n" + std::string(34, '0') + " 1-\n",
     0,
     {0},
     {}},
};

TEST(FunctionFromPla, ListsThePointsInFileOrder)
{
    for (const ExpansionCase& row : expansionCases) {
        SCOPED_TRACE(row.name);
        const PlaFile pla = readGood(row.bytes);
        pimgen::Function function;
        PlaError error;
        ASSERT_TRUE(functionFromPla(pla, row.output, function, error)) << error.message;
        // variables keeps the full input count even above 32 inputs, where the points are still
        // 32-bit numbers.
        EXPECT_EQ(pla.inputCount, function.variables);
        EXPECT_EQ(row.minterms, function.minterms);
        EXPECT_EQ(row.dontCares, function.dontCares);
    }
}

// line is that of the cube at which the expansion stops, or of the .type directive when the type
// itself asks for too many points.
struct RefusedCase {
    const char* name;
    std::string bytes;
    std::int32_t output;
    std::int32_t line;
    const char* message;
};

// The limit counts points as they are listed, copies included: 26 dashes give exactly 2^26 points
// and are accepted, yet the next cube is refused although the first already covers all its points.
// Types fr and fdr are refused by input count alone, even without cubes. For clashing sets the
// line is that of the later cube: 1- is ON at 2 and 3, -1 is OFF at 1 and 3, so point 3 is
// reported at the second of them.
const RefusedCase refusedCases[] = {
    {"more points than the limit in one cube", ".i 27\n.o 1\n" + std::string(27, '-') + " 1\n", 0,
     3, "output out0: more than 2^26 (67108864) minterms and don't-cares"},
    {"the limit reached by one cube and passed by the next",
     ".i 26\n.o 1\n" + std::string(26, '-') + " 1\n" + std::string(25, '-') + "1 -\n", 0, 4,
     "output out0: more than 2^26 (67108864) minterms and don't-cares"},
    {"the limit counts the points of one output only",
     ".i 26\n.o 2\n.ob f g\n" + std::string(26, '-') + " 11\n0" + std::string(25, '-') + " 01\n", 1,
     5, "output g: more than 2^26 (67108864) minterms and don't-cares"},
    {"type fr over more inputs than the limit", ".i 27\n.o 1\n.type fr\n", 0, 3,
     "output out0: type fr makes the rest of the 2^27 input points don't-care; the limit is 2^26 "
     "points"},
    {"type fdr likewise", ".type fdr\n.i 40\n.o 1\n", 0, 1,
     "output out0: type fdr makes the rest of the 2^40 input points don't-care; the limit is "
     "2^26 points"},
    {"a dash left of the 32 rightmost inputs", ".i 33\n.o 1\n-" + std::string(32, '0') + " 1\n", 0,
     3, "output out0: input 0 is '-': above 32 inputs, all but the 32 rightmost must be 0"},
    {"a 1 there, in a don't-care cube",
     ".i 34\n.o 1\n" + std::string(34, '0') + " 1\n01" + std::string(32, '-') + " -\n", 0, 4,
     "output out0: input 1 is '1': above 32 inputs, all but the 32 rightmost must be 0"},
    {"fr: an OFF cube over an ON point", ".type fr\n.i 2\n.o 1\n1- 1\n-1 0\n", 0, 5,
     "output out0: minterm 3 (11) is in both the ON-set and the OFF-set"},
    {"fr: an ON cube over an OFF point", ".type fr\n.i 3\n.o 1\n110 0\n1-- 1\n", 0, 5,
     "output out0: minterm 6 (110) is in both the ON-set and the OFF-set"},
    {"fdr: a don't-care cube over an OFF point", ".type fdr\n.i 2\n.o 1\n01 0\n0- -\n", 0, 5,
     "output out0: minterm 1 (01) is in both the don't-care set and the OFF-set"},
    {"fdr: an OFF cube over a don't-care point", ".type fdr\n.i 2\n.o 1\n0- -\n-1 0\n", 0, 5,
     "output out0: minterm 1 (01) is in both the don't-care set and the OFF-set"},
    {"fdr: ON and don't-care there: the ON-set is named", ".type fdr\n.i 1\n.o 1\n1 1\n1 -\n1 0\n",
     0, 6, "output out0: minterm 1 (1) is in both the ON-set and the OFF-set"},
    {"fr: a clash in the second output", ".type fr\n.i 1\n.o 2\n.ob f g\n1 11\n- 10\n", 1, 6,
     "output g: minterm 1 (1) is in both the ON-set and the OFF-set"},
};

TEST(FunctionFromPla, RefusesAnOutputBeyondTheLimitsOrWithClashingSets)
{
    for (const RefusedCase& row : refusedCases) {
        SCOPED_TRACE(row.name);
        const PlaFile pla = readGood(row.bytes);
        pimgen::Function function;
        PlaError error;
        EXPECT_FALSE(functionFromPla(pla, row.output, function, error));
        EXPECT_EQ(row.line, error.line);
        EXPECT_EQ(row.message, error.message);
        // A refusal must not leave a partial expansion behind. In the row where the limit is
        // passed by the second cube, the first cube alone was within it, and none of its points
        // may remain.
        EXPECT_TRUE(function.minterms.empty() && function.dontCares.empty());

        // The list starts with one prime so that finding it empty shows that the failed call
        // cleared it.
        std::vector<pimgen::Prime> primes{pimgen::Prime{1u, 0u}};
        EXPECT_FALSE(primesFromPla(pla, row.output, primes, error));
        EXPECT_TRUE(primes.empty());
    }
}

TEST(FunctionFromPla, ExpandsOneOutputWhileAnotherIsBeyondTheLimit)
{
    // The first cube has 2^27 points but says 0 for the second output, which means nothing in type
    // fd. It therefore does not count against that output's limit, and the second cube gives it
    // points 0 and 1.
    const PlaFile pla = readGood(".i 27\n.o 2\n" + std::string(27, '-') + " 10\n" +
                                 std::string(26, '0') + "- 01\n");
    pimgen::Function function;
    PlaError error;
    EXPECT_FALSE(functionFromPla(pla, 0, function, error));
    // The function object of the refused call is used again, so the result must hold the second
    // output's points alone.
    ASSERT_TRUE(functionFromPla(pla, 1, function, error)) << error.message;
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((std::vector<std::int32_t>{0, 1}), function.minterms);
}

// --- every output of random PLAs against a reference and a brute force ---

// What a cube's output characters 0, 1, - and ~ mean for each type, in that
// order: '.' says nothing, '1' ON, 'd' don't-care, '0' OFF.
const char* meaningsOf(PlaType type)
{
    // For example, - is a don't-care in types fd and fdr but says nothing in f and fr. The first
    // character of a row is 0 exactly for the types with an OFF-set, which referenceExpansion uses
    // to decide whether unlisted points become don't-cares.
    static const char* const meanings[] = {".1..", ".1d.", "01..", "01d."};
    return meanings[static_cast<int>(type)];
}

// A cube without inputs covers point 0, because the loop finds nothing to contradict it. This is
// the one point of a PLA with .i 0.
bool covers(const std::string& inputs, std::uint32_t point)
{
    const std::size_t n = inputs.size();
    for (std::size_t position = 0; position < n; ++position) {
        // Position 0 is the leftmost character and stands for bit n - 1. For "0-1" and point 3,
        // which is 011, the bits are 0, 1 and 1: the first and last match and the dash accepts the
        // middle one.
        const char bit = (point >> (n - 1 - position) & 1u) != 0u ? '1' : '0';
        if (inputs[position] != '-' && inputs[position] != bit) {
            return false;
        }
    }
    return true;
}

// When clashLine is not 0, function holds only what was gathered before the clash and must not be
// compared.
struct ReferenceExpansion {
    pimgen::Function function;
    std::int32_t clashLine; // the cube whose point is OFF and ON or don't-care; 0 for none
};

// The output's sets point by point over the whole input space, at most 10
// inputs, without masks.
ReferenceExpansion referenceExpansion(const PlaFile& pla, std::int32_t output)
{
    const std::uint32_t size = std::uint32_t{1} << pla.inputCount;
    const char* const meanings = meaningsOf(pla.type);
    // The marks answer whether a point is already in a set, while the lists in reference.function
    // keep order and copies. OFF points are marked but not listed, as pimgen::Function has no
    // place for them.
    std::vector<char> on(size, 0), dontCare(size, 0), off(size, 0);
    ReferenceExpansion reference{pimgen::Function{pla.inputCount, {}, {}}, 0};
    for (const PlaCube& cube : pla.cubes) {
        // The position of the character in "01-~" selects its meaning. These four are enough
        // because the reader has already stored 2 as -.
        const char meaning =
            meanings[std::string("01-~").find(cube.outputs[static_cast<std::size_t>(output)])];
        for (std::uint32_t point = 0; point < size && meaning != '.'; ++point) {
            if (!covers(cube.inputs, point)) {
                continue;
            }
            // Checked before the point is marked, so the line reported is that of the later cube.
            // A cube cannot clash with itself, since it has one meaning for the output.
            const bool clash = meaning == '0' ? on[point] || dontCare[point] : off[point];
            if (clash) {
                reference.clashLine = cube.line;
                return reference;
            }
            (meaning == '1' ? on : meaning == 'd' ? dontCare : off)[point] = 1;
            if (meaning != '0') {
                (meaning == '1' ? reference.function.minterms : reference.function.dontCares)
                    .push_back(static_cast<std::int32_t>(point));
            }
        }
    }
    // This pass must come after the cubes: until the last one is read, an unmarked point may still
    // be given a set. Its ascending don't-cares then follow the listed ones, the order
    // functionFromPla has to give.
    const bool hasOffSet = meanings[0] == '0';
    for (std::uint32_t point = 0; point < size && hasOffSet; ++point) {
        if (!on[point] && !dontCare[point] && !off[point]) {
            reference.function.dontCares.push_back(static_cast<std::int32_t>(point));
        }
    }
    return reference;
}

// Repeating a character in choices makes it likelier: "001-" gives 0 half of the time. The bounds
// of the distribution are inclusive, hence count - 1, and choices must not be empty.
char drawn(std::mt19937& random, const char* choices)
{
    const std::size_t count = std::char_traits<char>::length(choices);
    return choices[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

// A random PLA text of n inputs and m outputs: optional header lines, cubes
// with blanks and comments among them, carriage returns now and then. The
// OFF-set characters are rarer for types fr and fdr so that not every file
// clashes.
std::string randomPlaText(std::mt19937& random, std::int32_t n, std::int32_t m, PlaType type)
{
    static const char* const typeNames[] = {"f", "fd", "fr", "fdr"};
    // Drawn once, so a text has the same line end throughout.
    const char* const lineEnd = random() % 4 == 0 ? "\r\n" : "\n";
    std::string text = random() % 2 == 0 ? "# random" + std::string(lineEnd) : "";
    text += ".i " + std::to_string(n) + lineEnd + ".o " + std::to_string(m) + lineEnd;
    // The directive may be left out only for fd, the type the reader assumes without it. For
    // another type the cubes would be read with the wrong meanings.
    if (type != PlaType::fd || random() % 2 == 0) {
        text += std::string(".type ") + typeNames[static_cast<int>(type)] + lineEnd;
    }
    const bool completes = type == PlaType::fr || type == PlaType::fdr;
    // With more than 6 inputs two thirds of the characters are dashes, so that the few cubes still
    // cover many points and overlap in the larger space.
    const char* const inputChoices = n > 6 ? "01----" : "001-";
    // For fr and fdr one character in 15 is a 0. The other types have no OFF-set and cannot clash,
    // so there 0 is as common as 1.
    const char* const outputChoices = completes ? "1111----~~~~~~0" : "0011--2~";
    const std::int32_t cubes = static_cast<std::int32_t>(random() % 10);
    for (std::int32_t cube = 0; cube < cubes; ++cube) {
        // Both parts are written in one run without a sure blank between them. The reader has to
        // divide them by the counts, also when n is 0.
        for (std::int32_t position = 0; position < n + m; ++position) {
            text += drawn(random, position < n ? inputChoices : outputChoices);
            // A zero character stands for no blank, which is the case seven times in eight. It is
            // taken off again just below and so does not reach the text.
            text += random() % 8 == 0 ? drawn(random, " \t") : '\0';
            if (text.back() == '\0') {
                text.pop_back();
            }
        }
        text += random() % 6 == 0 ? " # note" : "";
        text += lineEnd;
    }
    text += random() % 2 == 0 ? ".e" + std::string(lineEnd) : "";
    return text;
}

// Brings primes into the form bruteForcePrimes returns, so that the two can be compared as sets.
// The sort must come first, because std::unique drops only neighbouring copies.
std::vector<MaskCube> distinctSorted(const std::vector<pimgen::Prime>& primes)
{
    std::vector<MaskCube> cubes;
    for (const pimgen::Prime prime : primes) {
        cubes.push_back(MaskCube{prime.ones, prime.dashes});
    }
    cubes = sortCubes(cubes);
    cubes.erase(std::unique(cubes.begin(), cubes.end()), cubes.end());
    return cubes;
}

// The union of both lists, since a prime may cover minterms and don't-cares alike. A point can
// stand in both lists or several times in one, hence the removal of copies.
std::vector<std::uint32_t> pointsOf(const pimgen::Function& function)
{
    std::vector<std::uint32_t> points;
    for (const std::int32_t number : function.minterms) {
        points.push_back(static_cast<std::uint32_t>(number));
    }
    for (const std::int32_t number : function.dontCares) {
        points.push_back(static_cast<std::uint32_t>(number));
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// One output: the expansion as the reference makes it, the primes as the
// library gives them for that function, and as a brute force finds them.
void checkOutput(const PlaFile& pla, std::int32_t output)
{
    const ReferenceExpansion reference = referenceExpansion(pla, output);
    pimgen::Function function;
    PlaError error;
    const bool expanded = functionFromPla(pla, output, function, error);
    // With at most 10 inputs and 9 cubes the size limits are out of reach, so a clash is the only
    // ground for refusal and both sides must agree on it. A failed ASSERT leaves this function
    // alone; the caller goes on with the next output.
    ASSERT_EQ(reference.clashLine == 0, expanded) << error.message;
    if (!expanded) {
        EXPECT_EQ(reference.clashLine, error.line);
        return;
    }
    EXPECT_EQ(reference.function.minterms, function.minterms);
    EXPECT_EQ(reference.function.dontCares, function.dontCares);

    std::vector<pimgen::Prime> primes;
    ASSERT_TRUE(primesFromPla(pla, output, primes, error)) << error.message;
    std::vector<pimgen::Prime> expected;
    // The library gets the reference's function and not the one expanded from the PLA, so an error
    // in functionFromPla cannot cancel itself out. The primes must then agree in order as well as
    // in value.
    ASSERT_EQ(pimgen::Status::ok,
              pimgen::findPrimes(reference.function, pimgen::Options{}, expected));
    ASSERT_EQ(expected.size(), primes.size());
    for (std::size_t index = 0; index < primes.size(); ++index) {
        EXPECT_EQ(expected[index].ones, primes[index].ones) << "prime " << index;
        EXPECT_EQ(expected[index].dashes, primes[index].dashes) << "prime " << index;
    }
    EXPECT_EQ(bruteForcePrimes(pointsOf(function), pla.inputCount), distinctSorted(primes));
}

TEST(PrimesFromPla, GiveTheLibrarysPrimesOfTheExpandedSetsAndTheBruteForces)
{
    // The fixed seed repeats the same engine sequence on each run. Adding or moving a draw in
    // randomPlaText changes the texts that follow it.
    std::mt19937 random(15u);
    for (std::int32_t round = 0; round < 400; ++round) {
        // 0 to 10 inputs, the range referenceExpansion is made for.
        const std::int32_t n = static_cast<std::int32_t>(random() % 11);
        const std::int32_t m = 1 + static_cast<std::int32_t>(random() % 3);
        const PlaType type = static_cast<PlaType>(random() % 4);
        const std::string text = randomPlaText(random, n, m, type);
        // The whole text goes into the trace, so a failing round can be reproduced from the test
        // output alone.
        SCOPED_TRACE(text);
        const PlaFile pla = readGood(text);
        for (std::int32_t output = 0; output < m; ++output) {
            SCOPED_TRACE("output " + std::to_string(output));
            checkOutput(pla, output);
        }
    }
}

// --- the writers ---

TEST(AppendPlaBlock, WritesOnePlaPerOutput)
{
    // A prime is its fixed ones and its dashes, with bit 3 as the leftmost of four inputs: ones
    // 1010 and dashes 0101 give 1-1-. A bit in neither mask is a 0, as in 0001.
    const std::vector<pimgen::Prime> primes = {{0b1010u, 0b0101u}, {0b0001u, 0b0000u}};
    std::string text;
    appendPlaBlock(readGood(".i 4\n.o 2\n.ilb a b c d\n.ob f g\n"), 1, primes, text);
    EXPECT_EQ(".i 4\n.o 1\n.ilb a b c d\n.ob g\n.p 2\n1-1- 1\n0001 1\n.e\n", text);

    // Appended after what is there; no .ilb without names; no inputs, no blank.
    appendPlaBlock(readGood(".i 0\n.o 1\n"), 0, {{0u, 0u}}, text);
    EXPECT_EQ(".i 4\n.o 1\n.ilb a b c d\n.ob g\n.p 2\n1-1- 1\n0001 1\n.e\n"
              ".i 0\n.o 1\n.ob out0\n.p 1\n1\n.e\n",
              text);

    text.clear();
    // Without primes the block still has its header, with .p 0 and no cube lines, and keeps the
    // input count of 34.
    appendPlaBlock(readGood(".i 34\n.o 1\n"), 0, {}, text);
    EXPECT_EQ(".i 34\n.o 1\n.ob out0\n.p 0\n.e\n", text);
}

TEST(AppendPlaBlock, WritesWhatTheReaderReadsBack)
{
    // For f the ON points are 4 and 6, the OFF points 0, 1 and 3, and the rest is don't-care,
    // which makes the primes 1-- and -10. For g no cube gives an OFF point, so every point is ON
    // or don't-care and the one prime is ---.
    const PlaFile pla = readGood(".type fdr\n.i 3\n.o 2\n.ob f g\n1-0 1-\n011 01\n00- 0~\n");
    for (std::int32_t output = 0; output < 2; ++output) {
        std::vector<pimgen::Prime> primes;
        PlaError error;
        ASSERT_TRUE(primesFromPla(pla, output, primes, error)) << error.message;
        std::string text;
        appendPlaBlock(pla, output, primes, text);
        const PlaFile block = readGood(text);
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(primes.size(), block.cubes.size());
        for (std::size_t index = 0; index < primes.size(); ++index) {
            EXPECT_EQ(pimgen::primeText(3, primes[index]), block.cubes[index].inputs);
            EXPECT_EQ("1", block.cubes[index].outputs);
        }
        EXPECT_EQ(std::vector<std::string>{plaOutputName(pla, output)}, block.outputNames);
    }
}

// line is the complete output for output 0 of the PLA in bytes, with its line feed. The primes are
// given by hand, so a row tests the writing alone.
struct JsonCase {
    const char* name;
    std::string bytes;
    std::vector<pimgen::Prime> primes;
    const char* line;
};

const JsonCase jsonCases[] = {
    {"primes",
     ".i 3\n.o 1\n.ob f\n",
     {{0b100u, 0b011u}, {0b001u, 0b000u}},
     "{\"name\":\"f\",\"variables\":3,\"primeCount\":2,\"primes\":[\"1--\",\"001\"]}\n"},
    {"no primes",
     ".i 2\n.o 1\n",
     {},
     "{\"name\":\"out0\",\"variables\":2,\"primeCount\":0,\"primes\":[]}\n"},
    {"no inputs",
     ".i 0\n.o 1\n",
     {{0u, 0u}},
     "{\"name\":\"out0\",\"variables\":0,\"primeCount\":1,\"primes\":[\"\"]}\n"},
    {"a quote, a backslash and control bytes escaped; UTF-8 as it is",
     ".i 1\n.o 1\n.ob a\"b\\c\x01\x1f\xc3\xa9\x7f\n",
     {},
     "{\"name\":\"a\\\"b\\\\c\\u0001\\u001f\xc3\xa9\x7f\",\"variables\":1,\"primeCount\":0,"
     "\"primes\":[]}\n"},
};

TEST(AppendJsonLine, WritesOneObjectPerLine)
{
    for (const JsonCase& row : jsonCases) {
        SCOPED_TRACE(row.name);
        std::string text;
        appendJsonLine(readGood(row.bytes), 0, row.primes, text);
        EXPECT_EQ(row.line, text);
    }
}

struct DescriptionCase {
    const char* name;
    pimgen::Function function;
    std::string text;
};

// 10 and 126 ones fill a line of 254 characters exactly; one more 1 needs a
// block of its own.
pimgen::Function fullLineFunction()
{
    // 2 characters for 10 and 2 for each further " 1" make 2 + 126 * 2 = 254. The list holds 127
    // ones, so the last would bring the line to 256 and moves to a second .m block.
    pimgen::Function function{4, {10}, {}};
    function.minterms.insert(function.minterms.end(), 127, 1);
    return function;
}

std::string fullLineText()
{
    std::string line = "10";
    for (int index = 0; index < 126; ++index) {
        line += " 1";
    }
    return ".i 4\n.m\n" + line + "\n.m\n1\n";
}

// An empty list gets no block at all, and copies are written as often as they occur. Numbers are
// printed unsigned: -1 appears as 4294967295, and the lowest 32-bit value as 2147483648.
const DescriptionCase descriptionCases[] = {
    {"both lists", {4, {4, 8, 10}, {9, 14}}, ".i 4\n.m\n4 8 10\n.d\n9 14\n"},
    {"no don't-cares: no .d block", {3, {7, 7, 0}, {}}, ".i 3\n.m\n7 7 0\n"},
    {"nothing at all", {0, {}, {}}, ".i 0\n"},
    {"a number of 2^31 or more as its unsigned value",
     {33, {-2147483647 - 1, -1}, {5}},
     ".i 33\n.m\n2147483648 4294967295\n.d\n5\n"},
    {"a line of 254 characters, then a new block", fullLineFunction(), fullLineText()},
};

TEST(AppendDescription, WritesWhatPimgenReads)
{
    for (const DescriptionCase& row : descriptionCases) {
        SCOPED_TRACE(row.name);
        std::string text;
        appendDescription(row.function, text);
        EXPECT_EQ(row.text, text);
    }
}

TEST(AppendDescription, KeepsEveryNumberLineWithinWhatPimgenReadsAtOnce)
{
    // -1 is written with 10 digits, so 23 numbers and their blanks take 252 characters and a 24th
    // would pass 254. Both lists are long enough to need several blocks.
    const pimgen::Function function{32, std::vector<std::int32_t>(500, -1),
                                    std::vector<std::int32_t>(70, 123456789)};
    std::string text;
    appendDescription(function, text);
    std::vector<std::string> numbers;
    std::size_t start = 0;
    // The directive last seen. It is put before each number, so a number written into the wrong
    // list makes the comparison fail. The .i line lands here too and is replaced before any number
    // follows.
    std::string list;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        EXPECT_LE(line.size(), 254u);
        if (line == ".m" || line == ".d" || line[0] == '.') {
            list = line;
            continue;
        }
        // The last number on a line has no blank after it; find then gives npos, which min cuts to
        // the line's length, and the next step passes the end. A doubled or trailing blank would
        // add an empty number and so be noticed.
        for (std::size_t at = 0; at <= line.size();) {
            const std::size_t space = std::min(line.find(' ', at), line.size());
            numbers.push_back(list + " " + line.substr(at, space - at));
            at = space + 1;
        }
    }
    // Comparing the whole sequence shows that no number is lost, repeated or moved where one block
    // ends and the next begins.
    std::vector<std::string> expected(500, ".m 4294967295");
    expected.insert(expected.end(), 70, ".d 123456789");
    EXPECT_EQ(expected, numbers);
}

} // namespace
