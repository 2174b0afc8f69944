#ifndef PIMGEN_COVER_H
#define PIMGEN_COVER_H

/* Minimum covers in C: the fewest prime implicants that cover a function,
   for a pimgen_function of one output or a Berkeley PLA of several, and the
   role of every prime (see include/pimgen/cover.hpp for the C++ API it
   wraps). Every ON (point, output) pair is covered; don't-cares need no
   cover; a prime listed under several outputs counts once. Each cover is
   checked against the function before it is returned.

   A result is an opaque handle: a list of cubes as text, with the cost of
   the cover and how far it is proven, or with the role of each prime. One
   handle is used by one thread at a time. */

#include "pimgen.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How far a cover is proven. */
typedef enum pimgen_cover_proof {
    PIMGEN_COVER_OPTIMAL = 0, /* no cover has fewer cubes */
    PIMGEN_COVER_BOUNDED = 1  /* the budget ran out: the best cover found, its bound proven */
} pimgen_cover_proof;

/* What a prime is for every cover of its function. */
typedef enum pimgen_prime_role {
    PIMGEN_ROLE_ESSENTIAL = 0,           /* the only prime of some ON pair */
    PIMGEN_ROLE_TOTALLY_REDUNDANT = 1,   /* its pairs are all covered by essential primes */
    PIMGEN_ROLE_PARTIALLY_REDUNDANT = 2, /* neither */
    PIMGEN_ROLE_NONE = 3                 /* a cube of a cover, not of a classification */
} pimgen_prime_role;

/* A list of cubes: a minimum cover or the classified primes. */
typedef struct pimgen_minimum_cover pimgen_minimum_cover;

/* Sets *result to a new minimum cover of function that the caller frees with
   pimgen_minimum_cover_free, or to NULL on a failure. options may be NULL
   for the defaults (its cancel token and progress callback are used, the
   engine is not). budget_seconds limits the search, 0 for no limit; then
   the best cover found comes with its proven lower bound. Fails with
   PIMGEN_CANCELLED, PIMGEN_OUT_OF_MEMORY, PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE,
   PIMGEN_INTERNAL_ERROR when the cover failed its check, or
   PIMGEN_BAD_ARGUMENT for a NULL function or result or bad options. */
PIMGEN_API pimgen_status pimgen_find_minimum_cover(const pimgen_function* function,
                                                   const pimgen_options* options,
                                                   double budget_seconds,
                                                   pimgen_minimum_cover** result);

/* The same for the Berkeley PLA in size bytes in memory (any type and
   .phase); also PIMGEN_FORMAT_ERROR for bytes that are not a PLA or have a
   point both ON and OFF. */
PIMGEN_API pimgen_status pimgen_find_minimum_cover_of_pla(const char* bytes, size_t size,
                                                          const pimgen_options* options,
                                                          double budget_seconds,
                                                          pimgen_minimum_cover** result);

/* Sets *result to a new list of every multi-output prime of function with
   its role, sorted by text, that the caller frees with
   pimgen_minimum_cover_free, or to NULL on a failure, as
   pimgen_find_minimum_cover fails. */
PIMGEN_API pimgen_status pimgen_classify_primes(const pimgen_function* function,
                                                const pimgen_options* options,
                                                pimgen_minimum_cover** result);

/* The same for the Berkeley PLA in size bytes in memory. */
PIMGEN_API pimgen_status pimgen_classify_primes_of_pla(const char* bytes, size_t size,
                                                       const pimgen_options* options,
                                                       pimgen_minimum_cover** result);

/* Frees result. Does nothing if result is NULL. */
PIMGEN_API void pimgen_minimum_cover_free(pimgen_minimum_cover* result);

/* The number of cubes of result; 0 if result is NULL. */
PIMGEN_API size_t pimgen_minimum_cover_cube_count(const pimgen_minimum_cover* result);

/* The input part of cube index of result ('0', '1', '-', NUL-terminated),
   owned by result; NULL for a NULL result or an index out of range. */
PIMGEN_API const char* pimgen_minimum_cover_cube_inputs(const pimgen_minimum_cover* result,
                                                        size_t index);

/* The output part of cube index ('1' for each output it is listed under,
   '0' for the others), as pimgen_minimum_cover_cube_inputs. */
PIMGEN_API const char* pimgen_minimum_cover_cube_outputs(const pimgen_minimum_cover* result,
                                                         size_t index);

/* The role of cube index of a classification; PIMGEN_ROLE_NONE for a cover,
   a NULL result or an index out of range. */
PIMGEN_API pimgen_prime_role pimgen_minimum_cover_role(const pimgen_minimum_cover* result,
                                                       size_t index);

/* Of a minimum cover (PIMGEN_COVER_OPTIMAL and 0 for a classification or
   NULL): how far it is proven, its input literals (the 0s and 1s of its
   input parts) and output ones, the proven lower bound on its cubes, and the
   number of primes it was chosen from. */
PIMGEN_API pimgen_cover_proof pimgen_minimum_cover_proof(const pimgen_minimum_cover* result);
PIMGEN_API int64_t pimgen_minimum_cover_input_literals(const pimgen_minimum_cover* result);
PIMGEN_API int64_t pimgen_minimum_cover_output_ones(const pimgen_minimum_cover* result);
PIMGEN_API int64_t pimgen_minimum_cover_lower_bound(const pimgen_minimum_cover* result);
PIMGEN_API int64_t pimgen_minimum_cover_primes(const pimgen_minimum_cover* result);

#ifdef __cplusplus
}
#endif

#endif
