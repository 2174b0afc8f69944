#ifndef PIMGEN_COVER_H
#define PIMGEN_COVER_H

/* Minimum covers in C: the fewest prime implicants that cover a function,
   for a pimgen_function of one output or a Berkeley PLA of several, and the
   role of every prime. Every ON (point, output) pair is covered;
   don't-cares need no cover; a prime listed under several outputs counts
   once. Each cover is checked against the function before it is returned.

   A result is an opaque handle: a list of cubes as text, with its cost and
   how far it is proven, or with the role of each. */

#include "pimgen.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How far a cover is proven. */
typedef enum pimgen_cover_status {
    PIMGEN_COVER_OPTIMAL = 0, /* no cover has fewer cubes */
    PIMGEN_COVER_BOUNDED = 1  /* the budget ran out: the best cover found, its bound proven */
} pimgen_cover_status;

/* What a prime is for every cover of its function. */
typedef enum pimgen_prime_role {
    PIMGEN_ROLE_ESSENTIAL = 0,           /* the only prime of some ON pair */
    PIMGEN_ROLE_TOTALLY_REDUNDANT = 1,   /* its pairs are all covered by essential primes */
    PIMGEN_ROLE_PARTIALLY_REDUNDANT = 2, /* neither */
    PIMGEN_ROLE_NONE = 3                 /* a cube of a cover, not of a classification */
} pimgen_prime_role;

/* How a cover search runs; pimgen_cover_options_init gives the defaults (no
   budget, no cancellation, no progress, no limit on the primes). */
typedef struct pimgen_cover_options {
    double budget_seconds;             /* 0 for none */
    const pimgen_cancel_token* cancel; /* not owned; may be NULL */
    pimgen_progress_callback progress; /* may be NULL */
    void* progress_user;               /* handed to progress */
    int64_t max_primes;                /* 0 for no limit; more gives PIMGEN_LIMIT_REACHED */
} pimgen_cover_options;

/* Fills options with the defaults. Does nothing if options is NULL. */
void pimgen_cover_options_init(pimgen_cover_options* options);

/* A list of cubes: a cover or the classified primes. */
typedef struct pimgen_cover pimgen_cover;

/* Sets *cover to a new minimum cover of function that the caller frees with
   pimgen_cover_free, or to NULL on a failure; options may be NULL for the
   defaults. PIMGEN_CANCELLED, PIMGEN_LIMIT_REACHED, PIMGEN_OUT_OF_MEMORY,
   PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE, PIMGEN_INTERNAL_ERROR when the cover
   failed its check, PIMGEN_BAD_ARGUMENT for a NULL function or cover. */
pimgen_status pimgen_minimum_cover(const pimgen_function* function,
                                   const pimgen_cover_options* options, pimgen_cover** cover);

/* The same for the Berkeley PLA in size bytes in memory (any type and
   .phase); also PIMGEN_FORMAT_ERROR for bytes that are not a PLA or a point
   both ON and OFF. */
pimgen_status pimgen_minimum_cover_of_pla(const char* bytes, size_t size,
                                          const pimgen_cover_options* options,
                                          pimgen_cover** cover);

/* Sets *primes to a new list of every multi-output prime of function with
   its role, that the caller frees with pimgen_cover_free, or to NULL on a
   failure, as pimgen_minimum_cover fails. */
pimgen_status pimgen_classify_primes(const pimgen_function* function,
                                     const pimgen_cover_options* options, pimgen_cover** primes);

/* The same for the Berkeley PLA in size bytes in memory. */
pimgen_status pimgen_classify_primes_of_pla(const char* bytes, size_t size,
                                            const pimgen_cover_options* options,
                                            pimgen_cover** primes);

/* Frees cover. Does nothing if cover is NULL. */
void pimgen_cover_free(pimgen_cover* cover);

/* The number of cubes of cover; 0 if cover is NULL. */
int64_t pimgen_cover_cubes(const pimgen_cover* cover);

/* The input part of cube index of cover ('0', '1', '-', NUL-terminated),
   owned by cover; NULL for a NULL cover or an index out of range. */
const char* pimgen_cover_cube_inputs(const pimgen_cover* cover, int64_t index);

/* The output part of cube index ('1' for each output it is listed under,
   '0' for the others), as pimgen_cover_cube_inputs. */
const char* pimgen_cover_cube_outputs(const pimgen_cover* cover, int64_t index);

/* The role of cube index of a classification; PIMGEN_ROLE_NONE for a cover,
   a NULL cover or an index out of range. */
pimgen_prime_role pimgen_cover_cube_role(const pimgen_cover* cover, int64_t index);

/* Of a minimum cover (0 for a classification or NULL): how far it is
   proven, its input literals and output ones, the proven lower bound on the
   cubes, and the number of primes it was chosen from. */
pimgen_cover_status pimgen_cover_status_of(const pimgen_cover* cover);
int64_t pimgen_cover_input_literals(const pimgen_cover* cover);
int64_t pimgen_cover_output_ones(const pimgen_cover* cover);
int64_t pimgen_cover_lower_bound(const pimgen_cover* cover);
int64_t pimgen_cover_primes(const pimgen_cover* cover);

#ifdef __cplusplus
}
#endif

#endif
