#ifndef PIMGEN_PIMGEN_H
#define PIMGEN_PIMGEN_H

/* pimgen's C API: every prime implicant of a single-output Boolean function,
   in the order the tabular method leaves them, and the exact report of the
   pimgen command, for programs and languages that bind to C.

   A function is an opaque handle made by pimgen_function_new. Every call
   that can fail returns a pimgen_status; the library keeps no global state,
   never prints and never ends the process. Different handles may be used in
   different threads at once; one handle is used by one thread at a time. */

#include "pimgen/version.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The outcome of a call; pimgen_status_text describes each. */
typedef enum pimgen_status {
    PIMGEN_OK = 0,                          /* the call did what it says */
    PIMGEN_OPEN_FAILED = 1,                 /* a description file could not be opened */
    PIMGEN_READ_FAILED = 2,                 /* reading stopped before the end, or a read error */
    PIMGEN_FORMAT_ERROR = 3,                /* not blank and not a directive, or a bad count line */
    PIMGEN_UNKNOWN_OPTION = 4,              /* a directive letter other than i, m, d and p */
    PIMGEN_OUT_OF_MEMORY = 5,               /* memory ran out; nothing is left allocated */
    PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE = 6, /* a variable count below 0 or above 2^30 - 1 */
    PIMGEN_CANCELLED = 7,                   /* the options' cancel token was set during the call */
    PIMGEN_WRITE_FAILED = 8,                /* a write failed; what was written is a prefix */
    PIMGEN_BAD_ARGUMENT = 9,                /* a NULL handle or pointer, or an unknown engine */
    PIMGEN_LIMIT_REACHED = 10,              /* more primes than the limit allows */
    PIMGEN_INTERNAL_ERROR = 11              /* a result failed the library's own check */
} pimgen_status;

/* Which engine finds the primes; all give the same primes in the same order.
   pimgen_engine_name gives their names. */
typedef enum pimgen_engine {
    PIMGEN_ENGINE_AUTOMATIC = 0, /* picked per function and per sub-function */
    PIMGEN_ENGINE_DENSE = 1,     /* the bitmap walk alone (up to 24 variables; automatic above) */
    PIMGEN_ENGINE_RECURSIVE = 2  /* the Shannon expansion alone */
} pimgen_engine;

/* A function: a variable count and its minterm and don't-care numbers. */
typedef struct pimgen_function pimgen_function;

/* Called once per prime, in the report's order: ones and dashes over the low
   min(n, 32) variables, bit b standing for text position n - 1 - b. */
typedef void (*pimgen_prime_callback)(void* user, uint32_t ones, uint32_t dashes);

/* Called with the fraction done, from 0 to 1, at most a few times a second. */
typedef void (*pimgen_progress_callback)(void* user, double fraction);

/* Returns the text of status, a static string that is never freed;
   "unknown status" for a number that is no pimgen_status. (The parameter is
   a plain integer so that any number may be passed without undefined
   behaviour; a pimgen_status converts to it.) */
PIMGEN_API const char* pimgen_status_text(int32_t status);

/* Returns what the pimgen command prints for a status that ends its run
   before the report ("Format Error!!\nRead PLA file failed!!\n" for
   PIMGEN_FORMAT_ERROR, say), a static string that is never freed; the empty
   string for PIMGEN_OK, for the statuses the command never meets and for a
   number that is no pimgen_status. */
PIMGEN_API const char* pimgen_command_message(int32_t status);

/* Returns the library's version as CMakeLists.txt writes it ("1.1.0"), a
   static string; PIMGEN_VERSION_MAJOR, _MINOR and _PATCH give the version of
   the header. */
PIMGEN_API const char* pimgen_version(void);

/* Returns a new function that the caller frees with pimgen_function_free, or
   NULL when memory runs out. The function has variables variables and no
   terms; NULL also when variables is outside 0 to 2^30 - 1 (pimgen_function_make
   tells the two apart). */
PIMGEN_API pimgen_function* pimgen_function_new(int32_t variables);

/* Sets *function to a new function with variables variables and no terms,
   that the caller frees with pimgen_function_free, and returns PIMGEN_OK; on
   a failure sets *function to NULL and returns
   PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE (variables outside 0 to 2^30 - 1),
   PIMGEN_OUT_OF_MEMORY, or PIMGEN_BAD_ARGUMENT for a NULL function. */
PIMGEN_API pimgen_status pimgen_function_make(int32_t variables, pimgen_function** function);

/* Frees function. Does nothing if function is NULL. */
PIMGEN_API void pimgen_function_free(pimgen_function* function);

/* Returns the variable count of function; 0 if function is NULL. */
PIMGEN_API int32_t pimgen_function_variables(const pimgen_function* function);

/* Appends count minterm numbers to function, in order; a number keeps its low
   min(n, 32) bits. PIMGEN_OUT_OF_MEMORY leaves function as it was;
   PIMGEN_BAD_ARGUMENT for a NULL function, or NULL numbers with a count.
   Numbers are int32_t as the report prints them (its low min(n, 32) bits
   read as signed): a number of 2^31 or more is the int32_t with the same
   32 bits, (int32_t)0x80000000u say. */
PIMGEN_API pimgen_status pimgen_function_add_minterms(pimgen_function* function,
                                                      const int32_t* numbers, size_t count);

/* The same for don't-care numbers. */
PIMGEN_API pimgen_status pimgen_function_add_dont_cares(pimgen_function* function,
                                                        const int32_t* numbers, size_t count);

/* The minterm numbers of function, in input order, as they were added or
   read: pimgen_function_minterm_count of them. The pointer stays valid until
   function changes or is freed; NULL when there are none or function is
   NULL. */
PIMGEN_API const int32_t* pimgen_function_minterms(const pimgen_function* function);
PIMGEN_API size_t pimgen_function_minterm_count(const pimgen_function* function);

/* The same for the don't-care numbers. */
PIMGEN_API const int32_t* pimgen_function_dont_cares(const pimgen_function* function);
PIMGEN_API size_t pimgen_function_dont_care_count(const pimgen_function* function);

/* Reads a description file (the pimgen command's input format), opened in
   text read mode and closed again. Sets *function to a new function that the
   caller frees with pimgen_function_free, or to NULL on a failure: the read's
   status (PIMGEN_OPEN_FAILED, PIMGEN_READ_FAILED, PIMGEN_FORMAT_ERROR,
   PIMGEN_UNKNOWN_OPTION), PIMGEN_OUT_OF_MEMORY, or PIMGEN_BAD_ARGUMENT for a
   NULL path or function. */
PIMGEN_API pimgen_status pimgen_read_file(const char* path, pimgen_function** function);

/* The same from size bytes in memory, read as text mode reads a file: CR LF
   is a line end and control-Z ends the input. bytes may be NULL when size
   is 0. */
PIMGEN_API pimgen_status pimgen_read_text(const char* bytes, size_t size,
                                          pimgen_function** function);

/* The same from an open stream, read from where it stands up to the end of
   the description; never closes input. PIMGEN_BAD_ARGUMENT for a NULL
   input. */
PIMGEN_API pimgen_status pimgen_read_stream(FILE* input, pimgen_function** function);

/* A flag that one thread (or a signal handler) sets and a running call
   polls: once it is set, the call ends with PIMGEN_CANCELLED within a few
   milliseconds. */
typedef struct pimgen_cancel_token pimgen_cancel_token;

/* Returns a new token that the caller frees with pimgen_cancel_token_free, or
   NULL when memory runs out. The token starts unset. */
PIMGEN_API pimgen_cancel_token* pimgen_cancel_token_new(void);

/* Frees token. Does nothing if token is NULL. */
PIMGEN_API void pimgen_cancel_token_free(pimgen_cancel_token* token);

/* Sets token; safe from any thread and from a signal handler. Does nothing
   if token is NULL. */
PIMGEN_API void pimgen_cancel_token_set(pimgen_cancel_token* token);

/* Clears token, for the next call. Does nothing if token is NULL. */
PIMGEN_API void pimgen_cancel_token_reset(pimgen_cancel_token* token);

/* How a call runs; pimgen_options_init gives the defaults (the automatic
   engine, no cancellation, no progress). The first field is the size of the
   struct as the caller's header has it: later versions of the library add
   fields at the end only, read only the fields that size covers, and give
   the defaults for the others. */
typedef struct pimgen_options {
    size_t size;                       /* sizeof(pimgen_options), set by pimgen_options_init */
    int32_t engine;                    /* a pimgen_engine; another value is PIMGEN_BAD_ARGUMENT */
    const pimgen_cancel_token* cancel; /* not owned; may be NULL */
    pimgen_progress_callback progress; /* may be NULL */
    void* progress_user;               /* handed to progress */
} pimgen_options;

/* Fills the size bytes of options with the defaults and sets options->size
   to size. Does nothing if options is NULL or size cannot hold the size
   field. Call it through pimgen_options_init, which passes the size of the
   caller's header. */
PIMGEN_API void pimgen_options_init_sized(pimgen_options* options, size_t size);

/* Fills *options with the defaults, for the struct of the caller's header. */
#define pimgen_options_init(options) pimgen_options_init_sized((options), sizeof(pimgen_options))

/* Returns the name of engine ("automatic", "dense", "recursive"), a static
   string, or NULL for a value outside pimgen_engine. */
PIMGEN_API const char* pimgen_engine_name(int32_t engine);

/* Sets *engine to the engine called name and returns PIMGEN_OK;
   PIMGEN_BAD_ARGUMENT, leaving *engine as it was, for a NULL argument or a
   name of no engine. */
PIMGEN_API pimgen_status pimgen_engine_named(const char* name, pimgen_engine* engine);

/* Calls visit(user, ones, dashes) once per prime of function, in the report's
   order, as the order makes them final (no list of every prime is kept);
   options may be NULL for the defaults. visit may stop the walk by setting
   the options' cancel token: it is then not called again, and the call
   returns PIMGEN_CANCELLED. A failure before the first prime calls visit
   never: PIMGEN_CANCELLED, PIMGEN_OUT_OF_MEMORY, or PIMGEN_BAD_ARGUMENT for a
   NULL function or visit or an unknown engine; PIMGEN_CANCELLED and
   PIMGEN_OUT_OF_MEMORY may also come after some visits, which are then the
   first primes of the order. */
PIMGEN_API pimgen_status pimgen_for_each_prime(const pimgen_function* function,
                                               const pimgen_options* options,
                                               pimgen_prime_callback visit, void* user);

/* Writes the report of function to output, byte for byte what the pimgen
   command prints; options may be NULL for the defaults. After a failed write
   nothing more is written and the call returns PIMGEN_WRITE_FAILED: what
   arrived is a prefix of the report (exact when output is unbuffered). The
   other failures, as for pimgen_for_each_prime, write nothing. Never closes
   output. */
PIMGEN_API pimgen_status pimgen_write_report(const pimgen_function* function,
                                             const pimgen_options* options, FILE* output);

/* Sets *text to the report of function, byte for byte what
   pimgen_write_report writes, followed by a NUL, and *size to its length
   without the NUL; the caller frees *text with pimgen_text_free. On a
   failure *text is NULL and *size 0: PIMGEN_CANCELLED, PIMGEN_OUT_OF_MEMORY,
   or PIMGEN_BAD_ARGUMENT for a NULL function, text or size or an unknown
   engine. */
PIMGEN_API pimgen_status pimgen_report_text(const pimgen_function* function,
                                            const pimgen_options* options, char** text,
                                            size_t* size);

/* Frees a text of pimgen_report_text. Does nothing if text is NULL. */
PIMGEN_API void pimgen_text_free(char* text);

/* Writes the text of a prime over variables positions ('0', '1', '-'), then
   a NUL, into text, which has room for variables + 1 characters. Does
   nothing if text is NULL. */
PIMGEN_API void pimgen_prime_text(int32_t variables, uint32_t ones, uint32_t dashes, char* text);

#ifdef __cplusplus
}
#endif

#endif
