// libFuzzer target over the PLA calls: the input bytes are the contents of a
// PLA file. Every input is read from memory and from a stream, and both
// reads must agree; a cover that reads is written with plaText and must
// read back to itself. Covers small enough for the point-by-point oracle
// then have their multi-output primes found, which must be the oracle's,
// and a limit one below their count must stop the call. A broken invariant
// aborts, which the fuzzer reports.

#include "../reference/cubeOracles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <pimgen/pla.hpp>
#include <string>
#include <vector>

namespace
{

// The oracle tries 3^n cubes of 2^n points: 6 inputs are 729 cubes, well
// within a millisecond for the covers below.
constexpr std::int32_t LARGEST_ORACLE_INPUTS = 6;
constexpr std::int32_t LARGEST_ORACLE_OUTPUTS = 4;
constexpr std::size_t MOST_ORACLE_CUBES = 40;

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The cover on one line, to compare two reads.
std::string summaryOf(const pimgen::Cover& cover)
{
    std::string text = std::to_string(cover.inputs) + " " + std::to_string(cover.outputs) + " " +
                       std::to_string(static_cast<int>(cover.type)) + " " + cover.phase;
    for (const std::string& name : cover.inputNames) {
        text += " i:" + name;
    }
    for (const std::string& name : cover.outputNames) {
        text += " o:" + name;
    }
    for (const pimgen::Cube& cube : cover.cubes) {
        text += " | " + cube.inputs + " " + cube.outputs;
    }
    return text;
}

// The read from a stream over the same bytes must agree with the one from
// memory.
void checkStreamRead(const std::uint8_t* data, std::size_t size, pimgen::Status status,
                     const pimgen::Cover& cover)
{
    std::FILE* const stream = std::tmpfile();
    if (stream == nullptr) {
        return;
    }
    std::fwrite(data, 1, size, stream);
    std::rewind(stream);
    pimgen::Cover read;
    pimgen::PlaDiagnostics diagnostics;
    const pimgen::Status streamStatus = pimgen::readPlaStream(stream, read, diagnostics);
    std::fclose(stream);
    require(streamStatus == status, "a stream reads as memory does");
    require(summaryOf(read) == summaryOf(cover), "a stream gives the same cover");
}

// The primes against the oracle, and the limit just below their count.
void checkPrimes(const pimgen::Cover& cover)
{
    std::vector<pimgen::Cube> primes;
    require(pimgen::findMultiOutputPrimes(cover, {}, primes) == pimgen::Status::ok,
            "a cover that reads has primes");
    std::vector<std::string> rows;
    for (const pimgen::Cube& prime : primes) {
        rows.push_back(prime.inputs + " " + prime.outputs);
    }
    require(rows == oracles::primesByPoints(cover), "the primes are the oracle's, in its order");
    if (!primes.empty()) {
        pimgen::Options options;
        options.maxPrimes = static_cast<std::int64_t>(primes.size()) - 1;
        const pimgen::Status limited = pimgen::findMultiOutputPrimes(cover, options, primes);
        require(options.maxPrimes == 0 ||
                    (limited == pimgen::Status::limitReached && primes.empty()),
                "a limit below the count stops the call");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pimgen::Cover cover;
    pimgen::PlaDiagnostics diagnostics;
    const pimgen::Status status =
        pimgen::readPlaText(reinterpret_cast<const char*>(data), size, cover, diagnostics);
    checkStreamRead(data, size, status, cover);
    if (status != pimgen::Status::ok) {
        require(cover.cubes.empty() && !diagnostics.error.text.empty(), "a failure says why");
        return 0;
    }
    std::string text;
    pimgen::plaText(cover, text);
    pimgen::Cover back;
    require(pimgen::readPlaText(text.data(), text.size(), back, diagnostics) ==
                    pimgen::Status::ok &&
                summaryOf(back) == summaryOf(cover),
            "plaText reads back to the same cover");
    if (cover.inputs <= LARGEST_ORACLE_INPUTS && cover.outputs <= LARGEST_ORACLE_OUTPUTS &&
        cover.cubes.size() <= MOST_ORACLE_CUBES) {
        checkPrimes(cover);
    }
    return 0;
}
