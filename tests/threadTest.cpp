// The library in several threads at once: each thread works on a function of
// its own, through the C++ and the C API, and every result must be byte for
// byte the one of a run alone. Built with ThreadSanitizer by the tsan preset,
// which runs this test alone: the library keeps no state of its own that
// two calls could share. Only the library is linked; the reference passes
// of primes/tabular, whose slab pools are shared, are not.

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"
#include "sampleFunctions.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

using pimgen::Engine;
using pimgen::Function;
using pimgen::Options;
using pimgen::Status;

struct Job {
    const char* name;
    Function function;
    Engine engine;
};

std::vector<Job> jobs()
{
    return {
        {"random 15, automatic", randomFunction(15, 1, 50, 10), Engine::automatic},
        {"random 15, dense", randomFunction(15, 2, 50, 10), Engine::dense},
        {"random 14, recursive", randomFunction(14, 3, 30, 20), Engine::recursive},
        {"parity 13", parityFunction(13), Engine::automatic},
        {"majority 13", majorityFunction(13), Engine::automatic},
        {"majority 12, dense", majorityFunction(12), Engine::dense},
        {"40 variables", Function{40, {0, 1, 2, 3, 1024, -1}, {1025}}, Engine::recursive},
        {"the worked example", Function{4, {4, 8, 10, 11, 12, 15}, {9, 14}}, Engine::automatic},
    };
}

// What one thread makes of a job: its report as text, its report through a
// file, and the report through the C API of its description read back.
struct Outcome {
    Status status = Status::ok;
    std::string report;
    std::string written;
    std::string fromC;
};

std::string streamBytes(std::FILE* stream)
{
    std::string bytes;
    std::rewind(stream);
    for (int byte = std::getc(stream); byte != EOF; byte = std::getc(stream)) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// The description of function, 20 numbers a line, each as its 32 bits read
// unsigned.
std::string descriptionOf(const Function& function)
{
    std::string text = ".i " + std::to_string(function.variables) + "\n";
    const std::pair<const char*, const std::vector<std::int32_t>*> lists[] = {
        {".m\n", &function.minterms}, {".d\n", &function.dontCares}};
    for (const auto& list : lists) {
        const std::vector<std::int32_t>& numbers = *list.second;
        for (std::size_t first = 0; first < numbers.size(); first += 20) {
            text += list.first;
            for (std::size_t at = first; at < numbers.size() && at < first + 20; ++at) {
                text += std::to_string(static_cast<std::uint32_t>(numbers[at])) + " ";
            }
            text += "\n";
        }
    }
    return text;
}

// The report of a function through the C API, its progress and
// cancel token in use.
std::string reportThroughC(const Function& function)
{
    pimgen_function* const handle = pimgen_function_new(function.variables);
    pimgen_cancel_token* const token = pimgen_cancel_token_new();
    pimgen_function_add_minterms(handle, function.minterms.data(), function.minterms.size());
    pimgen_function_add_dont_cares(handle, function.dontCares.data(), function.dontCares.size());
    pimgen_options options;
    pimgen_options_init(&options);
    options.cancel = token;
    options.progress = [](void*, double) {};
    std::FILE* const stream = std::tmpfile();
    const pimgen_status status = pimgen_write_report(handle, &options, stream);
    const std::string bytes = status == PIMGEN_OK ? streamBytes(stream) : std::string();
    std::fclose(stream);
    pimgen_cancel_token_free(token);
    pimgen_function_free(handle);
    return bytes;
}

Outcome run(const Job& job)
{
    Outcome outcome;
    Options options;
    options.engine = job.engine;
    const std::atomic<bool> cancel{false};
    options.cancel = &cancel;
    options.progress = [](double) {};
    outcome.status = pimgen::reportText(job.function, options, outcome.report);
    std::FILE* const stream = std::tmpfile();
    if (pimgen::writeReport(job.function, options, stream) == Status::ok) {
        outcome.written = streamBytes(stream);
    }
    std::fclose(stream);
    const std::string text = descriptionOf(job.function);
    Function read;
    if (pimgen::readDescriptionText(text.data(), text.size(), read) == Status::ok) {
        outcome.fromC = reportThroughC(read);
    }
    return outcome;
}

TEST(Threads, GiveEachFunctionTheResultOfARunAlone)
{
    const std::vector<Job> all = jobs();
    std::vector<Outcome> alone;
    for (const Job& job : all) {
        alone.push_back(run(job));
        ASSERT_EQ(Status::ok, alone.back().status) << job.name;
    }
    // Every job twice, so that the same function is worked on in two
    // threads at once as well.
    constexpr std::size_t ROUNDS = 2;
    std::vector<Outcome> together(all.size() * ROUNDS);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < together.size(); ++index) {
        threads.emplace_back([&, index] { together[index] = run(all[index % all.size()]); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t index = 0; index < together.size(); ++index) {
        const Outcome& expected = alone[index % all.size()];
        const Outcome& actual = together[index];
        SCOPED_TRACE(all[index % all.size()].name);
        EXPECT_EQ(Status::ok, actual.status);
        EXPECT_TRUE(expected.report == actual.report);
        EXPECT_TRUE(expected.report == actual.written);
        EXPECT_TRUE(expected.report == actual.fromC);
    }
}

} // namespace
