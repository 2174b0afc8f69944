#pragma once

// The description reader: turns the text of a description file into the
// variable count and the minterm and don't-care numbers, in input order.
//
// Input format, one line at a time (at most 255 characters per read; a
// longer text line comes in as several lines):
//   .i N      the variable count (a count line)
//   .m / .d   the next line holds minterm / don't-care numbers
//   .p        stop reading
// Leading spaces are skipped and blank lines ignored. The read is complete
// only if it has met the end of the input.

#include "textInput.h"

#include <cstdint>
#include <vector>

// How a read ended.
enum class ReadOutcome : std::uint8_t {
    complete,      // the description was read up to the end of the input
    stoppedEarly,  // the read stopped before the end (a .p line with a line end, a read error)
    formatError,   // a line is neither blank nor a directive, or a bad count line
    unknownOption, // a directive letter other than i, m, d and p
};

// What a read gives: the terms as numbers, each the decimal conversion of
// its token with signed 32-bit wrap-around.
struct ReadTerms {
    std::int32_t inputCount = 0;         // n; 0 without a count line
    std::vector<std::int32_t> minterms;  // in input order
    std::vector<std::int32_t> dontCares; // in input order
};

// Reads input into terms, which start empty, and says how the read ended;
// on any outcome but complete the caller discards terms. Prints nothing.
// Throws std::bad_alloc when the numbers do not fit in memory.
ReadOutcome readTerms(TextInput& input, ReadTerms& terms);
