// The C API of minimum covers: handles over the C++ calls of cover.hpp.

#include "../include/pimgen/cover.h"
#include "../include/pimgen/cover.hpp"
#include "cHandles.h"

#include <new>
#include <stdexcept>

struct pimgen_cover {
    std::vector<pimgen::Cube> cubes;
    std::vector<pimgen_prime_role> roles; // by cube; empty for a cover
    pimgen::MinimumCover cover;           // its cost and proof; cubes moved out
};

namespace
{

static_assert(static_cast<int>(pimgen::CoverStatus::optimal) == PIMGEN_COVER_OPTIMAL &&
                  static_cast<int>(pimgen::CoverStatus::bounded) == PIMGEN_COVER_BOUNDED,
              "the C API mirrors the cover statuses");
static_assert(static_cast<int>(pimgen::PrimeRole::essential) == PIMGEN_ROLE_ESSENTIAL &&
                  static_cast<int>(pimgen::PrimeRole::totallyRedundant) ==
                      PIMGEN_ROLE_TOTALLY_REDUNDANT &&
                  static_cast<int>(pimgen::PrimeRole::partiallyRedundant) ==
                      PIMGEN_ROLE_PARTIALLY_REDUNDANT,
              "the C API mirrors the prime roles");
static_assert(static_cast<int>(pimgen::Status::internalError) == PIMGEN_INTERNAL_ERROR,
              "the C API mirrors the statuses");

pimgen_status statusOf(pimgen::Status status)
{
    return static_cast<pimgen_status>(static_cast<std::int32_t>(status));
}

pimgen::CoverOptions optionsOf(const pimgen_cover_options* options)
{
    pimgen::CoverOptions converted;
    if (options == nullptr) {
        return converted;
    }
    converted.budgetSeconds = options->budget_seconds;
    converted.cancel = options->cancel != nullptr ? &options->cancel->set : nullptr;
    converted.maxPrimes = options->max_primes;
    if (options->progress != nullptr) {
        const pimgen_progress_callback progress = options->progress;
        void* const user = options->progress_user;
        converted.progress = [progress, user](double fraction) { progress(user, fraction); };
    }
    return converted;
}

// Runs call, which fills a result, and hands it out as a new handle.
template <typename Call> pimgen_status resultOf(pimgen_cover** result, Call call)
{
    if (result == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *result = nullptr;
    try {
        pimgen_cover* const made = new pimgen_cover;
        const pimgen::Status status = call(*made);
        if (status != pimgen::Status::ok) {
            delete made;
            return statusOf(status);
        }
        *result = made;
        return PIMGEN_OK;
    } catch (const std::bad_alloc&) {
        return PIMGEN_OUT_OF_MEMORY;
    } catch (const std::length_error&) {
        return PIMGEN_OUT_OF_MEMORY;
    }
}

template <typename Given>
pimgen_status coverOf(const Given& function, const pimgen_cover_options* options,
                      pimgen_cover** cover)
{
    return resultOf(cover, [&](pimgen_cover& made) {
        const pimgen::Status status =
            pimgen::findMinimumCover(function, optionsOf(options), made.cover);
        made.cubes = std::move(made.cover.cubes);
        return status;
    });
}

template <typename Given>
pimgen_status classesOf(const Given& function, const pimgen_cover_options* options,
                        pimgen_cover** primes)
{
    return resultOf(primes, [&](pimgen_cover& made) {
        std::vector<pimgen::ClassifiedPrime> classified;
        const pimgen::Status status =
            pimgen::classifyPrimes(function, optionsOf(options), classified);
        for (pimgen::ClassifiedPrime& prime : classified) {
            made.cubes.push_back(std::move(prime.prime));
            made.roles.push_back(static_cast<pimgen_prime_role>(prime.role));
        }
        return status;
    });
}

// The PLA in bytes, or formatError.
pimgen::Status plaOf(const char* bytes, size_t size, pimgen::Cover& cover)
{
    if (bytes == nullptr && size > 0) {
        return pimgen::Status::badArgument;
    }
    pimgen::PlaDiagnostics diagnostics;
    return pimgen::readPlaText(bytes == nullptr ? "" : bytes, size, cover, diagnostics);
}

// A failure leaves no handle: *result is NULL (when result is not).
void clearResult(pimgen_cover** result)
{
    if (result != nullptr) {
        *result = nullptr;
    }
}

bool inRange(const pimgen_cover* cover, int64_t index)
{
    return cover != nullptr && index >= 0 &&
           static_cast<std::uint64_t>(index) < static_cast<std::uint64_t>(cover->cubes.size());
}

} // namespace

void pimgen_cover_options_init(pimgen_cover_options* options)
{
    if (options != nullptr) {
        *options = pimgen_cover_options{0.0, nullptr, nullptr, nullptr, 0};
    }
}

pimgen_status pimgen_minimum_cover(const pimgen_function* function,
                                   const pimgen_cover_options* options, pimgen_cover** cover)
{
    if (function == nullptr) {
        clearResult(cover);
        return PIMGEN_BAD_ARGUMENT;
    }
    return coverOf(function->function, options, cover);
}

pimgen_status pimgen_minimum_cover_of_pla(const char* bytes, size_t size,
                                          const pimgen_cover_options* options, pimgen_cover** cover)
{
    clearResult(cover);
    pimgen::Cover pla;
    const pimgen::Status read = plaOf(bytes, size, pla);
    return read == pimgen::Status::ok ? coverOf(pla, options, cover) : statusOf(read);
}

pimgen_status pimgen_classify_primes(const pimgen_function* function,
                                     const pimgen_cover_options* options, pimgen_cover** primes)
{
    if (function == nullptr) {
        clearResult(primes);
        return PIMGEN_BAD_ARGUMENT;
    }
    return classesOf(function->function, options, primes);
}

pimgen_status pimgen_classify_primes_of_pla(const char* bytes, size_t size,
                                            const pimgen_cover_options* options,
                                            pimgen_cover** primes)
{
    clearResult(primes);
    pimgen::Cover pla;
    const pimgen::Status read = plaOf(bytes, size, pla);
    return read == pimgen::Status::ok ? classesOf(pla, options, primes) : statusOf(read);
}

void pimgen_cover_free(pimgen_cover* cover)
{
    delete cover;
}

int64_t pimgen_cover_cubes(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : static_cast<int64_t>(cover->cubes.size());
}

const char* pimgen_cover_cube_inputs(const pimgen_cover* cover, int64_t index)
{
    return inRange(cover, index) ? cover->cubes[static_cast<std::size_t>(index)].inputs.c_str()
                                 : nullptr;
}

const char* pimgen_cover_cube_outputs(const pimgen_cover* cover, int64_t index)
{
    return inRange(cover, index) ? cover->cubes[static_cast<std::size_t>(index)].outputs.c_str()
                                 : nullptr;
}

pimgen_prime_role pimgen_cover_cube_role(const pimgen_cover* cover, int64_t index)
{
    if (!inRange(cover, index) || cover->roles.empty()) {
        return PIMGEN_ROLE_NONE;
    }
    return cover->roles[static_cast<std::size_t>(index)];
}

pimgen_cover_status pimgen_cover_status_of(const pimgen_cover* cover)
{
    return cover != nullptr && cover->cover.status == pimgen::CoverStatus::bounded
               ? PIMGEN_COVER_BOUNDED
               : PIMGEN_COVER_OPTIMAL;
}

int64_t pimgen_cover_input_literals(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : cover->cover.cost.inputLiterals;
}

int64_t pimgen_cover_output_ones(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : cover->cover.cost.outputOnes;
}

int64_t pimgen_cover_lower_bound(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : cover->cover.lowerBound;
}

int64_t pimgen_cover_primes(const pimgen_cover* cover)
{
    return cover == nullptr ? 0 : cover->cover.primes;
}
