#pragma once

// A cover's function as the engines see it: for every output, its ON-set,
// don't-care set and OFF-set as lists of cubes, after the cover's type and
// phase.

#include "../cubes/cube.h"
#include "../include/pimgen/pla.hpp"
#include "../primes/workMeter.h"

#include <string>

struct CubeFunction {
    cubes::CubeList on;       // the (point, output) pairs that are 1
    cubes::CubeList dontCare; // those that may be either
    cubes::CubeList off;      // those that are 0
};

// Fills function from cover: the three sets of its type (the ones the type
// leaves out made as complements), then each output whose phase is 0 has
// its ON- and OFF-sets swapped. Returns false with a one-line message when
// a point is both ON and OFF. Throws GenerationCancelled and std::bad_alloc.
bool cubeFunctionFromCover(const pimgen::Cover& cover, WorkMeter& meter, CubeFunction& function,
                           std::string& message);
