// The module's docstrings, one per name it shows. A call's docstring starts
// with its signature and a line "--" (Python's own form, which
// inspect.signature reads and help() shows as the signature); then come
// the forms a reader needs, with their types.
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
extern const char* const COVER_DOC;
extern const char* const COVER_INIT_DOC;
extern const char* const READ_PLA_DOC;
extern const char* const MULTI_OUTPUT_PRIMES_DOC;
extern const char* const PLA_TEXT_DOC;
extern const char* const PLA_ERROR_DOC;
extern const char* const LIMIT_ERROR_DOC;
extern const char* const MINIMUM_COVER_DOC;
extern const char* const CLASSIFY_PRIMES_DOC;

} // namespace pimgen::python
