#pragma once

// Internal to api/: the one place where what a call's work throws becomes a
// Status (cancellation and running out of memory), and where a C++ Status
// becomes the C API's pimgen_status.

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"
#include "../primes/workMeter.h"

#include <cstdint>
#include <new>
#include <stdexcept>

namespace pimgen
{

// Runs work (returning a Status), turning what it throws into a Status.
template <typename Work> Status guarded(Work work)
{
    try {
        return work();
    } catch (const GenerationCancelled&) {
        return Status::cancelled;
    } catch (const std::bad_alloc&) {
        return Status::outOfMemory;
    } catch (const std::length_error&) {
        return Status::outOfMemory; // a vector or string past its largest size
    }
}

} // namespace pimgen

// The C enumeration mirrors the C++ one value for value.
constexpr bool statusMirrored(pimgen_status c, pimgen::Status cpp)
{
    return static_cast<std::int32_t>(c) == static_cast<std::int32_t>(cpp);
}
static_assert(statusMirrored(PIMGEN_OK, pimgen::Status::ok) &&
                  statusMirrored(PIMGEN_OPEN_FAILED, pimgen::Status::openFailed) &&
                  statusMirrored(PIMGEN_READ_FAILED, pimgen::Status::readFailed) &&
                  statusMirrored(PIMGEN_FORMAT_ERROR, pimgen::Status::formatError) &&
                  statusMirrored(PIMGEN_UNKNOWN_OPTION, pimgen::Status::unknownOption) &&
                  statusMirrored(PIMGEN_OUT_OF_MEMORY, pimgen::Status::outOfMemory) &&
                  statusMirrored(PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE,
                                 pimgen::Status::variableCountOutOfRange) &&
                  statusMirrored(PIMGEN_CANCELLED, pimgen::Status::cancelled) &&
                  statusMirrored(PIMGEN_WRITE_FAILED, pimgen::Status::writeFailed) &&
                  statusMirrored(PIMGEN_BAD_ARGUMENT, pimgen::Status::badArgument) &&
                  statusMirrored(PIMGEN_LIMIT_REACHED, pimgen::Status::limitReached),
              "pimgen_status mirrors pimgen::Status");

// The C status of status.
inline pimgen_status statusOf(pimgen::Status status)
{
    return static_cast<pimgen_status>(static_cast<std::int32_t>(status));
}

// Runs work (returning a Status) for a C call: what it throws becomes a
// status as in pimgen::guarded, and the result the C status.
template <typename Work> pimgen_status guardedC(Work work)
{
    return statusOf(pimgen::guarded(work));
}
