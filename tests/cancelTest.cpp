// Cancellation, progress, the streaming walk and writes that would block,
// decided by statuses, by the looks at the flag and by the bytes that
// arrived, never by clocks.

#include "../api/lateRelease.h"
#include "../include/pimgen/pimgen.hpp"
#include "../primes/engines.h"
#include "../primes/primes.h"
#include "../report/report.h"
#include "sampleFunctions.h"
#include "testSupport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace
{

using pimgen::Function;
using pimgen::Options;
using pimgen::Prime;
using pimgen::Status;

bool samePrimes(const std::vector<Prime>& a, const std::vector<Prime>& b, std::size_t count)
{
    for (std::size_t at = 0; at < count; ++at) {
        if (a[at].ones != b[at].ones || a[at].dashes != b[at].dashes) {
            return false;
        }
    }
    return true;
}

// Primes with dashes in several ranks and, from the copies, many entries of
// generation 0: both kinds of block that the order releases.
Function streamedFunction()
{
    Function function = randomFunction(12, 7, 30, 10);
    for (std::int32_t copy = 0; copy < 3000; ++copy) {
        function.minterms.push_back(function.minterms[static_cast<std::size_t>(copy) % 5u]);
    }
    return function;
}

std::vector<Prime> primesOf(const Function& function)
{
    std::vector<Prime> primes;
    EXPECT_EQ(Status::ok, pimgen::findPrimes(function, Options{}, primes));
    return primes;
}

// ---- forEachPrime --------------------------------------------------------------

TEST(ForEachPrime, VisitsEveryPrimeInTheOrderOfFindPrimes)
{
    const Function function = streamedFunction();
    const std::vector<Prime> all = primesOf(function);
    std::vector<Prime> seen;
    EXPECT_EQ(Status::ok,
              pimgen::forEachPrime(function, Options{}, [&](Prime p) { seen.push_back(p); }));
    ASSERT_EQ(all.size(), seen.size());
    EXPECT_TRUE(samePrimes(all, seen, all.size()));
}

TEST(ForEachPrime, AnEmptyVisitorIsABadArgument)
{
    EXPECT_EQ(Status::badArgument,
              pimgen::forEachPrime(Function{3, {1, 2}, {}}, Options{}, pimgen::PrimeVisitor()));
}

TEST(ForEachPrime, AVisitorThatSetsTheFlagIsNotCalledAgain)
{
    const Function function = streamedFunction();
    const std::vector<Prime> all = primesOf(function);
    ASSERT_GT(all.size(), 1000u);
    for (const std::size_t stopAt :
         {std::size_t{1}, std::size_t{2}, all.size() / 3, all.size() - 1u, all.size()}) {
        SCOPED_TRACE(stopAt);
        std::atomic<bool> cancel{false};
        Options options;
        options.cancel = &cancel;
        std::vector<Prime> seen;
        const Status status = pimgen::forEachPrime(function, options, [&](Prime prime) {
            seen.push_back(prime);
            cancel.store(seen.size() == stopAt);
        });
        EXPECT_EQ(Status::cancelled, status);
        ASSERT_EQ(stopAt, seen.size());
        EXPECT_TRUE(samePrimes(all, seen, stopAt));
    }
}

struct VisitorError {
    std::size_t at;
};

TEST(ForEachPrime, WhatAVisitorThrowsReachesTheCallerAsItIs)
{
    const Function function = streamedFunction();
    std::size_t visits = 0;
    try {
        pimgen::forEachPrime(function, Options{}, [&](Prime) {
            if (++visits == 1000u) {
                throw VisitorError{visits};
            }
        });
        ADD_FAILURE() << "the visitor's exception did not arrive";
    } catch (const VisitorError& error) {
        EXPECT_EQ(1000u, error.at);
    }
    EXPECT_EQ(1000u, visits);
    // Not taken for the library's own lack of memory either.
    EXPECT_THROW(pimgen::forEachPrime(function, Options{}, [](Prime) { throw std::bad_alloc(); }),
                 std::bad_alloc);
}

// ---- the looks at the flag -------------------------------------------------------

// Copies of seven minterms apart from each other, each a prime: the index
// and the order do nearly all the work.
Function copiedFunction(std::int32_t copies)
{
    Function function{20, {}, {}};
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        function.minterms.push_back((copy % 7) * 0x11111);
    }
    return function;
}

std::vector<MaskCube> orderedWith(const Function& function, WorkMeter& meter)
{
    return primesInReportOrder(function.variables, function.minterms, function.dontCares,
                               PrimeEngine::automatic, meter);
}

TEST(Cancel, EveryLookAtTheFlagEndsTheRunAndTheIndexAndTheOrderLookOften)
{
    const std::int32_t copies = 1 << 20;
    const Function function = copiedFunction(copies);
    WorkMeter whole = quietWorkMeter();
    const std::size_t primes = orderedWith(function, whole).size();
    EXPECT_EQ(static_cast<std::size_t>(copies), primes);
    // Each copy passes the index and several passes of the order: at least
    // four units each, and a look every CHECK_UNITS units.
    EXPECT_GE(whole.checks, 4 * std::int64_t{copies} / CHECK_UNITS);
    for (const std::int64_t stopAt : {std::int64_t{1}, whole.checks / 2, whole.checks}) {
        SCOPED_TRACE(stopAt);
        WorkMeter meter = quietWorkMeter();
        meter.stopAtCheck = stopAt;
        EXPECT_THROW(orderedWith(function, meter), GenerationCancelled);
        EXPECT_EQ(stopAt, meter.checks);
    }
}

// The index merges terms given in order and sorts the others: both look at
// the flag as they go, not once at the end.
TEST(Cancel, TheIndexLooksAtTheFlagWhileItTakesTheTerms)
{
    const std::int32_t terms = 1 << 20;
    Function ascending{20, {}, {}};
    for (std::int32_t term = 0; term < terms; ++term) {
        (term % 5 == 0 ? ascending.dontCares : ascending.minterms).push_back(term);
    }
    Function shuffled = ascending;
    std::reverse(shuffled.minterms.begin(), shuffled.minterms.end());
    for (const Function* function : {&ascending, &shuffled}) {
        SCOPED_TRACE(function == &ascending ? "merged" : "sorted");
        WorkMeter meter = quietWorkMeter();
        const InputIndex index =
            makeInputIndex(function->variables, function->minterms, function->dontCares, meter);
        EXPECT_EQ(static_cast<std::size_t>(terms), index.points.size());
        EXPECT_GE(meter.checks, terms / CHECK_UNITS);
    }
}

TEST(Cancel, TheReportLooksAtTheFlagWhileItFormats)
{
    const std::vector<MaskCube> primes(std::size_t{1} << 20, MaskCube{5u, 2u});
    std::string text;
    OutputSink sink = textSink(text);
    WorkMeter whole = quietWorkMeter();
    ASSERT_TRUE(writeReportTo(sink, 3, {}, {}, primes, whole));
    EXPECT_GE(whole.checks, static_cast<std::int64_t>(primes.size()) / CHECK_UNITS);
    text.clear();
    sink = textSink(text);
    WorkMeter meter = quietWorkMeter();
    meter.stopAtCheck = whole.checks / 2;
    EXPECT_THROW(writeReportTo(sink, 3, {}, {}, primes, meter), GenerationCancelled);
    EXPECT_LT(text.size(), primes.size() * 4u);
}

// A cancelled reportText leaves its text empty at once, whether the memory
// goes back on a thread of its own (from LATE_RELEASE_BYTES on) or here.
TEST(Cancel, TheTextOfACancelledReportGoesBackWithoutHoldingTheCall)
{
    for (const std::size_t size : {std::size_t{100}, pimgen::LATE_RELEASE_BYTES}) {
        std::string text(size, '0');
        pimgen::releaseAfterReturn(text);
        EXPECT_TRUE(text.empty());
        EXPECT_LT(text.capacity(), std::size_t{100});
    }
    while (pimgen::releasesUnderway() != 0) {
        std::this_thread::yield(); // the thread ends once the memory is back
    }
}

// The run is held inside its first progress report until another thread has
// set the flag: the call must then end cancelled, with no report after.
TEST(Cancel, AFlagSetFromAnotherThreadEndsTheRun)
{
    const Function function = randomFunction(21, 20, 50, 10);
    std::atomic<bool> cancel{false};
    std::atomic<bool> reported{false};
    std::int32_t reports = 0;
    Options options;
    options.cancel = &cancel;
    options.progress = [&](double) {
        ++reports;
        reported.store(true);
        while (!cancel.load()) {
            std::this_thread::yield();
        }
    };
    std::thread setter([&] {
        while (!reported.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cancel.store(true);
    });
    std::vector<Prime> primes;
    const Status status = pimgen::findPrimes(function, options, primes);
    reported.store(true); // a run too short for any report still lets the setter go
    setter.join();
    if (reports == 0) {
        EXPECT_EQ(Status::ok, status); // over before the first report was due
        return;
    }
    EXPECT_EQ(Status::cancelled, status);
    EXPECT_EQ(1, reports);
    EXPECT_TRUE(primes.empty());
}

// ---- writes that wait ---------------------------------------------------------------

#ifdef __GLIBC__

// A stream whose write numbered setAt (from 1) sets the flag; from then on
// a blocking one takes nothing and says it would block, for ever.
struct FlagOutput {
    std::atomic<bool>* cancel;
    std::int32_t setAt;
    bool blocks;
    std::int32_t writes;
    std::string taken;
};

ssize_t flagWrite(void* cookie, const char* bytes, size_t size)
{
    FlagOutput& output = *static_cast<FlagOutput*>(cookie);
    ++output.writes;
    if (output.writes == output.setAt) {
        output.cancel->store(true);
    }
    if (output.blocks && output.writes >= output.setAt) {
        errno = EAGAIN;
        return 0;
    }
    output.taken.append(bytes, size);
    return static_cast<ssize_t>(size);
}

Status writeThrough(const Function& function, FlagOutput& output, bool buffered)
{
    std::FILE* const stream = fopencookie(&output, "w", {nullptr, flagWrite, nullptr, nullptr});
    EXPECT_NE(nullptr, stream);
    if (!buffered) {
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    Options options;
    options.cancel = output.cancel;
    const Status status = pimgen::writeReport(function, options, stream);
    output.cancel->store(false); // the close writes nothing more that counts
    std::fclose(stream);
    return status;
}

TEST(Cancel, AFlagSetWhileTheReportIsWrittenStopsItBeforeTheNextBlock)
{
    const Function function = parityFunction(15);
    std::string whole;
    ASSERT_EQ(Status::ok, pimgen::reportText(function, Options{}, whole));
    for (const bool blocks : {false, true}) {
        for (const std::int32_t setAt : {1, 2, 4}) {
            SCOPED_TRACE(std::string(blocks ? "then blocks, " : "") + std::to_string(setAt));
            std::atomic<bool> cancel{false};
            FlagOutput output{&cancel, setAt, blocks, 0, std::string()};
            EXPECT_EQ(Status::cancelled, writeThrough(function, output, false));
            EXPECT_EQ(setAt, output.writes);
            EXPECT_LT(output.taken.size(), whole.size());
            EXPECT_TRUE(output.taken == whole.substr(0, output.taken.size())) << "not a prefix";
        }
    }
}

// A buffered stream drops what its buffer held when a write would block: the
// call says so instead of returning ok with bytes missing.
TEST(WriteReport, ABufferedStreamThatWouldBlockFailsInsteadOfLeavingAHole)
{
    const Function function = parityFunction(15);
    std::string whole;
    ASSERT_EQ(Status::ok, pimgen::reportText(function, Options{}, whole));
    std::atomic<bool> unused{false};
    FlagOutput output{&unused, 3, true, 0, std::string()};
    EXPECT_EQ(Status::writeFailed, writeThrough(function, output, true));
    EXPECT_TRUE(output.taken == whole.substr(0, output.taken.size())) << "not a prefix";
}

// The bytes of fd until its end, a few at a time with pauses, so that the
// writer meets a full pipe again and again.
std::string readSlowly(int fd)
{
    std::string text;
    char piece[4096];
    for (;;) {
        const ssize_t got = read(fd, piece, sizeof piece);
        if (got > 0) {
            text.append(piece, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

TEST(WriteReport, ABufferedStreamOnANonBlockingPipeGetsTheWholeReport)
{
    const Function function = parityFunction(15);
    std::string whole;
    ASSERT_EQ(Status::ok, pimgen::reportText(function, Options{}, whole));
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    ASSERT_EQ(0, fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK));
    std::FILE* const stream = fdopen(ends[1], "w"); // fully buffered
    ASSERT_NE(nullptr, stream);
    std::string arrived;
    std::thread reader([&] { arrived = readSlowly(ends[0]); });
    EXPECT_EQ(Status::ok, pimgen::writeReport(function, Options{}, stream));
    std::fclose(stream);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(whole.size(), arrived.size());
    EXPECT_TRUE(arrived == whole);
}

// Nobody reads the pipe: the write blocks until the flag is set, which is
// the only way out of the call.
TEST(Cancel, AWriteBlockedOnAPipeNobodyReadsEndsOnceTheFlagIsSet)
{
    const Function function = parityFunction(15); // 256 KiB: more than a pipe holds
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    std::FILE* const stream = fdopen(ends[1], "w");
    ASSERT_NE(nullptr, stream);
    std::atomic<bool> cancel{false};
    Options options;
    options.cancel = &cancel;
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel.store(true);
    });
    EXPECT_EQ(Status::cancelled, pimgen::writeReport(function, options, stream));
    setter.join();
    close(ends[0]); // the close of the stream then fails quietly
    std::fclose(stream);
}

// Progress reports 1 once, last, after the last byte of the report went out.
TEST(Progress, ReachesOneOnlyOnceTheLastByteIsWritten)
{
    const Function function = randomFunction(21, 21, 50, 10);
    std::atomic<bool> unused{false};
    FlagOutput output{&unused, 0, false, 0, std::string()};
    std::vector<double> fractions;
    std::size_t bytesAtOne = 0;
    Options options;
    options.progress = [&](double fraction) {
        fractions.push_back(fraction);
        if (fraction == 1.0) {
            bytesAtOne = output.taken.size();
        }
    };
    std::FILE* const stream = fopencookie(&output, "w", {nullptr, flagWrite, nullptr, nullptr});
    ASSERT_NE(nullptr, stream);
    std::setvbuf(stream, nullptr, _IONBF, 0);
    ASSERT_EQ(Status::ok, pimgen::writeReport(function, options, stream));
    std::fclose(stream);
    if (fractions.empty()) {
        return; // over before the first report was due
    }
    EXPECT_EQ(1.0, fractions.back());
    EXPECT_EQ(1, std::count(fractions.begin(), fractions.end(), 1.0));
    EXPECT_EQ(output.taken.size(), bytesAtOne);
}

#endif

} // namespace
