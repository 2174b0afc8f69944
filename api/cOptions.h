#pragma once

// The C API's options as the C++ API's, for the C calls of every header
// (defined in api/cApi.cpp beside the handles it reads).

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"

// The C++ options of options, or the defaults for null; a progress callback
// is bound to its user pointer. Throws std::bad_alloc.
pimgen::Options optionsOfC(const pimgen_options* options);
