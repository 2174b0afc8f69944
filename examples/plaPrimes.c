/* Prints the multi-output prime implicants of a Berkeley PLA file through
   the C API, one row per prime (input part, a space, output part), in the
   order of pimgen-pla's rows.
   cc plaPrimes.c $(pkg-config --cflags --libs pimgen) -o plaPrimes */

#include <pimgen/pla.h>
#include <stdio.h>

static void printRow(void* user, const char* inputs, const char* outputs)
{
    FILE* const output = (FILE*)user;
    fprintf(output, "%s%s%s\n", inputs, inputs[0] != '\0' ? " " : "", outputs);
}

int main(int argc, char* argv[])
{
    pimgen_cover* cover = NULL;
    pimgen_pla_diagnostics diagnostics;
    pimgen_status status;

    if (argc != 2) {
        fputs("usage: plaPrimes input_file\n", stderr);
        return 2;
    }
    status = pimgen_cover_read_file(argv[1], &cover, &diagnostics);
    if (status != PIMGEN_OK) {
        fprintf(stderr, "plaPrimes: %s:%d: %s\n", argv[1], (int)diagnostics.error_line,
                diagnostics.error_text[0] != '\0' ? diagnostics.error_text
                                                  : pimgen_status_text(status));
        return 1;
    }
    status = pimgen_cover_for_each_prime(cover, NULL, 0, printRow, stdout);
    pimgen_cover_free(cover);
    if (status == PIMGEN_OK && fflush(stdout) != 0) {
        status = PIMGEN_WRITE_FAILED;
    }
    if (status != PIMGEN_OK) {
        fprintf(stderr, "plaPrimes: %s: %s\n", argv[1], pimgen_status_text(status));
        return 1;
    }
    return 0;
}
