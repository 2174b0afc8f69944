// pimgen-library-call: the library call alone, for the benchmark. Reads a
// description file with pimgen::readDescriptionFile (not timed), times one
// pimgen::forEachPrime with the default options and a visitor that only
// counts, and writes one line to standard error:
//
//   call_seconds=0.012345 primes=255
//
//   pimgen-library-call input_file
//
// Nothing is written to standard output. Bad arguments give the usage line
// on standard error and status 2; a file that cannot be read, or a call that
// fails, give "pimgen-library-call: FILE: " and the status text on standard
// error and status 1.

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <pimgen/pimgen.hpp>

namespace
{

const char* const USAGE = "usage: pimgen-library-call input_file\n";

// One timed call: its status, the primes it visited and its seconds.
struct TimedCall {
    pimgen::Status status;
    std::int64_t primeCount;
    double seconds;
};

// Calls forEachPrime once on function with the default options (the
// automatic engine, no cancel, no progress) and counts the primes visited.
TimedCall timeCall(const pimgen::Function& function)
{
    TimedCall call{pimgen::Status::ok, 0, 0.0};
    const pimgen::Options options;
    const pimgen::PrimeVisitor count = [&call](pimgen::Prime) { ++call.primeCount; };
    const auto start = std::chrono::steady_clock::now();
    call.status = pimgen::forEachPrime(function, options, count);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    call.seconds = seconds.count();
    return call;
}

// Writes the failure of status on path to standard error; returns the exit
// status of a failed run.
int failure(const char* path, pimgen::Status status)
{
    std::fprintf(stderr, "pimgen-library-call: %s: %s\n", path, pimgen::statusText(status));
    return 1;
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
    if (argumentCount != 2 || argumentVector[1][0] == '-') {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const char* const path = argumentVector[1];
    pimgen::Function function;
    const pimgen::Status read = pimgen::readDescriptionFile(path, function);
    if (read != pimgen::Status::ok) {
        return failure(path, read);
    }
    const TimedCall call = timeCall(function);
    if (call.status != pimgen::Status::ok) {
        return failure(path, call.status);
    }
    std::fprintf(stderr, "call_seconds=%.6f primes=%" PRId64 "\n", call.seconds, call.primeCount);
    return 0;
}
