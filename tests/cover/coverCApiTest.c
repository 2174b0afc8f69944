/* The C API of minimum covers from a program written in C: a description's
   cover and its roles, a PLA's cover, and the failures. Exits 0 when every
   check holds and prints each that does not. */

#include <pimgen/cover.h>
#include <stdio.h>
#include <string.h>

/* Raised by check alone; main only asks whether it is zero. */
static int failures = 0;

/* Returns after a failure instead of stopping, so one run prints every check that fails. */
static void check(int holds, const char* what)
{
    if (!holds) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

static void coverOfAFunction(void)
{
    /* ON 0 2 5 6 7 8 10 13 15, DC 1 9: -0-0, -1-1 and 011- (see the
       command's description case). */
    const int32_t on[] = {0, 2, 5, 6, 7, 8, 10, 13, 15};
    const int32_t dontCare[] = {1, 9};
    pimgen_function* function = pimgen_function_new(4);
    pimgen_minimum_cover* cover = NULL;
    pimgen_minimum_cover* primes = NULL;
    check(pimgen_function_add_minterms(function, on, 9) == PIMGEN_OK, "minterms added");
    check(pimgen_function_add_dont_cares(function, dontCare, 2) == PIMGEN_OK, "don't-cares added");
    check(pimgen_find_minimum_cover(function, NULL, 0.0, &cover) == PIMGEN_OK, "a cover");
    check(pimgen_minimum_cover_cube_count(cover) == 3, "three cubes");
    check(strcmp(pimgen_minimum_cover_cube_inputs(cover, 0), "-0-0") == 0, "the first cube");
    check(strcmp(pimgen_minimum_cover_cube_outputs(cover, 2), "1") == 0, "an output part");
    /* Indices run from 0 to 2 here, so 3 is the first one out of range. */
    check(pimgen_minimum_cover_cube_inputs(cover, 3) == NULL, "no cube past the last");
    check(pimgen_minimum_cover_proof(cover) == PIMGEN_COVER_OPTIMAL, "proven");
    /* Two literals each for -0-0 and -1-1 and three for 011-. Point 6 could also be covered by
       0-10, which costs three as well, so the sum is 7 for either choice. */
    check(pimgen_minimum_cover_input_literals(cover) == 7, "seven literals");
    /* A bound equal to the cube count is what proves three cubes minimal. */
    check(pimgen_minimum_cover_lower_bound(cover) == 3, "the bound");
    check(pimgen_minimum_cover_primes(cover) == 6, "six primes to choose from");
    check(pimgen_minimum_cover_role(cover, 0) == PIMGEN_ROLE_NONE, "no roles in a cover");
    check(pimgen_classify_primes(function, NULL, &primes) == PIMGEN_OK, "the roles");
    check(pimgen_minimum_cover_cube_count(primes) == 6, "six primes");
    /* Of the points of --01, 1 and 9 are don't-cares, and 5 and 13 also lie in -1-1, which is
       essential because no other prime holds 15. */
    check(pimgen_minimum_cover_role(primes, 0) == PIMGEN_ROLE_TOTALLY_REDUNDANT, "--01 redundant");
    pimgen_minimum_cover_free(primes);
    pimgen_minimum_cover_free(cover);
    pimgen_function_free(function);
}

static void coverOfAPla(void)
{
    /* In type fr the points no line names, 011 and 100, are don't-cares. One cube cannot do:
       holding both 000 and 111 it would be --- and take in the OFF point 001. Two can, such as --0
       and -1-. */
    const char pla[] = ".i 3\n.o 1\n.type fr\n11- 1\n0-0 1\n001 0\n101 0\n.e\n";
    /* The cube 1- holds 10 and 11, and the next line puts 11 in OFF. */
    const char clash[] = ".i 2\n.o 1\n.type fr\n1- 1\n11 0\n.e\n";
    pimgen_minimum_cover* cover = NULL;
    /* The length leaves out the terminating zero of the array. */
    check(pimgen_find_minimum_cover_of_pla(pla, sizeof pla - 1, NULL, 0.0, &cover) == PIMGEN_OK,
          "a PLA");
    check(pimgen_minimum_cover_cube_count(cover) == 2, "two cubes of the fr file");
    check(strcmp(pimgen_minimum_cover_cube_outputs(cover, 0), "1") == 0, "its output part");
    pimgen_minimum_cover_free(cover);
    check(pimgen_find_minimum_cover_of_pla(clash, sizeof clash - 1, NULL, 0.0, &cover) ==
              PIMGEN_FORMAT_ERROR,
          "a point ON and OFF");
    /* After the free above, cover still held the old address, so this passes only if the failing
       call itself wrote NULL. */
    check(cover == NULL, "no cover on a failure");
}

/* The fractions that progress was handed: how many, the last, whether they
   never went back, and how many were 1. */
static struct {
    int count;
    double last;
    int backwards;
    int ones;
} seen;

/* Gathers into seen, which starts zeroed and is never reset, so the totals fit a single search.
   Fractions 0.2, 0.5, 0.4, 1.0 would leave count 4, backwards 1, ones 1 and last 1.0. */
static void noteProgress(void* user, double fraction)
{
    (void)user;
    /* Must come before last is overwritten; the count test keeps the first report from being
       compared with nothing. */
    seen.backwards += seen.count > 0 && fraction < seen.last;
    seen.ones += fraction == 1.0;
    seen.last = fraction;
    ++seen.count;
}

static void progressOfALongCover(void)
{
    /* Twelve random inputs, half ON, a tenth don't-care: the search uses all
       of a budget far above the least time between reports. */
    pimgen_function* function = pimgen_function_new(12);
    pimgen_minimum_cover* cover = NULL;
    pimgen_options options;
    /* A fixed seed gives the same function on every run. */
    uint32_t state = 12345u;
    int32_t point;
    for (point = 0; point < 4096; ++point) {
        uint32_t draw;
        /* Unsigned arithmetic wraps modulo 2^32, which the generator relies on. */
        state = state * 1103515245u + 12345u;
        /* Takes the high bits, since the low bits of such a generator repeat after short periods.
           Draws 0 to 4 make the point ON, 5 a don't-care, and 6 to 9 leave it OFF. */
        draw = (state >> 16) % 10u;
        if (draw < 5u) {
            pimgen_function_add_minterms(function, &point, 1);
        } else if (draw == 5u) {
            pimgen_function_add_dont_cares(function, &point, 1);
        }
    }
    pimgen_options_init(&options);
    options.progress = noteProgress;
    check(pimgen_find_minimum_cover(function, &options, 1.0, &cover) == PIMGEN_OK, "a long cover");
    check(pimgen_minimum_cover_proof(cover) == PIMGEN_COVER_BOUNDED, "the budget spent");
    /* The closing 1 is one report, so a second must have come earlier. */
    check(seen.count >= 2, "progress while it ran");
    check(seen.backwards == 0, "progress never goes back");
    check(seen.ones == 1 && seen.last == 1.0, "1 once, at the end");
    pimgen_minimum_cover_free(cover);
    pimgen_function_free(function);
}

static void refusals(void)
{
    pimgen_function* function = pimgen_function_new(2);
    pimgen_cancel_token* token = pimgen_cancel_token_new();
    pimgen_options options;
    pimgen_minimum_cover* cover = NULL;
    pimgen_options_init(&options);
    /* Set before the search starts, so the cancellation does not depend on timing. */
    pimgen_cancel_token_set(token);
    options.cancel = token;
    check(pimgen_find_minimum_cover(NULL, NULL, 0.0, &cover) == PIMGEN_BAD_ARGUMENT, "no function");
    check(pimgen_find_minimum_cover(function, NULL, 0.0, NULL) == PIMGEN_BAD_ARGUMENT, "no result");
    check(pimgen_find_minimum_cover(function, NULL, -1.0, &cover) == PIMGEN_BAD_ARGUMENT,
          "a negative budget");
    check(pimgen_find_minimum_cover(function, &options, 0.0, &cover) == PIMGEN_CANCELLED,
          "cancelled");
    check(cover == NULL, "nothing when cancelled");
    check(pimgen_minimum_cover_cube_count(NULL) == 0, "a NULL result has no cubes");
    check(pimgen_minimum_cover_cube_inputs(NULL, 0) == NULL, "nor texts");
    pimgen_minimum_cover_free(NULL);
    pimgen_cancel_token_free(token);
    pimgen_function_free(function);
}

int main(void)
{
    coverOfAFunction();
    coverOfAPla();
    progressOfALongCover();
    refusals();
    return failures == 0 ? 0 : 1;
}
