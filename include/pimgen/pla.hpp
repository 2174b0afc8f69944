#pragma once

// pimgen for Berkeley PLA files: covers of cubes with several outputs, read
// and written as the field's tools do, and their multi-output prime
// implicants.
//
// A multi-output implicant is an input cube c with a non-empty set O of
// outputs such that c lies inside ON_j u DC_j for every j in O; it is prime
// when no other implicant (c', O') has c inside c' and O inside O'. Every
// per-output prime appears so, under all the outputs it implies.

#include "pimgen.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pimgen
{

// How the output parts of a cover's cubes define each output's ON-set,
// don't-care set and OFF-set; the names are those of the PLA keyword .type.
enum class PlaType : std::int32_t {
    f = 0,   // ON given; DC empty; OFF the rest
    fd = 1,  // ON and DC given; OFF the rest (the default)
    fr = 2,  // ON and OFF given; DC the rest
    fdr = 3, // ON, DC and OFF given; what none names is DC
    r = 4,   // OFF given; DC empty; ON the rest
    dr = 5,  // DC and OFF given; ON the rest
};

// One cube: an input part and an output part, as text. What an output
// character means depends on the cover's type: '1' ON (types with f), '0'
// OFF (types with r), '-' don't-care (types with d), '~' nothing; a point
// listed ON and don't-care is ON, one listed OFF and don't-care is OFF.
struct Cube {
    std::string inputs;  // one character per input: '0', '1' or '-'
    std::string outputs; // one character per output: '1', '0', '-' or '~'
};

// A cover as a PLA file gives it: its header and its cubes. In a prime's
// output part '1' marks the outputs it is listed under and '0' the others.
struct Cover {
    std::int32_t inputs = 0;              // .i
    std::int32_t outputs = 0;             // .o
    PlaType type = PlaType::fd;           // .type
    std::vector<std::string> inputNames;  // .ilb; empty when not given
    std::vector<std::string> outputNames; // .ob; empty when not given
    std::string phase;                    // .phase, one '0' or '1' per output; empty when not given
    std::vector<Cube> cubes;              // in file order
};

// What reading a PLA said: the lines it skipped, and why it refused the
// file when it did.
struct PlaDiagnostics {
    struct Message {
        std::int32_t line = 0; // from 1; 0 when no line is at fault (a read error)
        std::string text;      // one line, without the file name and the line end
    };
    std::vector<Message> warnings; // skipped lines and unknown keywords
    Message error;                 // filled when the read fails
};

// Reads a PLA file, opened in binary mode and closed again, into cover, up
// to .e, .end or the end of the file; diagnostics gets the warnings.
// Status::openFailed, readFailed or formatError (diagnostics.error filled)
// on a failure, cover then left empty; formatError too for a point listed
// both ON and OFF (types fr and fdr), on the later cube's line;
// outOfMemory; badArgument for a null path.
PIMGEN_API Status readPlaFile(const char* path, Cover& cover, PlaDiagnostics& diagnostics);

// The same from an open stream, from where it stands; reads no byte past
// the line of .e; never closes input.
PIMGEN_API Status readPlaStream(std::FILE* input, Cover& cover, PlaDiagnostics& diagnostics);

// The same from size bytes in memory.
PIMGEN_API Status readPlaText(const char* bytes, std::size_t size, Cover& cover,
                              PlaDiagnostics& diagnostics);

// Called once per multi-output prime, in the primes' fixed order.
using CubeVisitor = std::function<void(const Cube& prime)>;

// Calls visit once per multi-output prime of cover, its output part '1'
// for each output it is listed under and '0' for the others. The order is
// fixed: rows sorted by their text, input part first, as bytes ('-' before
// '0' before '1'), on every platform. Every failure comes before the first
// visit: Status::limitReached when options.maxPrimes is not 0 and there are
// more primes than that; formatError for a cover that is not consistent (a
// point both ON and OFF); badArgument for a cover whose cubes, names or
// phase do not fit its counts, or a negative maxPrimes; cancelled and
// outOfMemory. options.engine is not used.
PIMGEN_API Status forEachMultiOutputPrime(const Cover& cover, const Options& options,
                                          const CubeVisitor& visit);

// Fills primes with every multi-output prime of cover, in that order; on a
// failure primes is left empty.
PIMGEN_API Status findMultiOutputPrimes(const Cover& cover, const Options& options,
                                        std::vector<Cube>& primes);

// Replaces text with cover as a PLA: .i, .o, .ilb, .ob, .type when not fd,
// .phase when given, .p, the cubes (input part, a space, output part), .e.
// readPlaText reads it back to the same cover.
PIMGEN_API void plaText(const Cover& cover, std::string& text);

} // namespace pimgen
