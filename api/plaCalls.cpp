// The PLA calls of the library: reading, multi-output primes and writing.
// Every failure inside, running out of memory and cancellation included,
// comes out here as a Status.

#include "../cubes/cubePrimes.h"
#include "../include/pimgen/pla.hpp"
#include "../pla/cubeFunction.h"
#include "../pla/pla.h"
#include "guarded.h"
#include "plaPrimes.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace
{

using pimgen::guarded;
using pimgen::Status;

// Whether every character of text is one of allowed.
bool onlyOf(const std::string& text, const char* allowed)
{
    return text.find_first_not_of(allowed) == std::string::npos;
}

// Whether cover is one the calls can take: counts in range, every cube of
// the counted length and characters, names and phase of the counted length.
bool coverValid(const pimgen::Cover& cover)
{
    // The type is compared as a number because a caller may have cast any integer to it. At least
    // one output is required, while a cover without inputs is valid.
    const bool counts = cover.inputs >= 0 && cover.inputs <= PLA_MAX_COUNT && cover.outputs >= 1 &&
                        cover.outputs <= PLA_MAX_COUNT &&
                        static_cast<std::int32_t>(cover.type) >= 0 &&
                        cover.type <= pimgen::PlaType::dr;
    if (!counts) {
        return false;
    }
    const auto inputs = static_cast<std::size_t>(cover.inputs);
    const auto outputs = static_cast<std::size_t>(cover.outputs);
    // Names and phase are optional: empty means not given, and otherwise there must be one entry
    // for each output or input. coverOfOutputs relies on this when it indexes them.
    const bool header =
        (cover.inputNames.empty() || cover.inputNames.size() == inputs) &&
        (cover.outputNames.empty() || cover.outputNames.size() == outputs) &&
        (cover.phase.empty() || (cover.phase.size() == outputs && onlyOf(cover.phase, "01")));
    if (!header) {
        return false;
    }
    // With these lengths fixed, later code can index a cube's text by output number. '~' is
    // accepted among the outputs only.
    for (const pimgen::Cube& cube : cover.cubes) {
        if (cube.inputs.size() != inputs || cube.outputs.size() != outputs ||
            !onlyOf(cube.inputs, "01-") || !onlyOf(cube.outputs, "01-~")) {
            return false;
        }
    }
    return true;
}

// Reads from source into cover; the status of the read.
Status readFrom(PlaSource& source, pimgen::Cover& cover, pimgen::PlaDiagnostics& diagnostics)
{
    cover = pimgen::Cover{};
    const Status status = guarded([&] {
        PlaRead read;
        const Status result = readPla(source, read, diagnostics);
        // Moved out whatever the result, so a read that ends in a format error still hands over
        // what readPla left in its cover.
        cover = std::move(read.cover);
        return result;
    });
    // An exception may have come after some warnings were stored, so both records are brought back
    // to a plain state that holds nothing but this error.
    if (status == Status::outOfMemory) {
        cover = pimgen::Cover{};
        diagnostics.warnings.clear();
        // A status text fits a string's own room: the assignment allocates
        // nothing.
        diagnostics.error.line = 0;
        diagnostics.error.text.assign(pimgen::statusText(status));
    }
    return status;
}

// The region of cover that its primes cover; false with message on a clash.
bool regionOf(const pimgen::Cover& cover, WorkMeter& meter, cubes::CubeList& region,
              std::string& message)
{
    // The primes are taken over ON and don't-care points together, as a prime may spread over
    // points that are free.
    return onAndDontCareFromCover(cover, meter, region, message);
}

// Checks the call's arguments and the flag before any work.
Status checkedStart(const pimgen::Cover& cover, const pimgen::Options& options)
{
    if (!coverValid(cover) || options.maxPrimes < 0) {
        return Status::badArgument;
    }
    // Looked at here once, so that a flag set before the call cancels it before any sets are
    // built.
    if (options.cancel != nullptr && options.cancel->load()) {
        return Status::cancelled;
    }
    return Status::ok;
}

// The cube of the engine as the public type.
pimgen::Cube publicCube(const cubes::CubeShape& shape, const std::uint64_t* cube)
{
    return pimgen::Cube{inputText(shape, cube), outputText(shape, cube)};
}

} // namespace

// Builds the region from cover, then lets the cube engine write its primes straight into the
// caller's list. That list is emptied at the start and again after any failure, including one
// thrown inside guarded, so a caller never sees part of a result. The message is filled by the
// region step and goes with formatError.
pimgen::Status multiOutputPrimeCubes(const pimgen::Cover& cover, const pimgen::Options& options,
                                     cubes::CubeList& primes, std::string& message)
{
    primes = cubes::CubeList{};
    const Status start = checkedStart(cover, options);
    if (start != Status::ok) {
        return start;
    }
    const Status status = guarded([&] {
        WorkMeter meter = makeWorkMeter(options.cancel, &options.progress);
        cubes::CubeList region;
        if (!regionOf(cover, meter, region, message)) {
            return Status::formatError;
        }
        if (!cubes::findCubePrimes(region, options.maxPrimes, meter, primes)) {
            return Status::limitReached;
        }
        // A flag set while the last part of the search ran still turns the finished result into
        // cancelled.
        checkWorkMeter(meter);
        return Status::ok;
    });
    if (status != Status::ok) {
        primes = cubes::CubeList{};
    }
    return status;
}

// Builds the region of the whole cover once and searches it separately for each listed output, so
// primes[i] belongs to outputs[i]. An output listed twice is searched twice and counts twice,
// because maxPrimes limits the sum over the list. Any failure empties the whole result, also the
// outputs already done.
pimgen::Status eachOutputPrimeCubes(const pimgen::Cover& cover,
                                    const std::vector<std::int32_t>& outputs,
                                    const pimgen::Options& options,
                                    std::vector<cubes::CubeList>& primes, std::string& message)
{
    primes.clear();
    const Status start = checkedStart(cover, options);
    if (start != Status::ok) {
        return start;
    }
    // All numbers are checked before the region is built, so a bad one late in the list costs no
    // work.
    for (const std::int32_t output : outputs) {
        if (output < 0 || output >= cover.outputs) {
            return Status::badArgument;
        }
    }
    const Status status = guarded([&] {
        WorkMeter meter = makeWorkMeter(options.cancel, &options.progress);
        cubes::CubeList region;
        if (!regionOf(cover, meter, region, message)) {
            return Status::formatError;
        }
        std::int64_t found = 0;
        for (const std::int32_t output : outputs) {
            // What is left of the limit for this output; with none left, 0
            // (no limit) and the count below ends the call.
            const std::int64_t left = options.maxPrimes == 0 ? 0 : options.maxPrimes - found;
            cubes::CubeList own;
            // With maxPrimes 10 and outputs of 6, 4 and 1 primes, the second search gets 4 and
            // brings the sum to 10. The third gets 0 and so runs without a limit, and then 10 + 1
            // exceeds 10 and the call ends with limitReached.
            const bool withinLimit =
                cubes::findCubePrimes(cubesOfOutput(region, output), left, meter, own) &&
                (options.maxPrimes == 0 ||
                 found + static_cast<std::int64_t>(cubes::cubeCount(own)) <= options.maxPrimes);
            if (!withinLimit) {
                return Status::limitReached;
            }
            found += static_cast<std::int64_t>(cubes::cubeCount(own));
            primes.push_back(std::move(own));
        }
        checkWorkMeter(meter);
        return Status::ok;
    });
    if (status != Status::ok) {
        primes.clear();
    }
    return status;
}

// Cuts cover down to the listed outputs, in the order of the list: outputs {2, 0} turn the output
// text "10-" into "-1". Nothing is checked here, so cover must be valid and each number within its
// outputs. Without withCubes only the header fields are filled.
pimgen::Cover coverOfOutputs(const pimgen::Cover& cover, const std::vector<std::int32_t>& outputs,
                             bool withCubes)
{
    pimgen::Cover part;
    part.inputs = cover.inputs;
    part.outputs = static_cast<std::int32_t>(outputs.size());
    part.type = cover.type;
    part.inputNames = cover.inputNames;
    for (const std::int32_t output : outputs) {
        const auto index = static_cast<std::size_t>(output);
        if (!cover.outputNames.empty()) {
            part.outputNames.push_back(cover.outputNames[index]);
        }
        if (!cover.phase.empty()) {
            part.phase += cover.phase[index];
        }
    }
    if (!withCubes) {
        return part;
    }
    part.cubes.reserve(cover.cubes.size());
    // A cube stays even if none of the kept outputs uses it, so the part has as many cubes as
    // cover, in the same order.
    for (const pimgen::Cube& cube : cover.cubes) {
        pimgen::Cube kept{cube.inputs, std::string()};
        for (const std::int32_t output : outputs) {
            kept.outputs += cube.outputs[static_cast<std::size_t>(output)];
        }
        part.cubes.push_back(std::move(kept));
    }
    return part;
}

namespace pimgen
{

Status readPlaFile(const char* path, Cover& cover, PlaDiagnostics& diagnostics)
{
    cover = Cover{};
    diagnostics = PlaDiagnostics{};
    if (path == nullptr) {
        return Status::badArgument;
    }
    // Binary mode hands the bytes over unchanged, without the line end translation that text mode
    // does on Windows.
    std::FILE* const input = std::fopen(path, "rb");
    if (input == nullptr) {
        diagnostics.error = {0, std::strerror(errno)};
        return Status::openFailed;
    }
    // readPlaStream leaves the stream open, so the file is closed here, after success and failure
    // alike.
    const Status status = readPlaStream(input, cover, diagnostics);
    std::fclose(input);
    return status;
}

Status readPlaStream(std::FILE* input, Cover& cover, PlaDiagnostics& diagnostics)
{
    if (input == nullptr) {
        cover = Cover{};
        diagnostics = PlaDiagnostics{};
        return Status::badArgument;
    }
    // A source has either a stream or bytes, with the other pointer null; readPlaText builds the
    // opposite case.
    PlaSource source{input, nullptr, 0, 0};
    return readFrom(source, cover, diagnostics);
}

Status readPlaText(const char* bytes, std::size_t size, Cover& cover, PlaDiagnostics& diagnostics)
{
    // Null with size 0 is let through and read as an empty text.
    if (bytes == nullptr && size != 0) {
        cover = Cover{};
        diagnostics = PlaDiagnostics{};
        return Status::badArgument;
    }
    PlaSource source{nullptr, bytes, size, 0};
    return readFrom(source, cover, diagnostics);
}

// Finds all primes before the first visit, so a call that fails in the search, by limit, clash or
// cancellation, visits nothing. The cube passed to visit is a temporary built for that one visit.
Status forEachMultiOutputPrime(const Cover& cover, const Options& options, const CubeVisitor& visit)
{
    cubes::CubeList primes;
    std::string message;
    const Status status = multiOutputPrimeCubes(cover, options, primes, message);
    if (status != Status::ok) {
        return status;
    }
    // A second guard, since the one inside multiOutputPrimeCubes has ended: it turns memory
    // running out in publicCube or in the visitor into a status. Exceptions of other kinds from
    // the visitor pass through to the caller.
    return guarded([&] {
        for (std::size_t index = 0; index < cubes::cubeCount(primes); ++index) {
            visit(publicCube(primes.shape, cubes::cubeAt(primes, index)));
        }
        return Status::ok;
    });
}

Status findMultiOutputPrimes(const Cover& cover, const Options& options, std::vector<Cube>& primes)
{
    primes.clear();
    const Status status = forEachMultiOutputPrime(
        cover, options, [&](const Cube& prime) { primes.push_back(prime); });
    // A push_back that runs out of memory stops the visits halfway, so the primes gathered until
    // then are dropped.
    if (status != Status::ok) {
        primes.clear();
    }
    return status;
}

// Writes the header, one line for each cube and the end line. Unlike the calls above it has no
// guard, so running out of memory throws to the caller.
void plaText(const Cover& cover, std::string& text)
{
    text.clear();
    appendPlaHeader(cover, cover.cubes.size(), text);
    for (const Cube& cube : cover.cubes) {
        text += cube.inputs;
        // Inputs "1-0" and outputs "01" give the line "1-0 01"; without inputs the separator is
        // left out, so the line does not begin with a space.
        text += cover.inputs > 0 ? " " : "";
        text += cube.outputs + '\n';
    }
    text += ".e\n";
}

} // namespace pimgen
