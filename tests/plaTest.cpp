// Tests of the PLA layer: the reader on a table of small inputs, the sets
// of each type and phase against a point-by-point oracle, the multi-output
// primes against a brute force over every cube, the expansion to minterms,
// and the writers.

#include "../include/pimgen/pla.hpp"

#include "../cubes/cube.h"
#include "../pla/cubeFunction.h"
#include "../pla/pla.h"
#include "../reference/cubeOracles.h"
#include "testFiles.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

// Runs the PLA reader, the conversions of a cover to sets, primes and minterms, and the writers on
// short PLA texts, and compares the results with written-out values or with what an oracle
// computes. Byte strings go through a temporary file in readBytes; readGood and coverOf build on
// it and hand later tests a read or just its cover, so one reader fault can show in many tests.
// summaryOf and warningsOf flatten a result to one line, so that a table row can state what it
// expects as text.
struct ReadOutcome {
    pimgen::Status status;
    PlaRead read;
    pimgen::PlaDiagnostics diagnostics;
};

// Writes bytes to a file in binary mode and reads it back as the command
// opens a file, with "rb".
ReadOutcome readBytes(const std::string& bytes)
{
    const std::string path = testFilePath("pimgenPla");
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    std::FILE* const input = std::fopen(path.c_str(), "rb");
    ReadOutcome outcome{pimgen::Status::ok, PlaRead{}, pimgen::PlaDiagnostics{}};
    // The reader takes its bytes from the open stream here, and the memory fields stay null and 0.
    // The test of where reading stops uses the other form: a null stream with a pointer and a
    // size.
    PlaSource source{input, nullptr, 0, 0};
    outcome.status = readPla(source, outcome.read, outcome.diagnostics);
    std::fclose(input);
    std::remove(path.c_str());
    return outcome;
}

// Records a failed read as a test failure but still returns what was read: a fatal ASSERT needs a
// function that returns void, so the caller goes on with the failure already reported.
PlaRead readGood(const std::string& bytes)
{
    ReadOutcome outcome = readBytes(bytes);
    EXPECT_EQ(pimgen::Status::ok, outcome.status)
        << outcome.diagnostics.error.line << ": " << outcome.diagnostics.error.text;
    return outcome.read;
}

pimgen::Cover coverOf(const std::string& bytes)
{
    return readGood(bytes).cover;
}

// The header and the cubes of cover on one line, to compare with a row.
std::string summaryOf(const pimgen::Cover& cover, const std::vector<std::int32_t>& lines = {})
{
    // Names and phase appear only where the cover has them, so a row without them also checks that
    // none were set.
    std::string text = ".i " + std::to_string(cover.inputs) + " .o " +
                       std::to_string(cover.outputs) + " .type " + plaTypeName(cover.type);
    for (const std::string& name : cover.inputNames) {
        text += " i:" + name;
    }
    for (const std::string& name : cover.outputNames) {
        text += " o:" + name;
    }
    text += cover.phase.empty() ? "" : " .phase " + cover.phase;
    for (std::size_t index = 0; index < cover.cubes.size(); ++index) {
        text += " | " + cover.cubes[index].inputs + " " + cover.cubes[index].outputs;
        // The line is added only for a cube that has an entry in lines; a call with the cover
        // alone compares covers whatever lines their cubes stood on.
        text += index < lines.size() ? " @" + std::to_string(lines[index]) : "";
    }
    return text;
}

struct GoodFileCase {
    const char* name;
    std::string bytes;
    const char* summary;
    const char* warnings; // "LINE: text" each, "; " between
};

// 130 places, more than two words of 64 bits. It must stand before the table: both are filled at
// run time, in the order of their definitions, and the table copies it into a row.
const std::string WIDE_CUBE = std::string(65, '1') + std::string(65, '-');

const GoodFileCase goodFileCases[] = {
    {"blanks and | between the parts", ".i 3\n.o 2\n1 0\t- | 1 0\n",
     ".i 3 .o 2 .type fd | 10- 10 @3", ""},
    {"a cube over several lines", ".i 4\n.o 2\n01\n-1\n\n1\n0\n", ".i 4 .o 2 .type fd | 01-1 10 @3",
     ""},
    {"two cubes on one line", ".i 1\n.o 1\n1 1 0 0\n", ".i 1 .o 1 .type fd | 1 1 @3 | 0 0 @3", ""},
    {"2 in inputs; 4, 2, 3 and ~ in outputs", ".i 2\n.o 5\n2 1 4 2 3 ~ 0\n",
     ".i 2 .o 5 .type fd | -1 1-~~0 @3", ""},
    {"comments wherever they start", "# a file\n.i 1 # one\n.o 1\n1 1# a cube\n#.e\n0 1\n",
     ".i 1 .o 1 .type fd | 1 1 @4 | 0 1 @6", ""},
    {"a title line before .i", "adder of two bits\n.i 1\n.o 1\n1 1\n",
     ".i 1 .o 1 .type fd | 1 1 @4", "1: line before .i without a keyword skipped"},
    {"unknown keywords skipped", ".model m\n.i 1\n.o 1\n.inputs a\n1 1\n",
     ".i 1 .o 1 .type fd | 1 1 @5",
     "1: unknown keyword '.model' skipped; 4: unknown keyword '.inputs' skipped"},
    {".type f", ".type f\n.i 1\n.o 1\n", ".i 1 .o 1 .type f", ""},
    {".type fr", ".i 1\n.o 1\n.type fr\n", ".i 1 .o 1 .type fr", ""},
    {".type fdr", ".type fdr\n.i 1\n.o 1\n", ".i 1 .o 1 .type fdr", ""},
    {".type r", ".type r\n.i 1\n.o 1\n", ".i 1 .o 1 .type r", ""},
    {".type dr", ".type dr\n.i 1\n.o 1\n", ".i 1 .o 1 .type dr", ""},
    {".ilb, .ob and .phase", ".i 2\n.o 3\n.ilb a b\n.ob f g h\n.phase 101\n11 111\n",
     ".i 2 .o 3 .type fd i:a i:b o:f o:g o:h .phase 101 | 11 111 @6", ""},
    {".p is a count only", ".i 1\n.o 1\n.p 5\n1 1\n", ".i 1 .o 1 .type fd | 1 1 @4", ""},
    {"nothing after .e is read", ".i 1\n.o 1\n1 1\n.e\nnot a cube\n", ".i 1 .o 1 .type fd | 1 1 @3",
     ""},
    {".end likewise", ".i 1\n.o 1\n1 1\n.end\n.i 7\n", ".i 1 .o 1 .type fd | 1 1 @3", ""},
    {"carriage returns and a byte-order mark", "\xEF\xBB\xBF.i 1\r\n.o 1\r\n1 1\r\n",
     ".i 1 .o 1 .type fd | 1 1 @3", ""},
    {"no inputs", ".i 0\n.o 2\n1-\n", ".i 0 .o 2 .type fd |  1- @3", ""},
    {"130 inputs", ".i 130\n.o 1\n" + WIDE_CUBE + " 1\n",
     ".i 130 .o 1 .type fd | "
     "11111111111111111111111111111111111111111111111111111111111111111-----------------------"
     "------------------------------------------ 1 @3",
     ""},
};

// The warnings as the row gives them.
std::string warningsOf(const pimgen::PlaDiagnostics& diagnostics)
{
    std::string text;
    for (const pimgen::PlaDiagnostics::Message& warning : diagnostics.warnings) {
        text += (text.empty() ? "" : "; ") + std::to_string(warning.line) + ": " + warning.text;
    }
    return text;
}

TEST(ReadPla, ReadsEachSyntaxRuleTypeAndKeyword)
{
    for (const GoodFileCase& row : goodFileCases) {
        SCOPED_TRACE(row.name);
        const ReadOutcome outcome = readBytes(row.bytes);
        ASSERT_EQ(pimgen::Status::ok, outcome.status) << outcome.diagnostics.error.text;
        EXPECT_EQ(row.summary, summaryOf(outcome.read.cover, outcome.read.cubeLines));
        EXPECT_EQ(row.warnings, warningsOf(outcome.diagnostics));
    }
}

// One input the reader must refuse; line counts from 1 and is where the fault is noticed, which
// for a cut cube is not where the cube began.
struct BadFileCase {
    const char* name;
    std::string bytes;
    std::int32_t line;
    const char* message;
};

const BadFileCase badFileCases[] = {
    {".mv", ".mv 4 2 3 2\n", 1, ".mv is not supported: only PLAs of binary inputs are read"},
    {".kiss", ".i 1\n.o 1\n.kiss\n", 3,
     ".kiss is not supported: only PLAs of binary inputs are read"},
    {".symbolic", ".i 2\n.o 1\n.symbolic a b ;\n", 3,
     ".symbolic is not supported: only PLAs of binary inputs are read"},
    {".pair", ".i 2\n.o 1\n.pair 1 (a b)\n", 3,
     ".pair is not supported: only PLAs of binary inputs are read"},
    {".label", ".i 2\n.o 1\n.label var=0 x y\n", 3,
     ".label is not supported: only PLAs of binary inputs are read"},
    {"a bad input", ".i 2\n.o 1\n0x 1\n", 3, "input 1 is 'x': inputs are 0, 1, - and 2"},
    {"4 is no input", ".i 2\n.o 1\n40 1\n", 3, "input 0 is '4': inputs are 0, 1, - and 2"},
    {"a bad output, on the line it stands on", ".i 2\n.o 2\n01\n1\n5\n", 5,
     "output 1 is '5': outputs are 0, 1, -, ~, 2, 3 and 4"},
    {"a control byte", ".i 1\n.o 1\n1\x01\n", 3,
     "output 0 is byte 0x01: outputs are 0, 1, -, ~, 2, 3 and 4"},
    {"a cube before .o", ".i 2\n01 1\n", 2, "a cube before .o"},
    {"a cube cut by .e", ".i 2\n.o 1\n01\n.e\n", 4,
     "the cube of line 3 ends after 2 of its 3 characters"},
    {"a cube cut by a keyword", ".i 2\n.o 1\n0\n.p 1\n", 4,
     "the cube of line 3 ends after 1 of its 3 characters"},
    {"a cube cut by the end of the input", ".i 2\n.o 1\n01 1\n1", 4,
     "the cube of line 4 ends after 1 of its 3 characters"},
    {".i twice", ".i 2\n.o 1\n.i 2\n", 3, ".i given twice (first on line 1)"},
    {".i after a cube", ".o 1\n.i 1\n1 1\n.i 1\n", 4, ".i after the first cube (line 3)"},
    {".i not a number", ".i two\n", 1, ".i needs one number from 0 to 1073741823"},
    {".i too large", ".i 1073741824\n", 1, ".i needs one number from 0 to 1073741823"},
    {".o 0", ".i 1\n.o 0\n", 2, ".o needs one number from 1 to 1073741823"},
    {".ilb before .i", ".ilb a\n", 1, ".ilb before .i"},
    {".ob of the wrong count", ".i 1\n.o 2\n.ob f\n", 3, ".ob gives 1 name; .o is 2"},
    {"an output name twice", ".i 1\n.o 2\n.ob f f\n", 3, "output name 'f' given twice"},
    {"an unknown type", ".type fx\n", 1, ".type needs one of f, fd, fr, fdr, r and dr"},
    {".phase too short", ".i 1\n.o 2\n.phase 1\n", 3, ".phase needs one 0 or 1 per output: 2"},
    {".phase before .o", ".i 1\n.phase 1\n", 2, ".phase before .o"},
    {".p not a number", ".i 1\n.o 1\n.p x\n", 3, ".p needs one number"},
    {"no .i", ".o 1\n", 2, "the PLA ends without .i"},
    {"no .o", ".i 1\n.e\n", 2, "the PLA ends without .o"},
    {"fr: ON then OFF at a point", ".type fr\n.i 2\n.o 2\n.ob f g\n1- 11\n-1 10\n01 01\n", 6,
     "output g is 0 here and 1 in the cube of line 5, at a point of both"},
    {"fdr: OFF then ON, the later cube's line", ".type fdr\n.i 2\n.o 1\n-- -\n11 0\n1- 1\n", 6,
     "output out0 is 1 here and 0 in the cube of line 5, at a point of both"},
};

TEST(ReadPla, NamesTheLineAndTheFaultOfABadFile)
{
    for (const BadFileCase& row : badFileCases) {
        SCOPED_TRACE(row.name);
        const ReadOutcome outcome = readBytes(row.bytes);
        EXPECT_EQ(pimgen::Status::formatError, outcome.status);
        EXPECT_EQ(row.line, outcome.diagnostics.error.line);
        EXPECT_EQ(row.message, outcome.diagnostics.error.text);
        // A failed read must hand back an empty cover, even where .i and some cubes were read
        // before the fault.
        EXPECT_EQ(0, outcome.read.cover.inputs);
        EXPECT_TRUE(outcome.read.cover.cubes.empty());
    }
}

TEST(ReadPla, ReadsNoFurtherThanTheLineOfTheEnd)
{
    const std::string bytes = ".i 1\n.o 1\n1 1\n.e\nafter";
    // Read from memory, so that next tells exactly how far the reader went: 5 + 5 + 4 + 3 = 17
    // bytes, up to the end of the .e line.
    PlaSource source{nullptr, bytes.data(), bytes.size(), 0};
    PlaRead read;
    pimgen::PlaDiagnostics diagnostics;
    ASSERT_EQ(pimgen::Status::ok, readPla(source, read, diagnostics));
    EXPECT_EQ(bytes.find("after"), source.next);
}

// Both texts list the point 1 with output 1 and then with 0, which type fr would refuse; here the
// read succeeds and keeps both cubes.
TEST(ReadPla, TakesAClashOnlyFromTheTypesThatGiveBothSets)
{
    // In fd a 0 says nothing; in r a 1 says nothing.
    EXPECT_EQ(2u, coverOf(".i 1\n.o 1\n1 1\n1 0\n").cubes.size());
    EXPECT_EQ(2u, coverOf(".type r\n.i 1\n.o 1\n1 1\n1 0\n").cubes.size());
}

// A cover of type fr of count random cubes over n inputs, each listed ON
// for some outputs and OFF for others; where separated, the ON cubes have
// input 0 at 1 and the OFF cubes at 0, so that none clash.
pimgen::Cover randomFrCover(std::mt19937& random, std::int32_t n, std::int32_t count,
                            bool separated)
{
    pimgen::Cover cover;
    cover.type = pimgen::PlaType::fr;
    cover.inputs = n;
    cover.outputs = 3;
    for (std::int32_t index = 0; index < count; ++index) {
        const bool on = random() % 2 == 0;
        pimgen::Cube cube;
        for (std::int32_t input = 0; input < n; ++input) {
            cube.inputs += "01---"[random() % 5];
        }
        if (separated) {
            // Needs n of at least 1. An ON cube and an OFF cube then differ in input 0 and share
            // no point.
            cube.inputs[0] = on ? '1' : '0';
        }
        for (std::int32_t output = 0; output < 3; ++output) {
            // About half the outputs are ~, which says nothing. A separated cube gives the rest
            // one value, in step with its input 0; otherwise each is drawn alone, so one cube may
            // be ON for one output and OFF for another.
            cube.outputs +=
                random() % 2 == 0 ? '~' : (separated ? (on ? '1' : '0') : "10"[random() % 2]);
        }
        cover.cubes.push_back(cube);
    }
    return cover;
}

TEST(FindOnOffClash, FindsThePairThatTryingEveryPairFindsFirst)
{
    std::mt19937 random(7);
    for (std::int32_t round = 0; round < 300; ++round) {
        // n runs over 1 to 12 and the number of cubes over the odd numbers from 1 to 599. Every
        // third round is separated and has no clash to find, so both answers are exercised.
        const std::int32_t n = 1 + round % 12;
        const pimgen::Cover cover = randomFrCover(random, n, 1 + round * 2, round % 3 == 0);
        SCOPED_TRACE(summaryOf(cover));
        const OnOffClash split = findOnOffClash(cover);
        const OnOffClash pairwise = findOnOffClashPairwise(cover);
        ASSERT_EQ(pairwise.found, split.found);
        // Compared also when no clash was found, so both searches must then leave the same values.
        EXPECT_EQ(pairwise.earlier, split.earlier);
        EXPECT_EQ(pairwise.later, split.later);
        EXPECT_EQ(pairwise.output, split.output);
    }
}

TEST(PlaOutputIndex, FindsAnOutputByNameDefaultNameOrIndex)
{
    const pimgen::Cover named = coverOf(".i 1\n.o 3\n.ob f 2 h\n");
    EXPECT_EQ(0, plaOutputIndex(named, "f"));
    EXPECT_EQ(1, plaOutputIndex(named, "2")); // a name before an index
    EXPECT_EQ(1, plaOutputIndex(named, "1"));
    EXPECT_EQ(-1, plaOutputIndex(named, "3"));
    EXPECT_EQ(-1, plaOutputIndex(named, "out0")); // default names only without .ob
    const pimgen::Cover unnamed = coverOf(".i 1\n.o 12\n");
    EXPECT_EQ(11, plaOutputIndex(unnamed, "out11"));
    EXPECT_EQ(11, plaOutputIndex(unnamed, "11"));
    EXPECT_EQ(-1, plaOutputIndex(unnamed, "out012"));
    EXPECT_EQ(-1, plaOutputIndex(unnamed, "012"));
    EXPECT_EQ(-1, plaOutputIndex(unnamed, "12"));
    EXPECT_EQ(-1, plaOutputIndex(unnamed, ""));
}

// --- the sets of each type and phase, point by point --------------------------

// Whether a cube of list covers (point, output).
bool listCovers(const cubes::CubeList& list, std::uint32_t point, std::int32_t output)
{
    const cubes::CubeShape& shape = list.shape;
    for (std::size_t index = 0; index < cubes::cubeCount(list); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(list, index);
        // The output is checked first, and the loop stops at the first input that rules the cube
        // out; without inputs the output alone decides.
        bool inside = cubes::hasOutput(shape, cube, output);
        for (std::int32_t input = 0; input < shape.inputs && inside; ++input) {
            // Input 0 is the highest bit of a point: over 3 inputs the point 6 is 110, so inputs 0
            // and 1 are 1 and input 2 is 0.
            const bool bit = ((point >> (shape.inputs - 1 - input)) & 1u) != 0;
            // The code is a mask of the values the input allows, so a code with both bits set, a
            // dash, passes for either value.
            inside =
                (cubes::inputCode(cube, input) & (bit ? cubes::CODE_ONE : cubes::CODE_ZERO)) != 0;
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

// Small covers of every type and phase, with overlaps of every kind.
const char* const setCases[] = {
    ".type f\n.i 3\n.o 2\n1-0 1-\n011 01\n-11 ~1\n",
    ".i 3\n.o 2\n1-0 1-\n011 01\n-11 -0\n0-- 0-\n",
    ".type fr\n.i 3\n.o 2\n1-0 10\n011 01\n-01 ~0\n",
    ".type fdr\n.i 3\n.o 2\n1-0 1-\n011 01\n-01 -0\n111 ~-\n",
    ".type r\n.i 3\n.o 2\n1-0 01\n011 1~\n",
    ".type dr\n.i 3\n.o 2\n1-0 0-\n0-1 -0\n--1 -1\n",
    ".i 3\n.o 3\n.phase 010\n1-0 1-1\n011 01-\n-11 -0~\n",
    ".type fr\n.i 2\n.o 2\n.phase 01\n1- 10\n00 01\n",
    ".type dr\n.i 2\n.o 2\n.phase 00\n1- 0-\n01 -0\n",
    ".type f\n.i 0\n.o 2\n.phase 01\n1~\n",
    ".i 2\n.o 1\n",
};

TEST(CubeFunctionFromCover, GivesEachPointTheSetOfItsTypeAndPhase)
{
    for (const char* text : setCases) {
        SCOPED_TRACE(text);
        const pimgen::Cover cover = coverOf(text);
        WorkMeter meter = quietWorkMeter();
        CubeFunction function;
        std::string message;
        ASSERT_TRUE(cubeFunctionFromCover(cover, meter, function, message)) << message;
        cubes::CubeList region;
        ASSERT_TRUE(onAndDontCareFromCover(cover, meter, region, message)) << message;
        for (std::uint32_t point = 0; point < (1u << cover.inputs); ++point) {
            for (std::int32_t output = 0; output < cover.outputs; ++output) {
                SCOPED_TRACE(std::to_string(point) + " of output " + std::to_string(output));
                using oracles::PointSet;
                const PointSet set = oracles::pointSetOf(cover, point, output);
                EXPECT_EQ(set == PointSet::on, listCovers(function.on, point, output));
                EXPECT_EQ(set == PointSet::off, listCovers(function.off, point, output));
                // The don't-care list may overlap ON, since a point can be listed both ways, so it
                // is compared only outside ON. In the second text the point 011 of the second
                // output is 1 in the second cube and - in the fourth.
                if (set != PointSet::on) {
                    EXPECT_EQ(set == PointSet::dontCare,
                              listCovers(function.dontCare, point, output));
                }
                // The region must be exactly what is not OFF, wherever ON and don't-care overlap.
                EXPECT_EQ(set != PointSet::off, listCovers(region, point, output));
            }
        }
    }
}

TEST(CubeFunctionFromCover, RefusesAPointBothOnAndOff)
{
    pimgen::Cover cover = coverOf(".type fr\n.i 1\n.o 1\n1 1\n");
    // The - covers the point 1, where the first cube is ON. The reader refuses such a pair itself,
    // so the cube is added after reading to reach the check in the conversion.
    cover.cubes.push_back({"-", "0"}); // as a caller may build it
    WorkMeter meter = quietWorkMeter();
    CubeFunction function;
    std::string message;
    EXPECT_FALSE(cubeFunctionFromCover(cover, meter, function, message));
    EXPECT_EQ("cubes 0 and 1 (from 0) make a point of output out0 both 1 and 0", message);
}

// --- multi-output primes against a brute force -------------------------------

TEST(FindMultiOutputPrimes, GivesTheBruteForcesPrimesInItsOrder)
{
    for (const char* text : setCases) {
        SCOPED_TRACE(text);
        const pimgen::Cover cover = coverOf(text);
        std::vector<pimgen::Cube> primes;
        ASSERT_EQ(pimgen::Status::ok, pimgen::findMultiOutputPrimes(cover, {}, primes));
        std::vector<std::string> rows;
        for (const pimgen::Cube& prime : primes) {
            rows.push_back(prime.inputs + " " + prime.outputs);
        }
        // Comparing the whole lists catches a wrong order, a missing prime and a duplicate alike.
        EXPECT_EQ(oracles::primesByPoints(cover), rows);
    }
}

TEST(FindMultiOutputPrimes, StopsPastTheLimitAndRefusesABadCover)
{
    const pimgen::Cover cover = coverOf(".i 2\n.o 1\n01 1\n10 1\n");
    std::vector<pimgen::Cube> primes;
    pimgen::Options options;
    // 01 and 10 differ in both inputs, so no cube joins them and both are primes: a limit of 2 is
    // just enough.
    options.maxPrimes = 2;
    EXPECT_EQ(pimgen::Status::ok, pimgen::findMultiOutputPrimes(cover, options, primes));
    EXPECT_EQ(2u, primes.size());
    options.maxPrimes = 1;
    EXPECT_EQ(pimgen::Status::limitReached, pimgen::findMultiOutputPrimes(cover, options, primes));
    // The two primes of the earlier call must be gone too, so that neither an old nor a partial
    // list is left after a stop.
    EXPECT_TRUE(primes.empty());

    // The options hold only the flag's address, so the flag must outlive the call. It is set
    // beforehand, which keeps the outcome free of timing.
    const std::atomic<bool> cancelled{true};
    options.cancel = &cancelled;
    EXPECT_EQ(pimgen::Status::cancelled, pimgen::findMultiOutputPrimes(cover, options, primes));

    pimgen::Cover bad = cover;
    // The reader turns 2 into -, but a cover built by a caller must already hold the stored form.
    bad.cubes[1].outputs = "2";
    EXPECT_EQ(pimgen::Status::badArgument, pimgen::findMultiOutputPrimes(bad, {}, primes));
    bad = cover;
    bad.phase = "01";
    EXPECT_EQ(pimgen::Status::badArgument, pimgen::findMultiOutputPrimes(bad, {}, primes));
}

// --- writing and reading back ------------------------------------------------

TEST(PlaText, WritesWhatTheReaderReadsBack)
{
    const char* const texts[] = {
        ".type fdr\n.i 3\n.o 2\n.ilb a b c\n.ob f g\n.phase 01\n1-0 1-\n011 0~\n",
        ".i 0\n.o 1\n1\n",
        ".type r\n.i 2\n.o 1\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const pimgen::Cover cover = coverOf(text);
        std::string written;
        pimgen::plaText(cover, written);
        pimgen::Cover back;
        pimgen::PlaDiagnostics diagnostics;
        ASSERT_EQ(pimgen::Status::ok,
                  pimgen::readPlaText(written.data(), written.size(), back, diagnostics))
            << written;
        // Line numbers are left out of the comparison: the writer adds a .p line and puts the
        // keywords in its own order, so cubes move.
        EXPECT_EQ(summaryOf(cover), summaryOf(back));
    }
    std::string written;
    pimgen::plaText(coverOf(".type fr\n.i 2\n.o 2\n.ob f g\n1- 10\n"), written);
    // Pins the exact text once, since the round trip alone would not see a change that the reader
    // accepts: .type comes after the names, and .p gives the cube count.
    EXPECT_EQ(".i 2\n.o 2\n.ob f g\n.type fr\n.p 1\n1- 10\n.e\n", written);
}

TEST(ReadPlaFile, SaysWhyAFileCannotBeRead)
{
    pimgen::Cover cover;
    pimgen::PlaDiagnostics diagnostics;
    EXPECT_EQ(pimgen::Status::openFailed,
              pimgen::readPlaFile("no/such/file.pla", cover, diagnostics));
    EXPECT_FALSE(diagnostics.error.text.empty());
    EXPECT_EQ(pimgen::Status::formatError, pimgen::readPlaText(".i x\n", 5, cover, diagnostics));
    EXPECT_EQ(1, diagnostics.error.line);
}

TEST(AppendPrimeRows, WritesTheInputsASpaceAndTheOutputs)
{
    cubes::CubeList primes;
    primes.shape = cubes::makeCubeShape(3, 2);
    std::uint64_t* prime = cubes::appendInputUniverse(primes);
    // Input 1 is not set and stays free, which is the - in 1-0; the cube gets its one output from
    // addOutput.
    cubes::setInputCode(prime, 0, cubes::CODE_ONE);
    cubes::setInputCode(prime, 2, cubes::CODE_ZERO);
    cubes::addOutput(primes.shape, prime, 1);
    std::string text;
    appendPrimeRows(primes, 0, 1, text);
    EXPECT_EQ("1-0 01\n", text);
    // Names only for the outputs, so the JSON must fill in in0, in1 and in2 by itself.
    pimgen::Cover header = coverOf(".i 3\n.o 2\n.ob f g\n");
    // The append calls add to what text holds, so it is cleared first; head, rows and tail must
    // then come in this order to form one JSON object. The head is given the count because it
    // stands before the rows.
    text.clear();
    appendPrimesJsonHead(header, 1, text);
    appendPrimesJsonRows(primes, 0, 1, text);
    appendPrimesJsonTail(text);
    EXPECT_EQ("{\"inputs\":3,\"outputs\":2,\"inputNames\":[\"in0\",\"in1\",\"in2\"],"
              "\"outputNames\":[\"f\",\"g\"],\"primeCount\":1,\"primes\":[[\"1-0\",\"01\"]]}\n",
              text);
}

// --- expansion to minterms ---------------------------------------------------

struct ExpansionCase {
    const char* name;
    std::string bytes;
    std::int32_t output;
    std::vector<std::int32_t> minterms;
    std::vector<std::int32_t> dontCares;
};

// In the first row the cube 1-- gives 4 to 7, and 011 gives 3 after them because it comes later in
// the text; 0-1 has - for output 0 and gives the don't-cares 1 and 3. So 3 is in both lists: under
// fd, ON does not remove a listed don't-care. In the first fdr row the listed 1 and 3 come first,
// 0 is OFF, and the rest, 2, 4 and 5, follows. -2147483647 - 1 spells -2^31 without a literal too
// large for int.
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
    {"fr: the rest is don't-care, ascending", ".type fr\n.i 2\n.o 1\n1- 1\n00 0\n", 0, {2, 3}, {1}},
    {"fr: - and ~ say nothing", ".type fr\n.i 2\n.o 1\n1- -\n01 ~\n00 0\n", 0, {}, {1, 2, 3}},
    {"fdr: listed don't-cares first, then the rest",
     ".type fdr\n.i 3\n.o 1\n11- 1\n0-1 -\n000 0\n",
     0,
     {6, 7},
     {1, 3, 2, 4, 5}},
    {"fdr: a don't-care that is OFF is left out",
     ".type fdr\n.i 2\n.o 1\n0- -\n01 0\n",
     0,
     {},
     {0, 2, 3}},
    {"r: the rest is ON", ".type r\n.i 2\n.o 1\n1- 0\n01 1\n", 0, {0, 1}, {}},
    {"dr: the listed don't-cares, then the rest ON",
     ".type dr\n.i 2\n.o 1\n1- 0\n01 -\n",
     0,
     {0},
     {1}},
    {"phase 0 on fd: ON is the rest", ".i 2\n.o 1\n.phase 0\n1- 1\n00 -\n", 0, {1}, {0}},
    {"phase 0 on r: the 0s are ON", ".type r\n.i 2\n.o 1\n.phase 0\n1- 0\n", 0, {2, 3}, {}},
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
};

TEST(FunctionFromPla, ListsThePointsInFileOrder)
{
    for (const ExpansionCase& row : expansionCases) {
        SCOPED_TRACE(row.name);
        const PlaRead read = readGood(row.bytes);
        pimgen::Function function;
        PlaError error;
        ASSERT_TRUE(functionFromPla(read, row.output, function, error)) << error.message;
        EXPECT_EQ(read.cover.inputs, function.variables);
        EXPECT_EQ(row.minterms, function.minterms);
        EXPECT_EQ(row.dontCares, function.dontCares);
    }
}

struct RefusedCase {
    const char* name;
    std::string bytes;
    std::int32_t output;
    std::int32_t line;
    const char* message;
};

// The limit is inclusive and holds for the running total of one output, ON and don't-care together
// and repeats counted: 26 dashes give exactly 2^26 points and pass, and the next cube, over points
// already listed, still goes past it and is reported on its own line. Type fr and phase 0 of fd
// are refused even without a cube, because the points to fill in would be too many; the line is
// then that of .type or .phase.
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
    {"phase 0 of fd likewise, on the line of .phase", ".i 40\n.o 1\n.phase 0\n", 0, 3,
     "output out0: type fd with phase 0 makes the rest of the 2^40 input points ON; the limit is "
     "2^26 points"},
    {"a dash left of the 32 rightmost inputs", ".i 33\n.o 1\n-" + std::string(32, '0') + " 1\n", 0,
     3, "output out0: input 0 is '-': above 32 inputs, all but the 32 rightmost must be 0"},
    {"a 1 there, in a don't-care cube",
     ".i 34\n.o 1\n" + std::string(34, '0') + " 1\n01" + std::string(32, '-') + " -\n", 0, 4,
     "output out0: input 1 is '1': above 32 inputs, all but the 32 rightmost must be 0"},
};

TEST(FunctionFromPla, RefusesAnOutputBeyondTheLimits)
{
    for (const RefusedCase& row : refusedCases) {
        SCOPED_TRACE(row.name);
        const PlaRead read = readGood(row.bytes);
        pimgen::Function function;
        PlaError error;
        EXPECT_FALSE(functionFromPla(read, row.output, function, error));
        EXPECT_EQ(row.line, error.line);
        EXPECT_EQ(row.message, error.message);
        // Nothing may be left of cubes expanded before the refusal, such as the first one of the
        // second row.
        EXPECT_TRUE(function.minterms.empty() && function.dontCares.empty());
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
    pimgen::Function function{4, {10}, {}};
    // After the 10, 126 of these 127 ones fit: 2 + 126 * 2 = 254 characters.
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

// -1 is stored as 32 set bits and must be written as 4294967295; copies and the given order are
// kept, as in 7 7 0.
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
    // Enough long numbers to need several blocks of each kind: 23 numbers of 10 digits with 22
    // blanks take 252 characters and a 24th would go past 254, while 25 numbers of 9 digits take
    // 249.
    const pimgen::Function function{32, std::vector<std::int32_t>(500, -1),
                                    std::vector<std::int32_t>(70, 123456789)};
    std::string text;
    appendDescription(function, text);
    std::vector<std::string> numbers;
    std::size_t start = 0;
    std::string list;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        EXPECT_LE(line.size(), 254u);
        // A line that starts with a dot opens a block, and its text is put before each number that
        // follows, so a number under the wrong keyword shows up.
        if (line == ".m" || line == ".d" || line[0] == '.') {
            list = line;
            continue;
        }
        for (std::size_t at = 0; at <= line.size();) {
            // After the last number find gives npos, which min turns into the line's length; at
            // then passes that length and the loop ends.
            const std::size_t space = std::min(line.find(' ', at), line.size());
            numbers.push_back(list + " " + line.substr(at, space - at));
            at = space + 1;
        }
    }
    // Where the blocks break is not compared, only the numbers with their keyword, in order.
    std::vector<std::string> expected(500, ".m 4294967295");
    expected.insert(expected.end(), 70, ".d 123456789");
    EXPECT_EQ(expected, numbers);
}

} // namespace
