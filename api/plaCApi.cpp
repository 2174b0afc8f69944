// The C API of the PLA calls: the cover handle and its calls over the C++
// API of include/pimgen/pla.hpp.

#include "../include/pimgen/pla.h"
#include "../include/pimgen/pla.hpp"
#include "cOptions.h"
#include "guarded.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

// Puts the C++ PLA calls behind an opaque handle that owns one cover. The read calls share one
// path that allocates the handle, fills it and hands it over only when the read succeeds. The
// accessors look into that handle and return pointers to its own strings, so these stay valid
// until the handle is freed. Prime and text calls pass the held cover on to the C++ API and turn
// the outcome into a C status. The handle and the string made from it are separate allocations,
// each with its own release call.
struct pimgen_cover {
    pimgen::Cover cover;
};

// pimgen_cover_type casts the C++ value straight to the C one, so a number that differs between
// the two enumerations has to stop the build.
static_assert(static_cast<int>(pimgen::PlaType::f) == PIMGEN_PLA_F &&
                  static_cast<int>(pimgen::PlaType::fd) == PIMGEN_PLA_FD &&
                  static_cast<int>(pimgen::PlaType::fr) == PIMGEN_PLA_FR &&
                  static_cast<int>(pimgen::PlaType::fdr) == PIMGEN_PLA_FDR &&
                  static_cast<int>(pimgen::PlaType::r) == PIMGEN_PLA_R &&
                  static_cast<int>(pimgen::PlaType::dr) == PIMGEN_PLA_DR,
              "the C API mirrors the PLA types");

namespace
{

// Copies what a read said into the caller's record, the text cut to fit.
void fillDiagnostics(const pimgen::PlaDiagnostics& read, pimgen_pla_diagnostics* diagnostics)
{
    if (diagnostics == nullptr) {
        return;
    }
    diagnostics->warnings = static_cast<int32_t>(read.warnings.size());
    diagnostics->error_line = read.error.line;
    // One byte is kept back for the terminator: a message of PIMGEN_PLA_MESSAGE_SIZE bytes or more
    // loses its tail, and the record still ends in a null byte.
    const std::size_t length =
        std::min(read.error.text.size(), std::size_t{PIMGEN_PLA_MESSAGE_SIZE - 1});
    std::memcpy(diagnostics->error_text, read.error.text.data(), length);
    diagnostics->error_text[length] = '\0';
}

// Runs read into a new handle; *cover is the handle on success, else null.
template <typename Read>
pimgen_status readInto(pimgen_cover** cover, pimgen_pla_diagnostics* diagnostics, Read read)
{
    if (cover == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *cover = nullptr;
    // This allocation stands outside any guard, so it reports failure by null rather than by an
    // exception that would cross the C boundary.
    pimgen_cover* const handle = new (std::nothrow) pimgen_cover;
    if (handle == nullptr) {
        return PIMGEN_OUT_OF_MEMORY;
    }
    pimgen::PlaDiagnostics said;
    const pimgen::Status status = read(handle->cover, said);
    // Filled before the status is looked at, so a failed read also delivers its error line and
    // text, although its handle is deleted just below.
    try {
        fillDiagnostics(said, diagnostics);
    } catch (const std::bad_alloc&) {
        // the message cannot be longer than its own string: never thrown
    }
    if (status != pimgen::Status::ok) {
        delete handle;
        return statusOf(status);
    }
    *cover = handle;
    return PIMGEN_OK;
}

// The cube at index, or null.
const pimgen::Cube* cubeOf(const pimgen_cover* cover, size_t index)
{
    // The null test has to come first, since the size is read through the handle. An index equal
    // to the count is already out of range.
    if (cover == nullptr || index >= cover->cover.cubes.size()) {
        return nullptr;
    }
    return &cover->cover.cubes[index];
}

// The name at index of names, or null.
const char* nameOf(const std::vector<std::string>& names, int32_t index)
{
    // The sign is tested before the cast: -1 as a size_t would be a huge number. A cover without
    // names has an empty list, so each index gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        return nullptr;
    }
    return names[static_cast<std::size_t>(index)].c_str();
}

} // namespace

extern "C" {

pimgen_status pimgen_cover_read_file(const char* path, pimgen_cover** cover,
                                     pimgen_pla_diagnostics* diagnostics)
{
    // A null path never reaches readInto, so the caller's handle is set to null here, and
    // diagnostics stays as it was.
    if (path == nullptr) {
        return cover != nullptr ? (*cover = nullptr, PIMGEN_BAD_ARGUMENT) : PIMGEN_BAD_ARGUMENT;
    }
    return readInto(cover, diagnostics, [&](pimgen::Cover& read, pimgen::PlaDiagnostics& said) {
        return pimgen::readPlaFile(path, read, said);
    });
}

pimgen_status pimgen_cover_read_stream(FILE* input, pimgen_cover** cover,
                                       pimgen_pla_diagnostics* diagnostics)
{
    // A null input is left to readPlaStream, whose badArgument makes readInto delete the new
    // handle and leave *cover null.
    return readInto(cover, diagnostics, [&](pimgen::Cover& read, pimgen::PlaDiagnostics& said) {
        return pimgen::readPlaStream(input, read, said);
    });
}

pimgen_status pimgen_cover_read_text(const char* bytes, size_t size, pimgen_cover** cover,
                                     pimgen_pla_diagnostics* diagnostics)
{
    return readInto(cover, diagnostics, [&](pimgen::Cover& read, pimgen::PlaDiagnostics& said) {
        return pimgen::readPlaText(bytes, size, read, said);
    });
}

void pimgen_cover_free(pimgen_cover* cover)
{
    // Deleting null does nothing. Strings obtained from the cube and name accessors end with the
    // handle.
    delete cover;
}

int32_t pimgen_cover_inputs(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : cover->cover.inputs;
}

int32_t pimgen_cover_outputs(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : cover->cover.outputs;
}

pimgen_pla_type pimgen_cover_type(const pimgen_cover* cover)
{
    return cover == nullptr
               ? PIMGEN_PLA_FD
               : static_cast<pimgen_pla_type>(static_cast<std::int32_t>(cover->cover.type));
}

size_t pimgen_cover_cube_count(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : cover->cover.cubes.size();
}

const char* pimgen_cover_cube_inputs(const pimgen_cover* cover, size_t index)
{
    const pimgen::Cube* const cube = cubeOf(cover, index);
    return cube == nullptr ? nullptr : cube->inputs.c_str();
}

const char* pimgen_cover_cube_outputs(const pimgen_cover* cover, size_t index)
{
    const pimgen::Cube* const cube = cubeOf(cover, index);
    return cube == nullptr ? nullptr : cube->outputs.c_str();
}

const char* pimgen_cover_input_name(const pimgen_cover* cover, int32_t index)
{
    return cover == nullptr ? nullptr : nameOf(cover->cover.inputNames, index);
}

const char* pimgen_cover_output_name(const pimgen_cover* cover, int32_t index)
{
    return cover == nullptr ? nullptr : nameOf(cover->cover.outputNames, index);
}

pimgen_status pimgen_cover_for_each_prime(const pimgen_cover* cover, const pimgen_options* options,
                                          int64_t max_primes, pimgen_cube_callback visit,
                                          void* user)
{
    // A negative limit is refused before the options are converted; 0 passes and means no limit.
    if (cover == nullptr || visit == nullptr || max_primes < 0) {
        return PIMGEN_BAD_ARGUMENT;
    }
    return guardedC([&]() {
        pimgen::Options converted;
        if (!optionsOfC(options, converted)) {
            return pimgen::Status::badArgument;
        }
        // Set after the conversion, so the argument of this call decides the limit, whatever the
        // conversion left there.
        converted.maxPrimes = max_primes;
        return pimgen::forEachMultiOutputPrime(
            cover->cover, converted, [&](const pimgen::Cube& prime) {
                // Both pointers belong to a cube that lives only for this one visit; a callback
                // that wants to keep the text must copy it.
                visit(user, prime.inputs.c_str(), prime.outputs.c_str());
            });
    });
}

pimgen_status pimgen_cover_pla_text(const pimgen_cover* cover, char* buffer, size_t capacity,
                                    size_t* size)
{
    // A null buffer is accepted only with capacity 0, which is how a caller asks for the size
    // alone.
    if (cover == nullptr || (buffer == nullptr && capacity != 0)) {
        return PIMGEN_BAD_ARGUMENT;
    }
    std::string text;
    const pimgen_status written = guardedC([&]() {
        pimgen::plaText(cover->cover, text);
        return pimgen::Status::ok;
    });
    if (written != PIMGEN_OK) {
        return written;
    }
    // The full length without the terminator, set even when the buffer is too small, so a caller
    // can allocate size + 1 bytes and call again.
    if (size != nullptr) {
        *size = text.size();
    }
    // Handled apart because capacity - 1 would wrap around at 0, and there is no room even for the
    // terminator.
    if (capacity == 0) {
        return text.empty() ? PIMGEN_OK : PIMGEN_LIMIT_REACHED;
    }
    // For a text of 40 bytes, capacity 41 takes all of it and returns PIMGEN_OK; capacity 40
    // copies 39 bytes and the terminator and returns PIMGEN_LIMIT_REACHED.
    const std::size_t copied = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return copied == text.size() ? PIMGEN_OK : PIMGEN_LIMIT_REACHED;
}

char* pimgen_cover_pla_string(const pimgen_cover* cover)
{
    size_t size = 0;
    // This pass only measures, and PIMGEN_LIMIT_REACHED is its normal answer. If it runs out of
    // memory instead, size stays 0 and the second pass cannot return PIMGEN_OK with a one-byte
    // buffer, as the text at least holds its end line.
    if (pimgen_cover_pla_text(cover, nullptr, 0, &size) == PIMGEN_BAD_ARGUMENT ||
        cover == nullptr) {
        return nullptr;
    }
    char* const text = static_cast<char*>(std::malloc(size + 1));
    if (text == nullptr) {
        return nullptr;
    }
    if (pimgen_cover_pla_text(cover, text, size + 1, &size) != PIMGEN_OK) {
        std::free(text);
        return nullptr;
    }
    return text;
}

void pimgen_string_free(char* text)
{
    // Pairs with the malloc in pimgen_cover_pla_string; null is accepted.
    std::free(text);
}

} // extern "C"
