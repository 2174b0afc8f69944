// The C API of minimum covers: a result handle over the C++ calls of
// include/pimgen/cover.hpp.

#include "../include/pimgen/cover.h"
#include "../include/pimgen/cover.hpp"
#include "cOptions.h"
#include "guarded.h"

#include <memory>
#include <new>
#include <stdexcept>

// Offers minimum covers and prime classes to C callers as one kind of result handle. The four
// calls that compute go through resultOf, which checks the options and budget, builds the handle
// and releases it to the caller only on success. The function comes either from a C handle, copied
// by functionOf, or from PLA text read by plaOf; coverInto or classesInto then fills the handle.
// The remaining calls read from it, and the strings they return live until
// pimgen_minimum_cover_free.
struct pimgen_minimum_cover {
    std::vector<pimgen::Cube> cubes;
    std::vector<pimgen_prime_role> roles; // by cube; empty for a cover
    pimgen::MinimumCover cover;           // its cost and proof; its cubes moved out
};

namespace
{

// Only these two need a partner, since a cancelled call ends with a status and no handle.
static_assert(static_cast<int>(pimgen::CoverStatus::optimal) == PIMGEN_COVER_OPTIMAL &&
                  static_cast<int>(pimgen::CoverStatus::bounded) == PIMGEN_COVER_BOUNDED,
              "the C API mirrors the cover statuses");
// classesInto casts roles by number and depends on this match.
static_assert(static_cast<int>(pimgen::PrimeRole::essential) == PIMGEN_ROLE_ESSENTIAL &&
                  static_cast<int>(pimgen::PrimeRole::totallyRedundant) ==
                      PIMGEN_ROLE_TOTALLY_REDUNDANT &&
                  static_cast<int>(pimgen::PrimeRole::partiallyRedundant) ==
                      PIMGEN_ROLE_PARTIALLY_REDUNDANT,
              "the C API mirrors the prime roles");

// The function of a C handle, through its public calls.
pimgen::Function functionOf(const pimgen_function* function)
{
    pimgen::Function copy;
    copy.variables = pimgen_function_variables(function);
    const int32_t* minterms = pimgen_function_minterms(function);
    const int32_t* dontCares = pimgen_function_dont_cares(function);
    // Null here means an empty list, and the copy's list is already empty.
    if (minterms != nullptr) {
        copy.minterms.assign(minterms, minterms + pimgen_function_minterm_count(function));
    }
    if (dontCares != nullptr) {
        copy.dontCares.assign(dontCares, dontCares + pimgen_function_dont_care_count(function));
    }
    return copy;
}

// Runs call(options, made) with the cover options of options and budget,
// and hands made out as a new handle.
template <typename Call>
pimgen_status resultOf(const pimgen_options* options, double budget, pimgen_minimum_cover** result,
                       Call call)
{
    if (result == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *result = nullptr;
    return guardedC([&]() {
        pimgen::Options converted;
        // Written as a negation so that NaN is refused along with negative budgets; budget < 0.0
        // would let NaN through. A budget of 0 passes and sets no deadline.
        if (!optionsOfC(options, converted) || !(budget >= 0.0)) {
            return pimgen::Status::badArgument;
        }
        // The engine in options is checked above but goes no further: only budget, cancel flag and
        // progress reach the cover calls.
        pimgen::CoverOptions coverOptions;
        coverOptions.budgetSeconds = budget;
        coverOptions.cancel = converted.cancel;
        coverOptions.progress = converted.progress;
        // Owned here until the call succeeds, so that a throw frees it too.
        auto made = std::make_unique<pimgen_minimum_cover>();
        const pimgen::Status status = call(coverOptions, *made);
        // made is destroyed on this return, and the caller's pointer keeps the null stored at the
        // start.
        if (status != pimgen::Status::ok) {
            return status;
        }
        *result = made.release();
        return pimgen::Status::ok;
    });
}

template <typename Given>
pimgen::Status coverInto(const Given& function, const pimgen::CoverOptions& options,
                         pimgen_minimum_cover& made)
{
    const pimgen::Status status = pimgen::findMinimumCover(function, options, made.cover);
    // The cubes move to the handle's own list, where covers and classified primes are read the
    // same way; status, cost and bounds stay in made.cover. After a failure the whole handle is
    // dropped, so the move needs no check.
    made.cubes = std::move(made.cover.cubes);
    return status;
}

template <typename Given>
pimgen::Status classesInto(const Given& function, const pimgen::CoverOptions& options,
                           pimgen_minimum_cover& made)
{
    std::vector<pimgen::ClassifiedPrime> classified;
    const pimgen::Status status = pimgen::classifyPrimes(function, options, classified);
    // After a failure classifyPrimes leaves the list empty, and the loop does nothing.
    for (pimgen::ClassifiedPrime& prime : classified) {
        made.cubes.push_back(std::move(prime.prime));
        // Pushed together with its cube, so roles[i] belongs to cubes[i];
        // pimgen_minimum_cover_role relies on the equal lengths.
        made.roles.push_back(static_cast<pimgen_prime_role>(prime.role));
    }
    return status;
}

// The PLA in bytes; formatError when it cannot be read.
pimgen::Status plaOf(const char* bytes, size_t size, pimgen::Cover& cover)
{
    // Null with a size of 0 counts as an empty text and is replaced below by a real pointer.
    if (bytes == nullptr && size > 0) {
        return pimgen::Status::badArgument;
    }
    pimgen::PlaDiagnostics diagnostics;
    const pimgen::Status status =
        pimgen::readPlaText(bytes == nullptr ? "" : bytes, size, cover, diagnostics);
    // Apart from lack of memory, every failed read is told as formatError, and the details in
    // diagnostics stay here.
    return status == pimgen::Status::ok || status == pimgen::Status::outOfMemory
               ? status
               : pimgen::Status::formatError;
}

const pimgen::Cube* cubeAt(const pimgen_minimum_cover* result, size_t index)
{
    // Null stands for a missing result and for an index past the end alike, so the calls built on
    // this need only one test.
    return result != nullptr && index < result->cubes.size() ? &result->cubes[index] : nullptr;
}

} // namespace

pimgen_status pimgen_find_minimum_cover(const pimgen_function* function,
                                        const pimgen_options* options, double budget_seconds,
                                        pimgen_minimum_cover** result)
{
    return resultOf(options, budget_seconds, result, [function](const auto& cover, auto& made) {
        // Tested inside the call, after resultOf has cleared the caller's pointer, so a null
        // function also leaves null there. The copy made by functionOf can throw, and here it is
        // guarded.
        return function == nullptr ? pimgen::Status::badArgument
                                   : coverInto(functionOf(function), cover, made);
    });
}

pimgen_status pimgen_find_minimum_cover_of_pla(const char* bytes, size_t size,
                                               const pimgen_options* options, double budget_seconds,
                                               pimgen_minimum_cover** result)
{
    return resultOf(options, budget_seconds, result, [bytes, size](const auto& cover, auto& made) {
        pimgen::Cover pla;
        const pimgen::Status read = plaOf(bytes, size, pla);
        // A PLA that cannot be read ends the call before any cover is sought.
        return read != pimgen::Status::ok ? read : coverInto(pla, cover, made);
    });
}

pimgen_status pimgen_classify_primes(const pimgen_function* function, const pimgen_options* options,
                                     pimgen_minimum_cover** result)
{
    // Classifying has no search to limit; 0.0 merely passes the budget check in resultOf.
    return resultOf(options, 0.0, result, [function](const auto& cover, auto& made) {
        return function == nullptr ? pimgen::Status::badArgument
                                   : classesInto(functionOf(function), cover, made);
    });
}

pimgen_status pimgen_classify_primes_of_pla(const char* bytes, size_t size,
                                            const pimgen_options* options,
                                            pimgen_minimum_cover** result)
{
    return resultOf(options, 0.0, result, [bytes, size](const auto& cover, auto& made) {
        pimgen::Cover pla;
        const pimgen::Status read = plaOf(bytes, size, pla);
        return read != pimgen::Status::ok ? read : classesInto(pla, cover, made);
    });
}

void pimgen_minimum_cover_free(pimgen_minimum_cover* result)
{
    // Also ends every string obtained from the handle; null is allowed.
    delete result;
}

size_t pimgen_minimum_cover_cube_count(const pimgen_minimum_cover* result)
{
    return result == nullptr ? 0 : result->cubes.size();
}

const char* pimgen_minimum_cover_cube_inputs(const pimgen_minimum_cover* result, size_t index)
{
    const pimgen::Cube* cube = cubeAt(result, index);
    // Points into the handle's own string, so the caller must copy it to keep it beyond the
    // handle.
    return cube == nullptr ? nullptr : cube->inputs.c_str();
}

const char* pimgen_minimum_cover_cube_outputs(const pimgen_minimum_cover* result, size_t index)
{
    const pimgen::Cube* cube = cubeAt(result, index);
    return cube == nullptr ? nullptr : cube->outputs.c_str();
}

pimgen_prime_role pimgen_minimum_cover_role(const pimgen_minimum_cover* result, size_t index)
{
    // A handle from a cover call has cubes but no roles, so the index check alone would not be
    // enough.
    if (cubeAt(result, index) == nullptr || result->roles.empty()) {
        return PIMGEN_ROLE_NONE;
    }
    return result->roles[index];
}

// Null also gives PIMGEN_COVER_OPTIMAL, so the answer counts as a proof only for a handle that
// exists.
pimgen_cover_proof pimgen_minimum_cover_proof(const pimgen_minimum_cover* result)
{
    return result != nullptr && result->cover.status == pimgen::CoverStatus::bounded
               ? PIMGEN_COVER_BOUNDED
               : PIMGEN_COVER_OPTIMAL;
}

// The classify calls never write to cover, so on their handles this cost stays at its default.
int64_t pimgen_minimum_cover_input_literals(const pimgen_minimum_cover* result)
{
    return result == nullptr ? 0 : result->cover.cost.inputLiterals;
}

int64_t pimgen_minimum_cover_output_ones(const pimgen_minimum_cover* result)
{
    return result == nullptr ? 0 : result->cover.cost.outputOnes;
}

// Equals the cube count when the cover is proved minimum. For a bounded one the difference shows
// how far it may be from the minimum: 5 cubes with a bound of 4 are at most one too many.
int64_t pimgen_minimum_cover_lower_bound(const pimgen_minimum_cover* result)
{
    return result == nullptr ? 0 : result->cover.lowerBound;
}

// Counts the primes the cover was chosen from, not the cubes in it. On a handle from a classify
// call, the cube count gives the number of primes instead.
int64_t pimgen_minimum_cover_primes(const pimgen_minimum_cover* result)
{
    return result == nullptr ? 0 : result->cover.primes;
}
