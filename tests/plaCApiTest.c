/* The PLA calls of the C API from a C program: a cover read from bytes and
   its counts, names and cubes, its multi-output primes visited, a limit and
   a cancelled call, its PLA text into a buffer that is too small and then
   into a malloc'd string, the failures' statuses and messages, and
   everything freed (the sanitizer build's leak check runs at exit). */

#include "pimgen/pla.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Checks the C calls on one small PLA and turns the outcome into the exit status. A failed check
   is reported and counted in this shared counter and the run goes on, so one run can show several
   failures. Each test works on a cover of its own and frees it at the end, so the tests do not
   depend on their order. The counter's address also serves the failed reads as a pointer that does
   not start as null. */
static int failures = 0;

static void check(int holds, const char* text, int line)
{
    if (!holds) {
        fprintf(stderr, "plaCApiTest.c:%d: failed: %s\n", line, text);
        ++failures;
    }
}

/* A macro, so that a failure shows the condition's own text and the line of its use; comparing
   with 0 makes an int of a pointer or a count alike. */
#define CHECK(condition) check((condition) != 0, #condition, __LINE__)

static const char PLA[] = "title\n.i 3\n.o 2\n.ilb a b c\n.ob f g\n1-0 1-\n011 01\n.e\n";
/* The cover has the default type fd, so the - of its first cube leaves g don't-care there and the
   prime 1-0 takes both outputs: 11. */
static const char* const PRIMES[] = {"011 01", "1-0 11"};
/* The written text drops the title line, gains .p with the cube count, and has no .type line for
   type fd. */
static const char WRITTEN[] = ".i 3\n.o 2\n.ilb a b c\n.ob f g\n.p 2\n1-0 1-\n011 01\n.e\n";

enum { MOST_VISITS = 8, ROW_SIZE = 16 };

struct Visits {
    int count;
    char rows[MOST_VISITS][ROW_SIZE];
};

static void visitPrime(void* user, const char* inputs, const char* outputs)
{
    struct Visits* const visits = (struct Visits*)user;
    /* The 2 counts the space and the final null: "1-0 11" takes 3 + 2 + 2 = 7 of the 16 bytes. A
       row that does not fit is still counted below, so the count stays the true number of calls. */
    if (visits->count < MOST_VISITS && strlen(inputs) + strlen(outputs) + 2 <= ROW_SIZE) {
        sprintf(visits->rows[visits->count], "%s %s", inputs, outputs);
    }
    ++visits->count;
}

static void testRead(void)
{
    pimgen_cover* cover = NULL;
    pimgen_pla_diagnostics diagnostics;
    CHECK(pimgen_cover_read_text(PLA, sizeof PLA - 1, &cover, &diagnostics) == PIMGEN_OK);
    CHECK(diagnostics.warnings == 1 && diagnostics.error_text[0] == '\0');
    CHECK(pimgen_cover_inputs(cover) == 3 && pimgen_cover_outputs(cover) == 2);
    CHECK(pimgen_cover_type(cover) == PIMGEN_PLA_FD);
    CHECK(pimgen_cover_cube_count(cover) == 2);
    CHECK(strcmp(pimgen_cover_cube_inputs(cover, 1), "011") == 0);
    CHECK(strcmp(pimgen_cover_cube_outputs(cover, 0), "1-") == 0);
    CHECK(pimgen_cover_cube_inputs(cover, 2) == NULL);
    CHECK(strcmp(pimgen_cover_input_name(cover, 2), "c") == 0);
    CHECK(strcmp(pimgen_cover_output_name(cover, 1), "g") == 0);
    CHECK(pimgen_cover_output_name(cover, 2) == NULL && pimgen_cover_input_name(cover, -1) == NULL);
    pimgen_cover_free(cover);
}

static void testPrimes(void)
{
    pimgen_cover* cover = NULL;
    struct Visits visits = {0};
    pimgen_cancel_token* const token = pimgen_cancel_token_new();
    pimgen_options options;
    CHECK(pimgen_cover_read_text(PLA, sizeof PLA - 1, &cover, NULL) == PIMGEN_OK);
    CHECK(pimgen_cover_for_each_prime(cover, NULL, 0, visitPrime, &visits) == PIMGEN_OK);
    CHECK(visits.count == 2);
    /* sorted as bytes */
    CHECK(strcmp(visits.rows[0], PRIMES[0]) == 0);
    CHECK(strcmp(visits.rows[1], PRIMES[1]) == 0);

    visits.count = 0;
    /* The two primes pass a limit of 2 but not one of 1, and past the limit the visitor is not
       called even for the first prime. */
    CHECK(pimgen_cover_for_each_prime(cover, NULL, 1, visitPrime, &visits) == PIMGEN_LIMIT_REACHED);
    CHECK(visits.count == 0);
    CHECK(pimgen_cover_for_each_prime(cover, NULL, 2, visitPrime, &visits) == PIMGEN_OK);

    pimgen_options_init(&options);
    options.cancel = token;
    /* Set before the call, so the outcome does not depend on timing. */
    pimgen_cancel_token_set(token);
    visits.count = 0;
    CHECK(pimgen_cover_for_each_prime(cover, &options, 0, visitPrime, &visits) == PIMGEN_CANCELLED);
    CHECK(visits.count == 0);
    CHECK(pimgen_cover_for_each_prime(cover, NULL, -1, visitPrime, &visits) == PIMGEN_BAD_ARGUMENT);
    CHECK(pimgen_cover_for_each_prime(NULL, NULL, 0, visitPrime, &visits) == PIMGEN_BAD_ARGUMENT);
    pimgen_cancel_token_free(token);
    pimgen_cover_free(cover);
}

static void testText(void)
{
    pimgen_cover* cover = NULL;
    char small[8];
    size_t size = 0;
    char* text;
    CHECK(pimgen_cover_read_text(PLA, sizeof PLA - 1, &cover, NULL) == PIMGEN_OK);
    /* 8 bytes hold 7 characters and the null; size still gets the full length without the null, so
       a caller can allocate size + 1 and call again. */
    CHECK(pimgen_cover_pla_text(cover, small, sizeof small, &size) == PIMGEN_LIMIT_REACHED);
    CHECK(size == sizeof WRITTEN - 1);
    CHECK(strncmp(small, WRITTEN, sizeof small - 1) == 0 && small[sizeof small - 1] == '\0');
    /* A null buffer with size 0 asks for the length only; a null buffer said to hold 4 bytes is
       refused. */
    CHECK(pimgen_cover_pla_text(cover, NULL, 0, &size) == PIMGEN_LIMIT_REACHED);
    CHECK(pimgen_cover_pla_text(cover, NULL, 4, &size) == PIMGEN_BAD_ARGUMENT);
    text = pimgen_cover_pla_string(cover);
    CHECK(text != NULL && strcmp(text, WRITTEN) == 0);
    pimgen_string_free(text);
    pimgen_string_free(NULL);
    CHECK(pimgen_cover_pla_string(NULL) == NULL);
    pimgen_cover_free(cover);
}

static void testFailures(void)
{
    static const char BAD[] = ".i 2\n.o 1\n0x 1\n";
    pimgen_cover* cover = (pimgen_cover*)&failures; /* set to NULL by a failed read */
    pimgen_pla_diagnostics diagnostics;
    CHECK(pimgen_cover_read_text(BAD, sizeof BAD - 1, &cover, &diagnostics) == PIMGEN_FORMAT_ERROR);
    CHECK(cover == NULL && diagnostics.error_line == 3);
    CHECK(strcmp(diagnostics.error_text, "input 1 is 'x': inputs are 0, 1, - and 2") == 0);
    CHECK(pimgen_cover_read_file("no/such/file.pla", &cover, &diagnostics) == PIMGEN_OPEN_FAILED);
    CHECK(cover == NULL);
    CHECK(pimgen_cover_read_file(NULL, &cover, NULL) == PIMGEN_BAD_ARGUMENT);
    CHECK(pimgen_cover_read_text(BAD, sizeof BAD - 1, NULL, NULL) == PIMGEN_BAD_ARGUMENT);
    CHECK(pimgen_cover_read_stream(NULL, &cover, NULL) == PIMGEN_BAD_ARGUMENT && cover == NULL);
    CHECK(pimgen_cover_inputs(NULL) == 0 && pimgen_cover_cube_count(NULL) == 0);
    CHECK(pimgen_cover_cube_outputs(NULL, 0) == NULL);
    pimgen_cover_free(NULL);
}

int main(void)
{
    testRead();
    testPrimes();
    testText();
    testFailures();
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    return 0;
}
