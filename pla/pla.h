#pragma once

// The Berkeley PLA format, for the pimgen-pla command: reading a file of
// cubes, expanding each of its outputs into the minterm and don't-care
// numbers of one pimgen::Function, finding that function's primes, and
// writing them as a PLA block or a JSON line, or the function as a pimgen
// description.
//
// Inputs and outputs are numbered from 0, leftmost first. Input 0 is the
// leftmost character of a cube and the most significant bit of a minterm
// number, as in pimgen: over 4 inputs, the cube 01-1 holds the minterms
// 0101 = 5 and 0111 = 7.
//
// A PlaFile keeps its cubes as the file gives them, once the reader has
// checked every character, so that each output is expanded on its own and
// only when asked for. An output's minterms come in the order of its cubes
// in the file, each cube's points in ascending order; for the types fr and
// fdr the points that no cube of the output names (neither ON, OFF nor
// don't-care) follow the listed don't-cares, ascending.

#include "../include/pimgen/pimgen.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// How the output parts of the cubes define each output's function. "Says
// nothing" means the cube adds no point to any set of that output.
enum class PlaType : std::uint8_t {
    f,   // 1: ON; 0, - and ~ say nothing
    fd,  // 1: ON, -: don't-care; 0 and ~ say nothing (the default)
    fr,  // 1: ON, 0: OFF; - and ~ say nothing; the rest is don't-care
    fdr, // 1: ON, 0: OFF, -: don't-care; ~ says nothing; the rest is don't-care
};

// The most minterms and don't-cares one output may expand to, a cube's
// points counted again for every cube that lists them: 2^26 numbers of
// 4 bytes are 256 MB before the engines start.
constexpr std::int64_t PLA_MAX_POINTS = std::int64_t{1} << 26;

// Types fr and fdr make every point outside the ON- and OFF-sets a
// don't-care, which walks the whole input space: 2^26 points at most, as
// above.
constexpr std::int32_t PLA_MAX_COMPLETED_INPUTS = 26;

// A minterm number has 32 bits (pimgen::Function keeps the low min(n, 32)
// bits of each), so above 32 inputs every input left of the 32 rightmost
// must be 0 in every cube that an output uses.
constexpr std::int32_t PLA_NUMBER_WIDTH = 32;

// The largest count that .i and .o take: pimgen's largest variable count.
constexpr std::int32_t PLA_MAX_COUNT = pimgen::MAX_VARIABLES;

// One cube line, its blanks removed.
struct PlaCube {
    std::string inputs;  // inputCount characters of 0, 1 and -
    std::string outputs; // outputCount characters of 0, 1, - and ~ (2 is stored as -)
    std::int32_t line;   // its line in the file, from 1
};

// A PLA as read: its header and its cubes.
struct PlaFile {
    std::int32_t inputCount = 0;          // .i
    std::int32_t outputCount = 0;         // .o
    PlaType type = PlaType::fd;           // .type, fd when not given
    std::int32_t typeLine = 0;            // the line of .type; 0 when not given
    std::vector<std::string> inputNames;  // .ilb; empty when not given
    std::vector<std::string> outputNames; // .ob; empty when not given (see plaOutputName)
    std::vector<PlaCube> cubes;           // in file order
};

// Why a file cannot be read or an output cannot be expanded.
struct PlaError {
    std::int32_t line = 0; // the line at fault, from 1; 0 when no line is (a read error)
    std::string message;   // one line, without the file name and the line end
};

// Reads a PLA from input, from where it stands up to .e, .end or the end of
// the input; never closes input. Reads bytes as they are, so open a file in
// binary mode: a carriage return before a line end is a blank wherever the
// file was written. Fills pla on success; on failure fills error and leaves
// pla in no particular state.
bool readPla(std::FILE* input, PlaFile& pla, PlaError& error);

// The name of output number output (0 to outputCount - 1): its .ob name, or
// out0, out1, ... by its number when the file has no .ob. Made on demand, so
// that a large .o costs no names.
std::string plaOutputName(const PlaFile& pla, std::int32_t output);

// The index of the output that plaOutputName calls name, or -1 if none is.
std::int32_t plaOutputIndex(const PlaFile& pla, const std::string& name);

// Replaces function with output number output (0 to outputCount - 1) of pla:
// its variable count, its minterms and don't-cares in the order the header
// comment gives. Fails, filling error, for a type fr or fdr file of more
// than PLA_MAX_COMPLETED_INPUTS inputs, a used cube with an input other than
// 0 left of the PLA_NUMBER_WIDTH rightmost, more than PLA_MAX_POINTS
// points, or a point in the OFF-set and in the ON- or don't-care set.
bool functionFromPla(const PlaFile& pla, std::int32_t output, pimgen::Function& function,
                     PlaError& error);

// Replaces primes with every prime of output number output of pla, in the
// report's order of the function that functionFromPla makes. Fails, filling
// error, where functionFromPla does or when the primes do not fit in memory.
bool primesFromPla(const PlaFile& pla, std::int32_t output, std::vector<pimgen::Prime>& primes,
                   PlaError& error);

// Appends output number output's primes to text as a PLA of its own: .i,
// .o 1, .ilb when pla names its inputs, .ob with the output's name, .p with
// the prime count, one line per prime with the output part 1, and .e.
void appendPlaBlock(const PlaFile& pla, std::int32_t output,
                    const std::vector<pimgen::Prime>& primes, std::string& text);

// Appends one JSON object and a line end to text: the output's name, the
// variable count, the prime count and the primes as strings of 0, 1 and -.
// The name is escaped where JSON needs it; other bytes pass as they are.
void appendJsonLine(const PlaFile& pla, std::int32_t output,
                    const std::vector<pimgen::Prime>& primes, std::string& text);

// Appends function to text as a description that the pimgen command reads:
// .i, then a .m block and a .d block for each line of numbers, every number
// line within the 254 characters that pimgen reads at once. An empty list
// has no block. A number is written as its unsigned 32-bit value, which
// pimgen reads back to the same bits.
void appendDescription(const pimgen::Function& function, std::string& text);
