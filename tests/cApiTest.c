/* The C API from a C program: a function made term by term, its primes
   visited, its report written to a file, a description read from bytes, a
   cancelled call, the failures' statuses, and everything freed (the
   sanitizer build's leak check runs at exit).

   With the argument "out-of-memory" the program instead builds a function
   of all 2^24 points, more than a limit of the address space leaves room
   for (see tests/CMakeLists.txt), and succeeds only if the library says
   that memory ran out and then still works on a small function. */

#include "pimgen/pimgen.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The version macros are numbers: an empty one fails to compile here. */
#if PIMGEN_VERSION_MAJOR < 1 || PIMGEN_VERSION_MINOR < 0 || PIMGEN_VERSION_PATCH < 0
#error "the version macros do not hold the project's version"
#endif

/* Each test builds its own objects through the C API, passes what it expects through CHECK and
   frees what it made. A condition that does not hold is printed and counted in this variable, and
   the test goes on; the exit status is worked out from the count at the end. Most tests share the
   worked example: the two arrays and DESCRIPTION are two ways to the same function, so both must
   lead to REPORT. Visited primes come back through visitPrime into a struct Visits, which the
   caller clears before the call. */
static int failures = 0;

/* Returns after a failure, so a step that cannot go on without the condition needs a test of its
   own, as the stream has in givesBackWhatItHolds. */
static void check(int holds, const char* text, int line)
{
    if (!holds) {
        fprintf(stderr, "cApiTest.c:%d: failed: %s\n", line, text);
        ++failures;
    }
}

/* A macro, because only there does #condition give the source text and __LINE__ the caller's line.
   The condition is evaluated once, so calls with side effects may stand in it, and the comparison
   with 0 lets pointers pass as an int. */
#define CHECK(condition) check((condition) != 0, #condition, __LINE__)

/* The worked example of the README, and its report. */
static const int32_t MINTERMS[] = {4, 8, 10, 11, 12, 15};
static const int32_t DONT_CARES[] = {9, 14};
/* The same points as the arrays above; a change to one needs the same change to the other and to
   REPORT. */
static const char DESCRIPTION[] = ".i 4\n.m\n4 8 10 11 12 15\n.d\n9 14\n";
/* Compared byte for byte, so the leading newline and the blank after the last number of a list
   count. It has 65 bytes. */
static const char REPORT[] = "\n.i 4\n.m\n4 8 10 11 12 15 \n.d\n9 14 \n.p 4\n"
                             "1-1-\n1--0\n10--\n-100\n.end\n";
/* In the order of the visits, which is checked too. 1-1- covers 10, 11, 14 and 15; 1--0 covers 8,
   10, 12 and 14; 10-- covers 8 to 11; -100 covers 4 and 12. The don't cares 9 and 14 widen primes
   but need no cover themselves. */
static const char* const PRIMES[] = {"1-1-", "1--0", "10--", "-100"};

/* Enumeration constants, since C does not take a const int as the size of an array in a struct.
   The room beyond four keeps surplus visits for the count to reveal. */
enum { PRIME_COUNT = 4, MOST_VISITS = 16 };

struct Visits {
    /* Set before the first visit: visitPrime hands it to pimgen_prime_text with the masks. */
    int32_t variables;
    /* Counts visits past the end of texts too, so it may exceed MOST_VISITS; a loop over texts
       needs a bound of its own. */
    int32_t count;
    char texts[MOST_VISITS][8];
};

static void visitPrime(void* user, uint32_t ones, uint32_t dashes)
{
    struct Visits* const visits = (struct Visits*)user;
    if (visits->count < MOST_VISITS) {
        pimgen_prime_text(visits->variables, ones, dashes, visits->texts[visits->count]);
    }
    /* Outside the condition, so that a visit too many is still noticed although its text is
       dropped. */
    ++visits->count;
}

/* The bytes that the report of function fills a temporary file with, in
   text of room bytes; its length, or -1 when the write fails. */
static long reportBytes(const pimgen_function* function, const pimgen_options* options, char* text,
                        size_t room)
{
    FILE* const file = tmpfile();
    size_t length = 0;
    if (file == NULL) {
        return -1;
    }
    if (pimgen_write_report(function, options, file) != PIMGEN_OK) {
        fclose(file);
        return -1;
    }
    /* C requires a flush or a repositioning between writing and reading the same stream, and the
       reading has to start at the first byte. */
    rewind(file);
    /* One byte stays free for the terminator, so room must be at least 1. A longer report is cut
       to room - 1 bytes, and its length then gives it away. */
    length = fread(text, 1, room - 1, file);
    text[length] = '\0';
    fclose(file);
    return (long)length;
}

/* The caller owns the function and frees it. */
static pimgen_function* workedExample(void)
{
    pimgen_function* const function = pimgen_function_new(4);
    CHECK(function != NULL);
    /* The counts 6 and 2 are the lengths of the arrays and change with them. */
    CHECK(pimgen_function_add_minterms(function, MINTERMS, 6) == PIMGEN_OK);
    CHECK(pimgen_function_add_dont_cares(function, DONT_CARES, 2) == PIMGEN_OK);
    return function;
}

static void visitsThePrimesAndWritesTheReport(void)
{
    pimgen_function* const function = workedExample();
    struct Visits visits;
    char report[256];
    int32_t index = 0;
    memset(&visits, 0, sizeof visits);
    visits.variables = pimgen_function_variables(function);
    CHECK(visits.variables == 4);
    CHECK(pimgen_for_each_prime(function, NULL, visitPrime, &visits) == PIMGEN_OK);
    CHECK(visits.count == PRIME_COUNT);
    /* Bounded by the visits made as well, so that after too few of them no unfilled text is
       compared. */
    for (index = 0; index < PRIME_COUNT && index < visits.count; ++index) {
        CHECK(strcmp(PRIMES[index], visits.texts[index]) == 0);
    }
    /* The length is checked besides the text because strcmp stops at the first zero byte and would
       miss anything after it. */
    CHECK(reportBytes(function, NULL, report, sizeof report) == (long)strlen(REPORT));
    CHECK(strcmp(REPORT, report) == 0);
    pimgen_function_free(function);
}

static void readsADescriptionFromBytes(void)
{
    pimgen_function* function = NULL;
    char report[256];
    pimgen_options options;
    CHECK(pimgen_read_text(DESCRIPTION, strlen(DESCRIPTION), &function) == PIMGEN_OK);
    CHECK(function != NULL);
    pimgen_options_init(&options);
    /* Another engine than the default choice must give the same bytes. */
    options.engine = PIMGEN_ENGINE_RECURSIVE;
    CHECK(reportBytes(function, &options, report, sizeof report) == (long)strlen(REPORT));
    CHECK(strcmp(REPORT, report) == 0);
    pimgen_function_free(function);

    /* A failed read sets the pointer, here a stale one, to NULL. */
    CHECK(pimgen_read_text(".i 3\n5\n", 7, &function) == PIMGEN_FORMAT_ERROR);
    CHECK(function == NULL);
    CHECK(pimgen_read_text(".i 3\n.q\n", 8, &function) == PIMGEN_UNKNOWN_OPTION);
    CHECK(pimgen_read_file("/no/such/folder/f.pla", &function) == PIMGEN_OPEN_FAILED);
    CHECK(function == NULL);
}

static void cancelsWithAToken(void)
{
    pimgen_function* const function = workedExample();
    pimgen_cancel_token* const token = pimgen_cancel_token_new();
    pimgen_options options;
    struct Visits visits;
    memset(&visits, 0, sizeof visits);
    visits.variables = 4;
    CHECK(token != NULL);
    pimgen_options_init(&options);
    options.cancel = token;
    /* Set before the call rather than during it, so the outcome does not depend on timing. */
    pimgen_cancel_token_set(token);
    CHECK(pimgen_for_each_prime(function, &options, visitPrime, &visits) == PIMGEN_CANCELLED);
    CHECK(visits.count == 0);
    pimgen_cancel_token_reset(token);
    /* The visits are not cleared in between: a count of exactly four also shows that the cancelled
       call added none. */
    CHECK(pimgen_for_each_prime(function, &options, visitPrime, &visits) == PIMGEN_OK);
    CHECK(visits.count == PRIME_COUNT);
    /* The options still point to the token, so it is freed only after the last call that uses
       them. */
    pimgen_cancel_token_free(token);
    pimgen_function_free(function);
}

static void saysWhatItCannotTake(void)
{
    pimgen_function* const function = workedExample();
    pimgen_options options;
    struct Visits visits;
    memset(&visits, 0, sizeof visits);
    CHECK(pimgen_function_new(-1) == NULL);
    /* 2^30 fits an int32_t, so this is a refusal of the number of variables and not an overflow. */
    CHECK(pimgen_function_new(INT32_C(1) << 30) == NULL);
    CHECK(pimgen_for_each_prime(NULL, NULL, visitPrime, &visits) == PIMGEN_BAD_ARGUMENT);
    CHECK(pimgen_for_each_prime(function, NULL, NULL, NULL) == PIMGEN_BAD_ARGUMENT);
    CHECK(pimgen_write_report(function, NULL, NULL) == PIMGEN_BAD_ARGUMENT);
    CHECK(pimgen_function_add_minterms(function, NULL, 1) == PIMGEN_BAD_ARGUMENT);
    /* NULL is refused only when the count says there is something to read. */
    CHECK(pimgen_function_add_minterms(function, NULL, 0) == PIMGEN_OK);
    pimgen_options_init(&options);
    /* Engines outside the enumeration, checked as numbers before use. */
    options.engine = 3;
    CHECK(pimgen_for_each_prime(function, &options, visitPrime, &visits) == PIMGEN_BAD_ARGUMENT);
    options.engine = -1;
    CHECK(pimgen_write_report(function, &options, stdout) == PIMGEN_BAD_ARGUMENT);
    options.engine = 0x7FFFFFFF;
    CHECK(pimgen_for_each_prime(function, &options, visitPrime, &visits) == PIMGEN_BAD_ARGUMENT);
    /* One count covers the refused calls above: none may reach the visitor. */
    CHECK(visits.count == 0);
    /* Options without their size: not a struct of this header. */
    pimgen_options_init(&options);
    options.size = 0;
    CHECK(pimgen_for_each_prime(function, &options, visitPrime, &visits) == PIMGEN_BAD_ARGUMENT);
    CHECK(strcmp(pimgen_status_text(PIMGEN_OK), "success") == 0);
    CHECK(strcmp(pimgen_status_text(PIMGEN_OUT_OF_MEMORY), "out of memory") == 0);
    CHECK(strcmp(pimgen_status_text(99), "unknown status") == 0);
    CHECK(strcmp(pimgen_command_message(-1), "") == 0);
    {
        char header[32];
        snprintf(header, sizeof header, "%d.%d", PIMGEN_VERSION_MAJOR, PIMGEN_VERSION_MINOR);
        CHECK(strncmp(pimgen_version(), header, strlen(header)) == 0);
        CHECK(strncmp(PIMGEN_VERSION_STRING, pimgen_version(), strlen(pimgen_version())) == 0);
    }
    pimgen_function_free(function);
    /* These two have no CHECK; they fail only by crashing. */
    pimgen_function_free(NULL);
    pimgen_cancel_token_free(NULL);
}

static void givesBackWhatItHolds(void)
{
    pimgen_function* function = workedExample();
    pimgen_function* read = NULL;
    char* text = NULL;
    size_t size = 1;
    pimgen_engine engine = PIMGEN_ENGINE_AUTOMATIC;
    FILE* stream = tmpfile();

    CHECK(pimgen_function_minterm_count(function) == 6);
    /* The pointer is tested first, since memcmp must not be given NULL. */
    CHECK(pimgen_function_minterms(function) != NULL &&
          memcmp(pimgen_function_minterms(function), MINTERMS, sizeof MINTERMS) == 0);
    CHECK(pimgen_function_dont_care_count(function) == 2);
    CHECK(pimgen_function_dont_cares(function) != NULL &&
          memcmp(pimgen_function_dont_cares(function), DONT_CARES, sizeof DONT_CARES) == 0);
    CHECK(pimgen_function_minterms(NULL) == NULL && pimgen_function_minterm_count(NULL) == 0);

    CHECK(pimgen_report_text(function, NULL, &text, &size) == PIMGEN_OK);
    CHECK(text != NULL && size == strlen(REPORT) && strcmp(text, REPORT) == 0);
    pimgen_text_free(text);
    /* Here text still holds the freed address and size is 65, so the next check shows that a
       refused call resets both. */
    CHECK(pimgen_report_text(NULL, NULL, &text, &size) == PIMGEN_BAD_ARGUMENT);
    CHECK(text == NULL && size == 0);
    pimgen_text_free(NULL);

    CHECK(stream != NULL);
    if (stream != NULL) {
        fputs(DESCRIPTION, stream);
        rewind(stream);
        CHECK(pimgen_read_stream(stream, &read) == PIMGEN_OK);
        CHECK(pimgen_function_minterm_count(read) == 6);
        pimgen_function_free(read);
        fclose(stream);
    }
    CHECK(pimgen_read_stream(NULL, &read) == PIMGEN_BAD_ARGUMENT && read == NULL);
    /* No bytes at all may come as a NULL pointer. */
    {
        pimgen_function* empty = NULL;
        /* The two calls are compared with each other, not with a fixed status: whatever an empty
           text leads to, NULL with length 0 must lead to the same. */
        CHECK(pimgen_read_text(NULL, 0, &read) == pimgen_read_text("", 0, &empty));
        CHECK((read == NULL) == (empty == NULL));
        pimgen_function_free(read);
        pimgen_function_free(empty);
    }
    CHECK(pimgen_read_text(NULL, 1, &read) == PIMGEN_BAD_ARGUMENT);
    pimgen_function_free(function);

    CHECK(pimgen_function_make(-1, &function) == PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE);
    CHECK(function == NULL);
    CHECK(pimgen_function_make(5, NULL) == PIMGEN_BAD_ARGUMENT);
    CHECK(pimgen_function_make(5, &function) == PIMGEN_OK);
    CHECK(pimgen_function_variables(function) == 5);
    pimgen_function_free(function);

    CHECK(strcmp(pimgen_engine_name(PIMGEN_ENGINE_AUTOMATIC), "automatic") == 0);
    CHECK(strcmp(pimgen_engine_name(PIMGEN_ENGINE_DENSE), "dense") == 0);
    CHECK(strcmp(pimgen_engine_name(PIMGEN_ENGINE_RECURSIVE), "recursive") == 0);
    CHECK(pimgen_engine_name(3) == NULL && pimgen_engine_name(-1) == NULL);
    CHECK(pimgen_engine_named("recursive", &engine) == PIMGEN_OK);
    CHECK(engine == PIMGEN_ENGINE_RECURSIVE);
    /* An unknown name leaves engine as it was, unlike the failed reads, which set their pointer to
       NULL. */
    CHECK(pimgen_engine_named("fast", &engine) == PIMGEN_BAD_ARGUMENT);
    CHECK(engine == PIMGEN_ENGINE_RECURSIVE);
}

/* Every point of 24 variables: the numbers take 64 MB, the points and the
   index of the run as much again each. */
static int runsOutOfMemory(void)
{
    const int32_t n = 24;
    const size_t count = (size_t)1 << n;
    int32_t* numbers = (int32_t*)malloc(count * sizeof *numbers);
    pimgen_function* function = pimgen_function_new(n);
    pimgen_status status = PIMGEN_OUT_OF_MEMORY;
    struct Visits visits;
    size_t at = 0;
    /* Without these two the library was never put to the test, so the run counts as failed. Either
       may be NULL here, and both ways of freeing accept that. */
    if (numbers == NULL || function == NULL) {
        fprintf(stderr, "the limit leaves no room for the function itself\n");
        free(numbers);
        pimgen_function_free(function);
        return 1;
    }
    for (at = 0; at < count; ++at) {
        numbers[at] = (int32_t)at;
    }
    status = pimgen_function_add_minterms(function, numbers, count);
    free(numbers);
    memset(&visits, 0, sizeof visits);
    visits.variables = n;
    /* Memory may run out while the points are added or during the run; status keeps whichever
       failure came first. */
    if (status == PIMGEN_OK) {
        status = pimgen_for_each_prime(function, NULL, visitPrime, &visits);
    }
    /* Freed before the small function is built, so that its memory is available again. */
    pimgen_function_free(function);
    printf("all 2^24 points: %s\n", pimgen_status_text(status));
    CHECK(status == PIMGEN_OUT_OF_MEMORY);
    CHECK(visits.count == 0);
    visitsThePrimesAndWritesTheReport(); /* and then the library still works */
    return failures == 0 ? 0 : 1;
}

int main(int argumentCount, char** argumentVector)
{
    if (argumentCount == 2 && strcmp(argumentVector[1], "out-of-memory") == 0) {
        return runsOutOfMemory();
    }
    visitsThePrimesAndWritesTheReport();
    readsADescriptionFromBytes();
    cancelsWithAToken();
    saysWhatItCannotTake();
    givesBackWhatItHolds();
    /* 0 or 1 instead of the count itself, because many systems keep only the low eight bits of an
       exit status and 256 failures would read as success. */
    return failures == 0 ? 0 : 1;
}
