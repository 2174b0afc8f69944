#pragma once

// The Berkeley PLA format, both ways: reading a file into a pimgen::Cover as
// the field's tools read it, expanding one output into the minterms of a
// pimgen::Function (for --to-description), and writing primes as a PLA, as
// JSON or as a pimgen description.
//
// Inputs and outputs are numbered from 0, leftmost first. Input 0 is the
// leftmost character of a cube and the most significant bit of a minterm
// number, as in pimgen: over 4 inputs, the cube 01-1 holds the minterms
// 0101 = 5 and 0111 = 7.
//
// The reader keeps every cube as text: inputs of '0', '1' and '-', outputs
// of '1', '0', '-' and '~' (a 2, 3 or 4 read in a file is stored as the
// character it stands for). What a character means is left to the type,
// when the cover is turned into sets (pla/cubeFunction.h).

#include "../cubes/cube.h"
#include "../include/pimgen/pla.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The largest count that .i and .o take: a cube's text length, inputs and
// outputs together, and every count derived from it stay within std::int32_t.
constexpr std::int32_t PLA_MAX_COUNT = 0x3FFFFFFF;

// The most minterms and don't-cares one output may expand to for
// --to-description, a cube's points counted again for every cube that lists
// them: 2^26 numbers of 4 bytes are 256 MB before the engines start.
constexpr std::int64_t PLA_MAX_POINTS = std::int64_t{1} << 26;

// Expanding an output whose rest of the input space is a set of its own
// (ON, say, for type r) walks the whole input space: 2^26 points at most,
// as above.
constexpr std::int32_t PLA_MAX_COMPLETED_INPUTS = 26;

// A minterm number has 32 bits (pimgen::Function keeps the low min(n, 32)
// bits of each), so above 32 inputs every input left of the 32 rightmost
// must be 0 in every cube that an expanded output uses.
constexpr std::int32_t PLA_NUMBER_WIDTH = 32;

// A PLA as read: the cover and where its parts stand in the file.
struct PlaRead {
    pimgen::Cover cover;
    std::vector<std::int32_t> cubeLines; // the line each cube starts on, from 1
    std::int32_t typeLine = 0;           // the line of .type; 0 when not given
    std::int32_t phaseLine = 0;          // the line of .phase; 0 when not given
};

// Where the reader takes its bytes from: a stream, or bytes in memory.
struct PlaSource {
    std::FILE* stream; // read with getc when not null; never closed
    const char* bytes; // read when stream is null
    std::size_t size;  // of bytes
    std::size_t next;  // the next byte of bytes to read
};

// Reads a PLA from source up to .e, .end or the end of the input; reads no
// byte past the line feed after .e. Fills read and the warnings; on a
// failure fills diagnostics.error and returns readFailed or formatError,
// read then left empty. A point both ON and OFF (types fr and fdr) is a
// formatError on the line of the later of the two cubes. Throws
// std::bad_alloc.
pimgen::Status readPla(PlaSource& source, PlaRead& read, pimgen::PlaDiagnostics& diagnostics);

// The name of type as .type writes it.
const char* plaTypeName(pimgen::PlaType type);

// The name of output number output: its .ob name, or out0, out1, ... by
// its number when the file has no .ob.
std::string plaOutputName(const pimgen::Cover& cover, std::int32_t output);

// The name of input number input: its .ilb name, or in0, in1, ...
std::string plaInputName(const pimgen::Cover& cover, std::int32_t input);

// The index of the output called name by plaOutputName, or given by its
// index in decimal; -1 if there is none.
std::int32_t plaOutputIndex(const pimgen::Cover& cover, const std::string& name);

// Two cubes of a cover of type fr or fdr that share a point that one lists
// as ON and the other as OFF for a common output: earlier < later, indices
// into cover.cubes. found false when there are none.
struct OnOffClash {
    bool found = false;
    std::size_t earlier = 0;
    std::size_t later = 0;
    std::int32_t output = 0; // an output that both list, one as 1 and the other as 0
};

// The clash whose later cube comes first in file order (then the earlier
// one), if any, found by splitting the cubes on their inputs. Types other
// than fr and fdr give no OFF-set by cubes and never clash.
OnOffClash findOnOffClash(const pimgen::Cover& cover);

// The same by trying every pair in file order: the oracle of the tests.
OnOffClash findOnOffClashPairwise(const pimgen::Cover& cover);

// --- expansion to minterms (pla/plaExpand.cpp) ------------------------------

// Why an output cannot be expanded.
struct PlaError {
    std::int32_t line = 0; // the line at fault, from 1; 0 when no line is
    std::string message;   // one line, without the file name and the line end
};

// Replaces function with output number output of read: its variable count,
// its minterms in the order of its cubes in the file, each cube's points
// ascending, the don't-cares likewise, and the points of the rest of the
// space (when that is ON or don't-care for the type and phase) ascending
// after the listed ones. Fails, filling error, beyond the limits above.
bool functionFromPla(const PlaRead& read, std::int32_t output, pimgen::Function& function,
                     PlaError& error);

// --- writers (pla/plaWriters.cpp) --------------------------------------------

// Appends rows first to last - 1 of primes to text, one line each: the
// input part, a space (none without inputs), the output part with 1 for
// each output listed and 0 for the others.
void appendPrimeRows(const cubes::CubeList& primes, std::size_t first, std::size_t last,
                     std::string& text);

// Appends a PLA header to text: .i, .o, .ilb and .ob when the cover names
// them, .type when not fd, .phase when given, then .p count.
void appendPlaHeader(const pimgen::Cover& header, std::size_t count, std::string& text);

// Appends name as a JSON string, in quotes: a quote, a backslash and the
// control characters are escaped, every other byte passes as it is.
void appendJsonString(const std::string& name, std::string& text);

// A JSON document of count multi-output primes of a cover with header's
// names (see pimgen-pla(1)), in three parts so that a long one can be
// written as it is made: the head, the primes first to last - 1 of primes
// (a comma before each but the first of all), and the tail with the line
// end.
void appendPrimesJsonHead(const pimgen::Cover& header, std::size_t count, std::string& text);
void appendPrimesJsonRows(const cubes::CubeList& primes, std::size_t first, std::size_t last,
                          std::string& text);
void appendPrimesJsonTail(std::string& text);

// Appends one JSON object and a line end to text: the output's name, the
// variable count, the prime count and the primes (of a one-output list) as
// strings of 0, 1 and -.
void appendOutputJsonLine(const std::string& outputName, const cubes::CubeList& primes,
                          std::string& text);

// Appends function to text as a description that the pimgen command reads:
// .i, then a .m block and a .d block for each line of numbers, every number
// line within the 254 characters that pimgen reads at once. An empty list
// has no block. A number is written as its unsigned 32-bit value, which
// pimgen reads back to the same bits.
void appendDescription(const pimgen::Function& function, std::string& text);
