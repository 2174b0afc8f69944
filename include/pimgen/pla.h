#ifndef PIMGEN_PLA_H
#define PIMGEN_PLA_H

/* pimgen's C API for Berkeley PLA files: a cover of cubes read as the
   field's tools read it, its counts and cube texts, its multi-output prime
   implicants, and its text as a PLA (see pimgen-pla(1) for the reading
   rules and include/pimgen/pla.hpp for the C++ API it wraps).

   A cover is an opaque handle made by one of the read calls. Every call that
   can fail returns a pimgen_status; one handle is used by one thread at a
   time. */

#include "pimgen.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A cover: .i, .o, the names, the type, the phase and the cubes of a PLA. */
typedef struct pimgen_cover pimgen_cover;

/* How the cubes' output parts give each output's sets (.type); the values
   are those of pimgen::PlaType. */
typedef enum pimgen_pla_type {
    PIMGEN_PLA_F = 0,   /* ON given; OFF the rest */
    PIMGEN_PLA_FD = 1,  /* ON and don't-care given; OFF the rest (the default) */
    PIMGEN_PLA_FR = 2,  /* ON and OFF given; don't-care the rest */
    PIMGEN_PLA_FDR = 3, /* ON, don't-care and OFF given; don't-care the rest */
    PIMGEN_PLA_R = 4,   /* OFF given; ON the rest */
    PIMGEN_PLA_DR = 5   /* don't-care and OFF given; ON the rest */
} pimgen_pla_type;

/* The longest message text a read gives, its NUL included. */
enum { PIMGEN_PLA_MESSAGE_SIZE = 256 };

/* What a read said: its warnings counted, and where and why it failed. */
typedef struct pimgen_pla_diagnostics {
    int32_t warnings;                         /* lines skipped with a warning */
    int32_t error_line;                       /* from 1; 0 when no line is at fault */
    char error_text[PIMGEN_PLA_MESSAGE_SIZE]; /* NUL-terminated, cut to fit; empty on success */
} pimgen_pla_diagnostics;

/* Called once per multi-output prime, in the fixed order: its input part
   ('0', '1', '-') and its output part ('1' for each output it is listed
   under, '0' for the others), NUL-terminated, valid during the call only. */
typedef void (*pimgen_cube_callback)(void* user, const char* inputs, const char* outputs);

/* Reads the PLA file path (opened in binary mode and closed again) into a
   new cover that the caller frees with pimgen_cover_free; *cover is NULL
   after a failure. diagnostics may be NULL. PIMGEN_OPEN_FAILED,
   PIMGEN_READ_FAILED, PIMGEN_FORMAT_ERROR, PIMGEN_OUT_OF_MEMORY, or
   PIMGEN_BAD_ARGUMENT for a NULL path or cover. */
PIMGEN_API pimgen_status pimgen_cover_read_file(const char* path, pimgen_cover** cover,
                                                pimgen_pla_diagnostics* diagnostics);

/* The same from an open stream, from where it stands; never closes input. */
PIMGEN_API pimgen_status pimgen_cover_read_stream(FILE* input, pimgen_cover** cover,
                                                  pimgen_pla_diagnostics* diagnostics);

/* The same from size bytes in memory. */
PIMGEN_API pimgen_status pimgen_cover_read_text(const char* bytes, size_t size,
                                                pimgen_cover** cover,
                                                pimgen_pla_diagnostics* diagnostics);

/* Frees cover. Does nothing if cover is NULL. */
PIMGEN_API void pimgen_cover_free(pimgen_cover* cover);

/* The input count (.i) of cover; 0 if cover is NULL. */
PIMGEN_API int32_t pimgen_cover_inputs(const pimgen_cover* cover);

/* The output count (.o) of cover; 0 if cover is NULL. */
PIMGEN_API int32_t pimgen_cover_outputs(const pimgen_cover* cover);

/* The type of cover; PIMGEN_PLA_FD if cover is NULL. */
PIMGEN_API pimgen_pla_type pimgen_cover_type(const pimgen_cover* cover);

/* The number of cubes of cover; 0 if cover is NULL. */
PIMGEN_API size_t pimgen_cover_cube_count(const pimgen_cover* cover);

/* The input part of cube index of cover, NUL-terminated, or NULL when
   there is no such cube. The text belongs to cover and lives as long as it. */
PIMGEN_API const char* pimgen_cover_cube_inputs(const pimgen_cover* cover, size_t index);

/* The output part of cube index ('1', '0', '-', '~'), as above. */
PIMGEN_API const char* pimgen_cover_cube_outputs(const pimgen_cover* cover, size_t index);

/* The .ilb name of input index, or NULL when the file names no inputs or
   there is no such input. The text belongs to cover and lives as long as it. */
PIMGEN_API const char* pimgen_cover_input_name(const pimgen_cover* cover, int32_t index);

/* The .ob name of output index, as above. */
PIMGEN_API const char* pimgen_cover_output_name(const pimgen_cover* cover, int32_t index);

/* Calls visit(user, inputs, outputs) once per multi-output prime of cover,
   rows sorted by their text as bytes ('-' before '0' before '1'). options
   may be NULL; its cancel token and progress callback are used, its engine
   only checked. PIMGEN_LIMIT_REACHED, with no prime
   visited, when max_primes is not 0 and there are more primes than that;
   PIMGEN_CANCELLED, PIMGEN_OUT_OF_MEMORY, and PIMGEN_BAD_ARGUMENT for a
   NULL cover or visit, a negative max_primes, or options that the other
   calls refuse too (a size below the first version's, an unknown engine). */
PIMGEN_API pimgen_status pimgen_cover_for_each_prime(const pimgen_cover* cover,
                                                     const pimgen_options* options,
                                                     int64_t max_primes, pimgen_cube_callback visit,
                                                     void* user);

/* Writes cover as a PLA into buffer (capacity bytes, NUL included) and
   sets *size (if size is not NULL) to its length without the NUL. When the
   text does not fit, buffer holds as much as fits, NUL-terminated (nothing
   when capacity is 0), and the call returns PIMGEN_LIMIT_REACHED: call again
   with *size + 1 bytes. PIMGEN_BAD_ARGUMENT for a NULL cover, or a NULL
   buffer with a capacity other than 0. */
PIMGEN_API pimgen_status pimgen_cover_pla_text(const pimgen_cover* cover, char* buffer,
                                               size_t capacity, size_t* size);

/* Returns cover as a PLA in a new NUL-terminated string that the caller
   frees with pimgen_string_free, or NULL when cover is NULL or memory runs
   out. */
PIMGEN_API char* pimgen_cover_pla_string(const pimgen_cover* cover);

/* Frees a string of pimgen_cover_pla_string. Does nothing if text is NULL. */
PIMGEN_API void pimgen_string_free(char* text);

#ifdef __cplusplus
}
#endif

#endif
