// The C++ API as a caller sees it: the same primes and report from every
// call and every engine as from the command and the tabular reference, a
// status for every failure, output cut only as a prefix, cancellation and
// progress.

#include "../include/pimgen/pimgen.hpp"
#include "sampleFunctions.h"
#include "testFiles.h"
#include "testSupport.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

namespace pimgen
{

bool operator==(const Prime& a, const Prime& b)
{
    return a.ones == b.ones && a.dashes == b.dashes;
}

std::ostream& operator<<(std::ostream& out, const Prime& prime)
{
    return out << "{ones " << prime.ones << ", dashes " << prime.dashes << "}";
}

} // namespace pimgen

namespace
{

using pimgen::Engine;
using pimgen::Function;
using pimgen::Options;
using pimgen::Prime;
using pimgen::Status;

struct EngineName {
    const char* name;
    Engine engine;
};

// The engines of the library's own table, as the public API numbers them.
std::vector<EngineName> engineNames()
{
    std::vector<EngineName> names;
    for (const PrimeEngineName& entry : PRIME_ENGINES) {
        names.push_back({entry.name, static_cast<Engine>(static_cast<std::int32_t>(entry.engine))});
    }
    return names;
}

const std::vector<EngineName> ENGINES = engineNames();

Options optionsWith(Engine engine)
{
    Options options;
    options.engine = engine;
    return options;
}

// A name for a temporary file of the running test, so that tests that CTest
// runs at once do not share it.
std::string temporaryPath(const char* suffix)
{
    return testFilePath("pimgen", suffix);
}

std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bytes written to stream from its start.
std::string streamBytes(std::FILE* stream)
{
    std::rewind(stream);
    std::string bytes;
    for (int byte = std::getc(stream); byte != EOF; byte = std::getc(stream)) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// One block of a directive and its number line, 20 numbers a line: well
// within a read of 255 characters. A number is written as its 32 bits read
// unsigned, which the reader reads back as the same number.
void appendBlocks(std::string& text, const char* directive,
                  const std::vector<std::int32_t>& numbers)
{
    for (std::size_t first = 0; first < numbers.size(); first += 20) {
        text += directive;
        for (std::size_t at = first; at < numbers.size() && at < first + 20; ++at) {
            text += std::to_string(static_cast<std::uint32_t>(numbers[at])) + " ";
        }
        text += "\n";
    }
}

std::string descriptionOf(const Function& function)
{
    std::string text = ".i " + std::to_string(function.variables) + "\n";
    appendBlocks(text, ".m\n", function.minterms);
    appendBlocks(text, ".d\n", function.dontCares);
    return text;
}

// What the pimgen command prints for a description file of function.
std::string commandOutput(const Function& function)
{
    const std::string input = temporaryPath(".pla");
    const std::string output = temporaryPath(".out");
    std::ofstream(input, std::ios::binary) << descriptionOf(function);
    const std::string command = "\"" PIMGEN_COMMAND "\" \"" + input + "\" > \"" + output + "\"";
    EXPECT_EQ(0, std::system(command.c_str()));
    const std::string bytes = fileBytes(output);
    std::remove(input.c_str());
    std::remove(output.c_str());
    return bytes;
}

// The primes of the lookup pass of the tabular method, in its order.
std::vector<Prime> referencePrimes(const Function& function)
{
    ProblemDescription* const description =
        makeDescriptionOf(function.variables, function.minterms, function.dontCares);
    generatePrimesLookup(description);
    std::vector<Prime> primes;
    for (const MaskCube& cube : masksOfList(function.variables, description->primes)) {
        primes.push_back(Prime{cube.ones, cube.dashes});
    }
    releaseProblemDescription(description);
    return primes;
}

struct FunctionCase {
    const char* name;
    Function function;
};

std::vector<FunctionCase> functionCases()
{
    return {
        {"the worked example", {4, {4, 8, 10, 11, 12, 15}, {9, 14}}},
        {"ten minterms", {4, {0, 1, 2, 5, 6, 7, 8, 9, 10, 14}, {}}},
        {"no terms", {5, {}, {}}},
        {"no variables", {0, {5, 7}, {1}}},
        {"copies, and a minterm that is a don't-care", {3, {5, 5}, {5}}},
        {"numbers beyond 2^n and negative ones", {3, {13, -1, -8}, {}}},
        {"every point of 8 variables", randomFunction(8, 1, 100, 0)},
        {"17 variables, far apart", {17, {0, 65536, 1, 98304}, {}}},
        {"32 variables and the sign bit", {32, {INT32_MIN, -1, 0, 1, INT32_MAX}, {-2}}},
        {"40 variables: lines longer than the masks", {40, {0, 1, 2, 3, 1024, -1}, {1025}}},
        {"parity of 10 variables", parityFunction(10)},
        {"majority of 9 variables", majorityFunction(9)},
        {"random 12, 50 % on, 10 % don't-care", randomFunction(12, 12, 50, 10)},
        {"random 14, 30 % on, 20 % don't-care", randomFunction(14, 14, 30, 20)},
    };
}

TEST(Library, GivesThePrimesAndTheReportOfTheCommandAndTheReferenceWithEveryEngine)
{
    for (const FunctionCase& row : functionCases()) {
        SCOPED_TRACE(row.name);
        const std::string command = commandOutput(row.function);
        const std::vector<Prime> reference = referencePrimes(row.function);
        ASSERT_EQ(".end\n", command.substr(command.size() - 5));
        for (const EngineName& engine : ENGINES) {
            SCOPED_TRACE(engine.name);
            const Options options = optionsWith(engine.engine);
            std::vector<Prime> primes;
            ASSERT_EQ(Status::ok, pimgen::findPrimes(row.function, options, primes));
            EXPECT_EQ(reference, primes);

            std::vector<Prime> visited;
            EXPECT_EQ(Status::ok, pimgen::forEachPrime(row.function, options, [&](Prime prime) {
                          visited.push_back(prime);
                      }));
            EXPECT_EQ(primes, visited);

            std::string report = "left over";
            EXPECT_EQ(Status::ok, pimgen::reportText(row.function, options, report));
            EXPECT_EQ(command, report);

            std::FILE* const stream = std::tmpfile();
            ASSERT_NE(nullptr, stream);
            EXPECT_EQ(Status::ok, pimgen::writeReport(row.function, options, stream));
            EXPECT_EQ(command, streamBytes(stream));
            std::fclose(stream);
        }
    }
}

TEST(Library, ReadsBackTheDescriptionItsFunctionsCameFrom)
{
    for (const FunctionCase& row : functionCases()) {
        SCOPED_TRACE(row.name);
        const std::string text = descriptionOf(row.function);
        Function read;
        ASSERT_EQ(Status::ok, pimgen::readDescriptionText(text.data(), text.size(), read));
        EXPECT_EQ(row.function.variables, read.variables);
        EXPECT_EQ(row.function.minterms, read.minterms);
        EXPECT_EQ(row.function.dontCares, read.dontCares);
    }
}

// ---- statuses ----------------------------------------------------------------

struct StatusCase {
    const char* name;
    Status expected;
    std::function<Status()> call;
};

const Function SMALL{3, {1, 3, 5}, {7}};

Function withVariables(std::int32_t n)
{
    Function function = SMALL;
    function.variables = n;
    return function;
}

// findPrimes, which must leave primes empty unless it succeeds.
Status primesStatus(const Function& function, const Options& options)
{
    std::vector<Prime> primes{Prime{1u, 0u}};
    const Status status = pimgen::findPrimes(function, options, primes);
    EXPECT_EQ(status == Status::ok, !primes.empty());
    return status;
}

// reportText, which must leave report empty unless it succeeds.
Status reportStatus(const Function& function, const Options& options)
{
    std::string report = "left over";
    const Status status = pimgen::reportText(function, options, report);
    EXPECT_EQ(status == Status::ok, !report.empty());
    return status;
}

// forEachPrime, which must not call visit unless it succeeds.
Status visitStatus(const Function& function, const Options& options)
{
    std::int32_t visits = 0;
    const Status status = pimgen::forEachPrime(function, options, [&](Prime) { ++visits; });
    EXPECT_EQ(status == Status::ok, visits > 0);
    return status;
}

// writeReport to a temporary file, which must stay empty unless it succeeds.
Status writeStatus(const Function& function, const Options& options)
{
    std::FILE* const stream = std::tmpfile();
    const Status status = pimgen::writeReport(function, options, stream);
    EXPECT_EQ(status == Status::ok, !streamBytes(stream).empty());
    std::fclose(stream);
    return status;
}

// The reader on text, which must leave function empty unless it succeeds.
Status textStatus(const std::string& text)
{
    Function function{4, {1}, {2}};
    const Status status = pimgen::readDescriptionText(text.data(), text.size(), function);
    if (status != Status::ok) {
        EXPECT_EQ(0, function.variables);
        EXPECT_TRUE(function.minterms.empty() && function.dontCares.empty());
    }
    return status;
}

// writeReport of SMALL to a file opened with mode, which must stay empty.
Status writeToFileStatus(const char* path, const char* mode)
{
    std::FILE* const stream = std::fopen(path, mode);
    EXPECT_NE(nullptr, stream);
    const Status status = pimgen::writeReport(SMALL, Options{}, stream);
    std::fclose(stream);
    return status;
}

Options withEngineValue(std::int32_t value)
{
    return optionsWith(static_cast<Engine>(value));
}

std::vector<StatusCase> statusCases()
{
    const Options defaults;
    return {
        {"findPrimes, n = -1", Status::variableCountOutOfRange,
         [=] { return primesStatus(withVariables(-1), defaults); }},
        {"forEachPrime, n = 2^30", Status::variableCountOutOfRange,
         [=] { return visitStatus(withVariables(pimgen::MAX_VARIABLES + 1), defaults); }},
        {"reportText, n = INT32_MIN", Status::variableCountOutOfRange,
         [=] { return reportStatus(withVariables(INT32_MIN), defaults); }},
        {"writeReport, n = 2^30", Status::variableCountOutOfRange,
         [=] { return writeStatus(withVariables(pimgen::MAX_VARIABLES + 1), defaults); }},
        {"reportText, n = 2^30 - 1 and no terms", Status::ok,
         [=] {
             return reportStatus(Function{pimgen::MAX_VARIABLES, {}, {}}, defaults);
         }},
        {"findPrimes, engine 3", Status::badArgument,
         [] { return primesStatus(SMALL, withEngineValue(3)); }},
        {"reportText, engine -1", Status::badArgument,
         [] { return reportStatus(SMALL, withEngineValue(-1)); }},
        {"forEachPrime, engine 3 before n = -1", Status::badArgument,
         [] { return visitStatus(withVariables(-1), withEngineValue(3)); }},
        {"writeReport to no stream", Status::badArgument,
         [] { return pimgen::writeReport(SMALL, Options{}, nullptr); }},
        {"text: a line that is not a directive", Status::formatError,
         [] { return textStatus(".i 3\n5\n"); }},
        {"text: a count of 2^30", Status::formatError,
         [] { return textStatus(".i 1073741824\n"); }},
        {"text: a directive letter x", Status::unknownOption,
         [] { return textStatus(".i 3\n.x\n"); }},
        {"text: .p with a line end", Status::readFailed,
         [] { return textStatus(".i 3\n.m\n5\n.p\n"); }},
        {"text: no bytes at all", Status::ok, [] { return textStatus(""); }},
        {"text: no pointer but a size", Status::badArgument,
         [] {
             Function function;
             return pimgen::readDescriptionText(nullptr, 3, function);
         }},
        {"stream: none", Status::badArgument,
         [] {
             Function function;
             return pimgen::readDescriptionStream(nullptr, function);
         }},
        {"file: a missing one", Status::openFailed,
         [] {
             Function function;
             return pimgen::readDescriptionFile("/no/such/folder/f.pla", function);
         }},
#ifndef _WIN32
        {"file: a folder, which opens but cannot be read", Status::readFailed,
         [] {
             Function function;
             return pimgen::readDescriptionFile(testing::TempDir().c_str(), function);
         }},
        {"writeReport to /dev/full", Status::writeFailed,
         [] { return writeToFileStatus("/dev/full", "w"); }},
#endif
        {"writeReport to a stream opened for reading", Status::writeFailed,
         [] {
             const std::string path = temporaryPath(".txt");
             std::fclose(std::fopen(path.c_str(), "w"));
             const Status status = writeToFileStatus(path.c_str(), "r");
             EXPECT_EQ("", fileBytes(path));
             std::remove(path.c_str());
             return status;
         }},
    };
}

TEST(Library, ReturnsTheStatusOfEachFailureAndLeavesItsOutputEmpty)
{
    for (const StatusCase& row : statusCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, row.call());
    }
}

TEST(Library, DescribesEveryStatusAndGivesTheCommandsMessages)
{
    std::vector<std::string> texts;
    for (std::int32_t value = 0; value <= static_cast<std::int32_t>(Status::internalError);
         ++value) {
        SCOPED_TRACE(value);
        const std::string text = pimgen::statusText(static_cast<Status>(value));
        EXPECT_NE("", text);
        EXPECT_NE("unknown status", text);
        EXPECT_EQ(texts.end(), std::find(texts.begin(), texts.end(), text));
        texts.push_back(text);
    }
    EXPECT_STREQ("unknown status", pimgen::statusText(static_cast<Status>(12)));
    EXPECT_STREQ("", pimgen::commandMessage(Status::ok));
    EXPECT_STREQ("File open error!!\n", pimgen::commandMessage(Status::openFailed));
    EXPECT_STREQ("Out of memory!!\n", pimgen::commandMessage(Status::outOfMemory));
    EXPECT_STREQ("Format Error!!\nRead PLA file failed!!\n",
                 pimgen::commandMessage(Status::variableCountOutOfRange));
    EXPECT_STREQ("", pimgen::commandMessage(Status::writeFailed));
}

// ---- writes that fail ----------------------------------------------------------

#ifdef __GLIBC__

// An output whose writes follow a script: the write numbered failAt (from
// 1) takes partial bytes and fails with error, as a descriptor's write of a
// block does when the error comes after some of it went through. EAGAIN and
// EINTR pass; any other error is for good, yet the output goes on taking
// bytes, so that a writer that carried on would leave a hole to be seen.
struct ScriptedOutput {
    std::int32_t failAt;
    std::size_t partial;
    int error;
    std::string taken;               // every byte the output took, in order
    std::int32_t writes;             // calls of the write function
    bool failedForGood;              // the error was neither EAGAIN nor EINTR
    std::int32_t writesAfterFailure; // calls after a failure for good
};

ssize_t scriptedWrite(void* cookie, const char* bytes, size_t size)
{
    ScriptedOutput& output = *static_cast<ScriptedOutput*>(cookie);
    ++output.writes;
    if (output.failedForGood) {
        ++output.writesAfterFailure;
    }
    if (output.writes != output.failAt) {
        output.taken.append(bytes, size);
        return static_cast<ssize_t>(size);
    }
    const std::size_t taken = output.partial < size ? output.partial : size;
    output.taken.append(bytes, taken);
    output.failedForGood = output.error != EAGAIN && output.error != EINTR;
    // A count short of size with errno set is a failed write; the C library
    // would count a -1 from a cookie as bytes written.
    errno = output.error;
    return static_cast<ssize_t>(taken);
}

struct WriteFailureCase {
    const char* name;
    std::int32_t failAt;
    std::size_t partial;
    int error;
};

// The report of parity 15 takes six writes of its blocks.
const WriteFailureCase writeFailureCases[] = {
    {"would block at the first write", 1, 0, EAGAIN},
    {"interrupted at the second", 2, 0, EINTR},
    {"would block after 1000 bytes of the third", 3, 1000, EAGAIN},
    {"interrupted after one byte of the first", 1, 1, EINTR},
    {"input and output error at the second", 2, 0, EIO},
    {"the disk is full after 100 bytes of the fourth", 4, 100, ENOSPC},
    {"an error after 5 bytes of the last", 6, 5, EIO},
    {"the last write fails", 6, 0, EFBIG},
};

TEST(Library, WritesTheWholeReportThroughWritesThatWaitAndAPrefixAfterAFailure)
{
    const Function function = parityFunction(15);
    std::string whole;
    ASSERT_EQ(Status::ok, pimgen::reportText(function, Options{}, whole));
    for (const WriteFailureCase& row : writeFailureCases) {
        SCOPED_TRACE(row.name);
        ScriptedOutput output{row.failAt, row.partial, row.error, std::string(), 0, false, 0};
        std::FILE* const stream =
            fopencookie(&output, "w", {nullptr, scriptedWrite, nullptr, nullptr});
        ASSERT_NE(nullptr, stream);
        std::setvbuf(stream, nullptr, _IONBF, 0);
        const Status status = pimgen::writeReport(function, Options{}, stream);
        std::fclose(stream);
        if (row.error == EAGAIN || row.error == EINTR) {
            EXPECT_EQ(Status::ok, status);
            EXPECT_EQ(whole.size(), output.taken.size());
            EXPECT_TRUE(output.taken == whole);
            continue;
        }
        ASSERT_EQ(row.failAt, output.writes) << "the report took another number of writes";
        EXPECT_EQ(Status::writeFailed, status);
        EXPECT_EQ(0, output.writesAfterFailure);
        EXPECT_LT(output.taken.size(), whole.size());
        EXPECT_TRUE(output.taken == whole.substr(0, output.taken.size())) << "not a prefix";
    }
}

// Writes the report of function through a buffered stream onto output.
Status writeBuffered(const Function& function, ScriptedOutput& output)
{
    std::FILE* const stream = fopencookie(&output, "w", {nullptr, scriptedWrite, nullptr, nullptr});
    EXPECT_NE(nullptr, stream);
    const Status status = pimgen::writeReport(function, Options{}, stream);
    std::fclose(stream);
    return status;
}

// A stream with a buffer of its own: the C library drops what its buffer
// held when a write fails, even one that would block, so only an unbuffered
// stream gets the whole report through such writes. A buffered one still
// gets the whole report when nothing fails, and a failure in the flush at
// the end of the call shows in its status.
TEST(Library, AStreamWithABufferGetsTheWholeReportOrTheStatusOfItsLastWrite)
{
    const Function function = parityFunction(15);
    std::string whole;
    ASSERT_EQ(Status::ok, pimgen::reportText(function, Options{}, whole));
    ScriptedOutput plain{0, 0, 0, std::string(), 0, false, 0};
    ASSERT_EQ(Status::ok, writeBuffered(function, plain));
    EXPECT_TRUE(plain.taken == whole);

    ScriptedOutput failing{plain.writes, 0, EIO, std::string(), 0, false, 0};
    EXPECT_EQ(Status::writeFailed, writeBuffered(function, failing));
    EXPECT_EQ(plain.writes, failing.writes);
    EXPECT_TRUE(failing.taken == whole.substr(0, failing.taken.size()));
}

#endif

// ---- cancellation and progress ---------------------------------------------------

TEST(Library, ACancelledFlagBeforeTheCallCancelsEveryCall)
{
    const std::atomic<bool> cancel{true};
    Options options;
    options.cancel = &cancel;
    const FunctionCase rows[] = {{"a small function", SMALL}, {"no terms", Function{5, {}, {}}}};
    for (const FunctionCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Status::cancelled, primesStatus(row.function, options));
        EXPECT_EQ(Status::cancelled, visitStatus(row.function, options));
        EXPECT_EQ(Status::cancelled, reportStatus(row.function, options));
        EXPECT_EQ(Status::cancelled, writeStatus(row.function, options));
    }
}

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// One run with progress recorded: the fractions, the times they came and
// the seconds the whole run took.
struct ProgressRun {
    std::int32_t width;
    std::vector<double> fractions;
    std::vector<Clock::time_point> times;
    double seconds;
};

ProgressRun runWithProgress(std::int32_t width)
{
    const Function function = randomFunction(width, 21, 50, 10);
    ProgressRun run{width, {}, {}, 0.0};
    Options options;
    options.progress = [&](double fraction) {
        run.fractions.push_back(fraction);
        run.times.push_back(Clock::now());
    };
    const Clock::time_point start = Clock::now();
    std::vector<Prime> primes;
    EXPECT_EQ(Status::ok, pimgen::findPrimes(function, options, primes));
    run.seconds = secondsBetween(start, Clock::now());
    return run;
}

// A run of a second or more on this machine and build: random functions of
// 17 variables and more, each step sized by the time of the one before,
// since an optimised build, the sanitizers and valgrind differ a hundredfold.
ProgressRun longRunWithProgress()
{
    ProgressRun run = runWithProgress(17);
    while (run.seconds < 1.0 && run.width < 22) {
        const double doublings = std::log2(1.0 / (run.seconds > 0.001 ? run.seconds : 0.001));
        const std::int32_t more = static_cast<std::int32_t>(doublings);
        run = runWithProgress(run.width + (more > 1 ? more : 1));
    }
    return run;
}

TEST(Library, ReportsProgressAFewTimesASecondUpToOne)
{
    const ProgressRun run = longRunWithProgress();
    const std::vector<double>& fractions = run.fractions;
    std::cout << "random " << run.width << ": " << fractions.size() << " reports in " << run.seconds
              << " s\n";
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(1.0, fractions.back());
    EXPECT_LE(static_cast<double>(fractions.size()), run.seconds / 0.25 + 2.0);
    for (std::size_t at = 0; at < fractions.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_GE(fractions[at], 0.0);
        EXPECT_LE(fractions[at], 1.0);
        if (at > 0) {
            EXPECT_GE(fractions[at], fractions[at - 1]);
        }
        if (at > 0 && at + 1 < fractions.size()) {
            // The last report comes at the end, whenever that is.
            EXPECT_GE(secondsBetween(run.times[at - 1], run.times[at]), 0.24);
        }
    }
    if (run.seconds >= 1.0) {
        EXPECT_GE(fractions.size(), 3u);
    }
}

} // namespace

namespace
{

TEST(Library, NamesEveryEngineAndFindsItByItsName)
{
    // Written out here, not taken from the table: a swap of two values or
    // names in the table shows.
    const EngineName literal[] = {{"automatic", Engine::automatic},
                                  {"dense", Engine::dense},
                                  {"recursive", Engine::recursive}};
    ASSERT_EQ(std::size(literal), ENGINES.size());
    for (const EngineName& row : literal) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.name, pimgen::engineName(row.engine));
        pimgen::Engine found = pimgen::Engine::automatic;
        EXPECT_TRUE(pimgen::engineNamed(row.name, found));
        EXPECT_EQ(row.engine, found);
    }
    pimgen::Engine untouched = pimgen::Engine::dense;
    EXPECT_FALSE(pimgen::engineNamed("chosen", untouched));
    EXPECT_FALSE(pimgen::engineNamed(nullptr, untouched));
    EXPECT_EQ(pimgen::Engine::dense, untouched);
    EXPECT_EQ(nullptr, pimgen::engineName(static_cast<pimgen::Engine>(7)));
    EXPECT_EQ(nullptr, pimgen::engineName(static_cast<pimgen::Engine>(-1)));
}

TEST(Library, ReadsNoBytesFromANullPointerAndStartsPrimesAtZero)
{
    Function fromNull{4, {1}, {2}};
    Function fromEmpty;
    EXPECT_EQ(pimgen::readDescriptionText("", 0, fromEmpty),
              pimgen::readDescriptionText(nullptr, 0, fromNull));
    EXPECT_EQ(fromEmpty.variables, fromNull.variables);
    EXPECT_TRUE(fromNull.minterms.empty() && fromNull.dontCares.empty());
    EXPECT_EQ(Status::badArgument, pimgen::readDescriptionText(nullptr, 1, fromNull));
    const Prime prime;
    EXPECT_EQ(0u, prime.ones);
    EXPECT_EQ(0u, prime.dashes);
}

} // namespace
