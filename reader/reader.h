#pragma once

// The description reader: turns the text of a description file into a new
// problem description with its minterm and don't-care terms.
//
// Input format, one line at a time (at most 255 characters per read; a
// longer text line comes in as several lines):
//   .i N      the variable count (a count line)
//   .m / .d   the next line holds minterm / don't-care numbers
//   .p        stop reading
// Leading spaces are skipped and blank lines ignored. The read is complete
// only if it has met the end of the input.

#include <cstdio>

struct ProblemDescription;

// Returns a new description that the caller owns (see
// releaseProblemDescription), or null when the read failed. On a malformed
// line it prints "Format Error!!\n" or "Unknown Options!!\n" first; a read
// that stops before the end of the input prints nothing. A failed read
// leaves nothing to release. Reads stream only; never closes it.
ProblemDescription* readDescription(std::FILE* stream);
