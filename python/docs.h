// The module's docstrings, one per name it shows. A docstring's first lines
// are the call's signatures, which inspect.signature reads.
#pragma once

namespace pimgen::python
{

extern const char* const MODULE_DOC;
extern const char* const FUNCTION_DOC;
extern const char* const PRIMES_DOC;
extern const char* const PRIME_MASKS_DOC;
extern const char* const REPORT_DOC;
extern const char* const READ_DOC;
extern const char* const READ_ERROR_DOC;

} // namespace pimgen::python
