#pragma once

// The report of one problem description, the only place where results are
// written: variable count, minterm and don't-care numbers recomputed from
// their cubes, the prime implicant count and one line per prime implicant.

struct ProblemDescription;

// Writes the report of description to standard output; changes nothing in
// it. A null description writes nothing.
void writeReport(const ProblemDescription* description);
