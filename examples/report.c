/* Prints the report of a description file through the C API: byte for byte
   what the pimgen command prints for a file that reads without a failure.
   cc report.c $(pkg-config --cflags --libs pimgen) -o report */

#include <pimgen/pimgen.h>
#include <stdio.h>

int main(int argc, char* argv[])
{
    pimgen_function* function = NULL;
    pimgen_status status;

    if (argc != 2) {
        fputs("usage: report input_file\n", stderr);
        return 2;
    }
    status = pimgen_read_file(argv[1], &function);
    if (status == PIMGEN_OK) {
        status = pimgen_write_report(function, NULL, stdout);
    }
    pimgen_function_free(function);
    if (status == PIMGEN_OK && fflush(stdout) != 0) {
        status = PIMGEN_WRITE_FAILED;
    }
    if (status != PIMGEN_OK) {
        fprintf(stderr, "report: %s: %s\n", argv[1], pimgen_status_text(status));
        return 1;
    }
    return 0;
}
