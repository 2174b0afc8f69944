#pragma once

// The report of one function, the only place where results are formatted:
// an empty line, the variable count, the minterm and don't-care numbers as
// the report prints them, the prime implicant count, one line per prime
// implicant and the end marker.

#include "../primes/primes.h"
#include "output.h"

#include <cstdint>
#include <vector>

// The number as the report prints it: its low min(n, 32) bits read as
// signed (a number keeps only those bits).
std::int32_t reportedNumber(std::int32_t n, std::int32_t number);

// Writes the text of prime over n positions ('0', '1', '-'), without a line
// end, into text, which has room for n characters. Positions left of the 32
// rightmost are '0'.
void primeTextFromMasks(std::int32_t n, MaskCube prime, char* text);

// Writes the report to sink: the numbers of minterms and dontCares in input
// order and primes in the order given. Returns false once a write failed.
// Ticks meter as it formats, and sets the running phase's share done by the
// lines written. Throws std::bad_alloc when its buffer cannot be had, and
// GenerationCancelled when meter or a write that waited sees the flag.
bool writeReportTo(OutputSink& sink, std::int32_t n, const std::vector<std::int32_t>& minterms,
                   const std::vector<std::int32_t>& dontCares, const std::vector<MaskCube>& primes,
                   WorkMeter& meter);
