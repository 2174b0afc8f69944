#pragma once

// The C API's options as the C++ API's, for the C calls of every header
// (defined in api/cApi.cpp beside the handles it reads).

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"

// Fills converted with the C++ options of options, or leaves the defaults
// for null; a progress callback is bound to its user pointer. False for
// options that are not valid (a size too small, an unknown engine). Throws
// std::bad_alloc.
bool optionsOfC(const pimgen_options* options, pimgen::Options& converted);
