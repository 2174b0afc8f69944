// pimgen-cancel-latency: how long a library call takes to return once its
// cancel flag is set, for the benchmark (never a test: it reads clocks).
// For each call the flag is set after a delay drawn from the whole call's
// time, and the time from the store to the return is taken; one line per
// call kind goes to standard output:
//
//   random 22, reportText: 40 flags, from flag to return max 3.1 ms, median 0.4 ms
//
//   pimgen-cancel-latency [variables [copies [engine]]]
//
// The function is random over variables (22 by default): each point a
// minterm with 50 per cent, a don't-care with 10. With copies, it is
// instead that many copies of minterm 0 over 20 variables. engine names
// the engine (automatic by default).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <pimgen/pimgen.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// Flags set per kind of call: enough for a maximum that means something.
constexpr std::int32_t TRIALS = 40;

pimgen::Function randomFunction(std::int32_t n)
{
    std::mt19937 generator(22u);
    pimgen::Function function;
    function.variables = n;
    const std::uint32_t size = std::uint32_t{1} << static_cast<std::uint32_t>(n);
    for (std::uint32_t point = 0; point < size; ++point) {
        const std::uint32_t draw = static_cast<std::uint32_t>(generator() % 100u);
        if (draw < 50u) {
            function.minterms.push_back(static_cast<std::int32_t>(point));
        } else if (draw < 60u) {
            function.dontCares.push_back(static_cast<std::int32_t>(point));
        }
    }
    return function;
}

using Call = std::function<pimgen::Status(const pimgen::Options&)>;

// The engine of every call.
pimgen::Engine engineOfCalls = pimgen::Engine::automatic;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One call with the flag set after delay: the milliseconds from the store
// to the return, or a negative number when the call ended first.
double latency(const Call& call, double delayMilliseconds)
{
    std::atomic<bool> cancel{false};
    pimgen::Options options;
    options.cancel = &cancel;
    options.engine = engineOfCalls;
    Clock::time_point returned;
    pimgen::Status status = pimgen::Status::ok;
    std::thread run([&] {
        status = call(options);
        returned = Clock::now();
    });
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMilliseconds));
    const Clock::time_point stored = Clock::now();
    cancel.store(true);
    run.join();
    if (status != pimgen::Status::cancelled) {
        return -1.0;
    }
    return millisecondsBetween(stored, returned);
}

void measure(const char* name, const char* kind, const Call& call)
{
    pimgen::Options plain;
    plain.engine = engineOfCalls;
    const Clock::time_point start = Clock::now();
    call(plain);
    const double whole = millisecondsBetween(start, Clock::now());
    std::mt19937 generator(7u);
    std::uniform_real_distribution<double> delays(0.0, whole);
    std::vector<double> latencies;
    for (std::int32_t trial = 0; trial < TRIALS; ++trial) {
        const double delay = delays(generator);
        const double taken = latency(call, delay);
        if (std::getenv("PIMGEN_LATENCY_TRACE") != nullptr) {
            std::printf("  flag at %.0f ms: %.1f ms\n", delay, taken);
        }
        if (taken >= 0.0) {
            latencies.push_back(taken);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("%s, %s: the call (%.0f ms) always ended before its flag\n", name, kind, whole);
        return;
    }
    std::printf(
        "%s, %s (%.0f ms whole): %zu flags, from flag to return max %.1f ms, median %.1f ms\n",
        name, kind, whole, latencies.size(), latencies.back(), latencies[latencies.size() / 2]);
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
    const std::int32_t n = argumentCount > 1 ? std::atoi(argumentVector[1]) : 22;
    const long copies = argumentCount > 2 ? std::atol(argumentVector[2]) : 0;
    if (argumentCount > 3 && !pimgen::engineNamed(argumentVector[3], engineOfCalls)) {
        std::fprintf(stderr, "pimgen-cancel-latency: no engine is called %s\n", argumentVector[3]);
        return 2;
    }
    pimgen::Function function;
    std::string name;
    if (copies > 0) {
        function.variables = 20;
        function.minterms.assign(static_cast<std::size_t>(copies), 0);
        name = std::to_string(copies) + " copies of minterm 0";
    } else {
        function = randomFunction(n);
        name = "random " + std::to_string(n);
    }
    measure(name.c_str(), "findPrimes", [&](const pimgen::Options& options) {
        std::vector<pimgen::Prime> primes;
        return pimgen::findPrimes(function, options, primes);
    });
    measure(name.c_str(), "forEachPrime", [&](const pimgen::Options& options) {
        std::int64_t count = 0;
        return pimgen::forEachPrime(function, options, [&](pimgen::Prime) { ++count; });
    });
    measure(name.c_str(), "reportText", [&](const pimgen::Options& options) {
        std::string report;
        return pimgen::reportText(function, options, report);
    });
    // A real file, not /dev/null, so that the bytes are written.
    std::FILE* sink = std::tmpfile();
    if (sink == nullptr) {
        std::fputs("pimgen-cancel-latency: no temporary file for writeReport\n", stderr);
        return 1;
    }
    measure(name.c_str(), "writeReport", [&](const pimgen::Options& options) {
        std::rewind(sink);
        return pimgen::writeReport(function, options, sink);
    });
    std::fclose(sink);
    return 0;
}
