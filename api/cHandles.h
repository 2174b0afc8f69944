#pragma once

// Internal to api/: what the C API's handles hold, for every file of the C
// API.

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"

#include <atomic>

struct pimgen_function {
    pimgen::Function function;
};

struct pimgen_cancel_token {
    std::atomic<bool> set;
};
