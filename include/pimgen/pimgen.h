#ifndef PIMGEN_PIMGEN_H
#define PIMGEN_PIMGEN_H

/* pimgen's C API: every prime implicant of a single-output Boolean function,
   in the order the tabular method leaves them, and the exact report of the
   pimgen command, for programs and languages that bind to C.

   A function is an opaque handle made by pimgen_function_new. Every call
   that can fail returns a pimgen_status; the library keeps no global state,
   never prints and never ends the process. Different handles may be used in
   different threads at once; one handle is used by one thread at a time. */

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The outcome of a call; pimgen_status_text describes each. */
typedef enum pimgen_status {
    PIMGEN_OK = 0,
    PIMGEN_OPEN_FAILED = 1,
    PIMGEN_READ_FAILED = 2,
    PIMGEN_FORMAT_ERROR = 3,
    PIMGEN_UNKNOWN_OPTION = 4,
    PIMGEN_OUT_OF_MEMORY = 5,
    PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE = 6,
    PIMGEN_CANCELLED = 7,
    PIMGEN_WRITE_FAILED = 8,
    PIMGEN_BAD_ARGUMENT = 9
} pimgen_status;

/* Which engine finds the primes; all give the same primes in the same order. */
typedef enum pimgen_engine {
    PIMGEN_ENGINE_AUTOMATIC = 0,
    PIMGEN_ENGINE_DENSE = 1,
    PIMGEN_ENGINE_RECURSIVE = 2
} pimgen_engine;

/* A function: a variable count and its minterm and don't-care numbers. */
typedef struct pimgen_function pimgen_function;

/* Called once per prime, in the report's order: ones and dashes over the low
   min(n, 32) variables, bit b standing for text position n - 1 - b. */
typedef void (*pimgen_prime_callback)(void* user, uint32_t ones, uint32_t dashes);

/* Called with the fraction done, from 0 to 1, at most a few times a second. */
typedef void (*pimgen_progress_callback)(void* user, double fraction);

/* Returns the text of status, a static string that is never freed. */
const char* pimgen_status_text(pimgen_status status);

/* Returns the library's version as "major.minor", a static string. */
const char* pimgen_version(void);

/* Returns a new function of no terms that the caller frees with
   pimgen_function_free, or NULL when memory runs out or variables is outside
   0 to 2^30 - 1. */
pimgen_function* pimgen_function_new(int32_t variables);

/* Frees function. Does nothing if function is NULL. */
void pimgen_function_free(pimgen_function* function);

/* Returns the variable count of function. */
int32_t pimgen_function_variables(const pimgen_function* function);

/* Appends count minterm numbers (count don't-care numbers) to function, in
   order. A number keeps its low min(n, 32) bits. */
pimgen_status pimgen_function_add_minterms(pimgen_function* function, const int32_t* numbers,
                                           size_t count);
pimgen_status pimgen_function_add_dont_cares(pimgen_function* function, const int32_t* numbers,
                                             size_t count);

/* Reads a description file (the pimgen command's input format) into a new
   function that the caller frees with pimgen_function_free; *function is set
   to NULL on a failure. */
pimgen_status pimgen_read_file(const char* path, pimgen_function** function);

/* The same from bytes in memory, read as text mode reads a file. */
pimgen_status pimgen_read_text(const char* bytes, size_t size, pimgen_function** function);

/* A flag that one thread (or a signal handler) sets and a running call
   polls: once it is set, the call ends with PIMGEN_CANCELLED within a few
   milliseconds. */
typedef struct pimgen_cancel_token pimgen_cancel_token;

/* Returns a new, unset token that the caller frees with
   pimgen_cancel_token_free, or NULL when memory runs out. */
pimgen_cancel_token* pimgen_cancel_token_new(void);

/* Frees token. Does nothing if token is NULL. */
void pimgen_cancel_token_free(pimgen_cancel_token* token);

/* Sets token; safe from any thread and from a signal handler. */
void pimgen_cancel_token_set(pimgen_cancel_token* token);

/* Clears token, for the next call. */
void pimgen_cancel_token_reset(pimgen_cancel_token* token);

/* How a call runs; pimgen_options_init gives the defaults (the automatic
   engine, no cancellation, no progress). */
typedef struct pimgen_options {
    pimgen_engine engine;
    const pimgen_cancel_token* cancel; /* not owned; may be NULL */
    pimgen_progress_callback progress; /* may be NULL */
    void* progress_user;               /* handed to progress */
} pimgen_options;

/* Fills options with the defaults. */
void pimgen_options_init(pimgen_options* options);

/* Calls visit(user, ones, dashes) once per prime of function, in the report's
   order. options may be NULL for the defaults. */
pimgen_status pimgen_for_each_prime(const pimgen_function* function, const pimgen_options* options,
                                    pimgen_prime_callback visit, void* user);

/* Writes the report of function to output, byte for byte what the pimgen
   command prints; see the C++ writeReport for failed writes. */
pimgen_status pimgen_write_report(const pimgen_function* function, const pimgen_options* options,
                                  FILE* output);

/* Writes the text of a prime over variables positions ('0', '1', '-'), then
   a NUL, into text, which has room for variables + 1 characters. */
void pimgen_prime_text(int32_t variables, uint32_t ones, uint32_t dashes, char* text);

#ifdef __cplusplus
}
#endif

#endif
