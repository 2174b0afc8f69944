// Running out of memory as a caller of the library meets it: each allocation
// that a call makes is made to fail in turn, and every one must end the call
// with its out-of-memory status, its output empty and nothing of its own
// left allocated. The replaced operators new and delete below count the
// allocations of the whole program, so this test is a program of its own.

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"
#include "../include/pimgen/pla.h"
#include "../include/pimgen/pla.hpp"
#include "sampleFunctions.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace
{

struct AllocationCounter {
    std::int64_t live;   // blocks allocated and not yet freed
    std::int64_t made;   // allocations since the counter was armed
    std::int64_t failAt; // the allocation, from 1, that fails; 0 for none
};

AllocationCounter counter{0, 0, 0};

void* allocate(std::size_t size)
{
    ++counter.made;
    if (counter.failAt != 0 && counter.made == counter.failAt) {
        throw std::bad_alloc();
    }
    void* const block = std::malloc(size == 0u ? 1u : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ++counter.live;
    return block;
}

void release(void* block) noexcept
{
    if (block != nullptr) {
        --counter.live;
        std::free(block);
    }
}

void* allocateOrNull(std::size_t size) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size);
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

namespace
{

using pimgen::Function;
using pimgen::Options;
using pimgen::Status;

// One call under test: runs it, says whether it failed for lack of memory,
// and checks that a failed call left its output empty. Whatever the call
// allocates for the caller (a handle, a filled vector) it frees or empties
// before it returns, so that the live count compares.
struct CallCase {
    std::string name;
    std::function<bool()> failedForMemory;
};

// The allocations of call made to fail one after the other, from the
// first, until the call runs through with none failing. Returns the number
// of allocations that the call makes.
std::int64_t failEachAllocation(const CallCase& row)
{
    for (std::int64_t failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        const std::int64_t liveBefore = counter.live;
        counter = AllocationCounter{counter.live, 0, failAt};
        const bool failed = row.failedForMemory();
        const std::int64_t made = counter.made;
        counter.failAt = 0;
        EXPECT_EQ(liveBefore, counter.live) << "left allocated";
        if (made < failAt) {
            EXPECT_FALSE(failed);
            return made;
        }
        EXPECT_TRUE(failed) << "the call met a failed allocation but did not say so";
        if (!failed || liveBefore != counter.live) {
            return made;
        }
    }
}

// A function that each engine works on for a while: several levels of the
// recursion, dense leaves, copies and don't-cares.
Function sampleFunction()
{
    Function function = randomFunction(11, 9, 40, 20);
    function.minterms.push_back(function.minterms.front());
    return function;
}

Options optionsWith(pimgen::Engine engine)
{
    Options options;
    options.engine = engine;
    return options;
}

std::vector<CallCase> cppCalls()
{
    const Function function = sampleFunction();
    std::vector<CallCase> calls;
    const std::pair<const char*, pimgen::Engine> engines[] = {
        {"automatic", pimgen::Engine::automatic},
        {"dense", pimgen::Engine::dense},
        {"recursive", pimgen::Engine::recursive},
    };
    // The top variable or a random function below it: the automatic engine
    // starts with the recursion and hands the random part to the dense walk.
    Function layered = randomFunction(10, 10, 50, 10);
    layered.variables = 11;
    for (std::int32_t point = 1024; point < 2048; ++point) {
        layered.minterms.push_back(point);
    }
    const std::pair<const char*, Function> functions[] = {{"random 11", function},
                                                          {"layered 11", layered}};
    for (const auto& sample : functions) {
        for (const auto& engine : engines) {
            const Options options = optionsWith(engine.second);
            const Function& used = sample.second;
            calls.push_back({std::string(sample.first) + ", " + engine.first, [=] {
                                 std::vector<pimgen::Prime> primes;
                                 const Status status = pimgen::findPrimes(used, options, primes);
                                 EXPECT_EQ(status == Status::ok, !primes.empty());
                                 return status == Status::outOfMemory;
                             }});
        }
    }
    calls.push_back({"forEachPrime", [=] {
                         std::int32_t visits = 0;
                         const Status status = pimgen::forEachPrime(
                             function, Options{}, [&](pimgen::Prime) { ++visits; });
                         // The walk streams: memory may run out after some visits.
                         EXPECT_TRUE(status != Status::ok || visits > 0);
                         return status == Status::outOfMemory;
                     }});
    calls.push_back({"reportText", [=] {
                         std::string report;
                         const Status status = pimgen::reportText(function, Options{}, report);
                         EXPECT_EQ(status == Status::ok, !report.empty());
                         return status == Status::outOfMemory;
                     }});
    calls.push_back({"writeReport", [=] {
                         std::FILE* const stream = std::tmpfile();
                         const Status status = pimgen::writeReport(function, Options{}, stream);
                         EXPECT_EQ(status == Status::ok, std::ftell(stream) > 0);
                         std::fclose(stream);
                         return status == Status::outOfMemory;
                     }});
    calls.push_back({"readDescriptionText", [] {
                         const char text[] = ".i 9\n.m\n1 2 3 4 5 6 7 8 9 10\n.d\n11 12\n";
                         Function read;
                         const Status status =
                             pimgen::readDescriptionText(text, sizeof text - 1, read);
                         EXPECT_EQ(status == Status::ok, !read.minterms.empty());
                         return status == Status::outOfMemory;
                     }});
    // A type that leaves the don't-cares out and a phase of 0 make the
    // primes go through the complement by cubes twice.
    pimgen::Cover cover;
    cover.inputs = 5;
    cover.outputs = 3;
    cover.type = pimgen::PlaType::fr;
    cover.phase = "101";
    cover.cubes = {
        {"1-0-1", "110"}, {"0-1--", "~11"}, {"-11-0", "0~1"}, {"00---", "1-~"}, {"1-11-", "001"}};
    calls.push_back({"readPlaText of every syntax rule and a warning", [] {
                         const char text[] = "title\n.i 4\n.o 3\n.ilb a b c d\n.ob f g h\n"
                                             ".type fdr\n.phase 101\n01 | 2- 14~\n1-10\n001\n.e\n";
                         pimgen::Cover read;
                         pimgen::PlaDiagnostics diagnostics;
                         const Status status =
                             pimgen::readPlaText(text, sizeof text - 1, read, diagnostics);
                         EXPECT_EQ(status == Status::ok, read.cubes.size() == 2);
                         EXPECT_NE(Status::formatError, status);
                         return status == Status::outOfMemory;
                     }});
    calls.push_back({"findMultiOutputPrimes of a cover of type fr with a phase", [cover] {
                         std::vector<pimgen::Cube> primes;
                         const Status status =
                             pimgen::findMultiOutputPrimes(cover, Options{}, primes);
                         EXPECT_EQ(status == Status::ok, !primes.empty());
                         EXPECT_NE(Status::formatError, status);
                         return status == Status::outOfMemory;
                     }});
    return calls;
}

TEST(OutOfMemory, EachFailedAllocationOfACppCallLeavesNothingAllocated)
{
    for (const CallCase& row : cppCalls()) {
        SCOPED_TRACE(row.name);
        const std::int64_t allocations = failEachAllocation(row);
        // A replaced operator new that the library does not reach would
        // pass every row above without a failure made.
        EXPECT_GT(allocations, 0) << "no allocation was counted";
        std::printf("%s: %lld allocations, each made to fail\n", row.name.c_str(),
                    static_cast<long long>(allocations));
    }
}

void addSampleTerms(const Function& sample, pimgen_function* function, pimgen_status& status)
{
    status = pimgen_function_add_minterms(function, sample.minterms.data(), sample.minterms.size());
    if (status == PIMGEN_OK) {
        status = pimgen_function_add_dont_cares(function, sample.dontCares.data(),
                                                sample.dontCares.size());
    }
}

void countPrime(void* user, std::uint32_t, std::uint32_t)
{
    ++*static_cast<std::int32_t*>(user);
}

std::vector<CallCase> cCalls()
{
    const Function sample = sampleFunction();
    std::vector<CallCase> calls;
    calls.push_back({"pimgen_function_new and the terms", [=] {
                         pimgen_function* const function = pimgen_function_new(sample.variables);
                         if (function == nullptr) {
                             return true;
                         }
                         pimgen_status status = PIMGEN_OK;
                         addSampleTerms(sample, function, status);
                         pimgen_function_free(function);
                         return status == PIMGEN_OUT_OF_MEMORY;
                     }});
    calls.push_back({"pimgen_for_each_prime with a cancel token and progress", [=] {
                         pimgen_cancel_token* const token = pimgen_cancel_token_new();
                         pimgen_function* const function = pimgen_function_new(sample.variables);
                         pimgen_status status = PIMGEN_OUT_OF_MEMORY;
                         std::int32_t visits = 0;
                         if (token != nullptr && function != nullptr) {
                             addSampleTerms(sample, function, status);
                         }
                         if (status == PIMGEN_OK) {
                             pimgen_options options;
                             pimgen_options_init(&options);
                             options.cancel = token;
                             options.progress = [](void*, double) {};
                             status =
                                 pimgen_for_each_prime(function, &options, countPrime, &visits);
                             EXPECT_TRUE(status != PIMGEN_OK || visits > 0);
                         }
                         pimgen_function_free(function);
                         pimgen_cancel_token_free(token);
                         return status == PIMGEN_OUT_OF_MEMORY;
                     }});
    calls.push_back({"pimgen_cover_read_text, its primes and its text", [] {
                         const char text[] = ".i 3\n.o 2\n.ob f g\n1-0 1-\n011 01\n.e\n";
                         pimgen_cover* cover = nullptr;
                         pimgen_status status =
                             pimgen_cover_read_text(text, sizeof text - 1, &cover, nullptr);
                         EXPECT_EQ(status == PIMGEN_OK, cover != nullptr);
                         std::int32_t visits = 0;
                         if (status == PIMGEN_OK) {
                             status = pimgen_cover_for_each_prime(
                                 cover, nullptr, 0,
                                 [](void* user, const char*, const char*) {
                                     ++*static_cast<std::int32_t*>(user);
                                 },
                                 &visits);
                             EXPECT_TRUE(status != PIMGEN_OK || visits == 2);
                         }
                         char buffer[64];
                         if (status == PIMGEN_OK) {
                             status = pimgen_cover_pla_text(cover, buffer, sizeof buffer, nullptr);
                         }
                         pimgen_cover_free(cover);
                         return status == PIMGEN_OUT_OF_MEMORY;
                     }});
    calls.push_back({"pimgen_read_text and pimgen_write_report", [] {
                         const char text[] = ".i 4\n.m\n4 8 10 11 12 15\n.d\n9 14\n";
                         pimgen_function* function = nullptr;
                         pimgen_status status = pimgen_read_text(text, sizeof text - 1, &function);
                         EXPECT_EQ(status == PIMGEN_OK, function != nullptr);
                         if (status == PIMGEN_OK) {
                             std::FILE* const stream = std::tmpfile();
                             status = pimgen_write_report(function, nullptr, stream);
                             EXPECT_EQ(status == PIMGEN_OK, std::ftell(stream) > 0);
                             std::fclose(stream);
                         }
                         pimgen_function_free(function);
                         return status == PIMGEN_OUT_OF_MEMORY;
                     }});
    return calls;
}

TEST(OutOfMemory, EachFailedAllocationOfACCallLeavesNothingAllocated)
{
    for (const CallCase& row : cCalls()) {
        SCOPED_TRACE(row.name);
        const std::int64_t allocations = failEachAllocation(row);
        // A replaced operator new that the library does not reach would
        // pass every row above without a failure made.
        EXPECT_GT(allocations, 0) << "no allocation was counted";
        std::printf("%s: %lld allocations, each made to fail\n", row.name.c_str(),
                    static_cast<long long>(allocations));
    }
}

} // namespace
