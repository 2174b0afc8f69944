// The class Function: a variable count and two tuples of numbers, compared,
// shown and pickled as its constructor's arguments.
#pragma once

#include "pybind11/pybind11.h"

#include <memory>
#include <pimgen/pimgen.hpp>

namespace pimgen::python
{

namespace py = pybind11;

// A function as the module holds it: shared by its Python object and any
// worker thread still at work on it, never changed once made.
using FunctionPointer = std::shared_ptr<const pimgen::Function>;

// The function a call works on: first itself when it is a Function (then
// neither set of numbers may be given), else one made from the arguments.
FunctionPointer callFunction(py::handle first, py::handle minterms, py::handle dontCares);

} // namespace pimgen::python
