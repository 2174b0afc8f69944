// Arguments in and numbers out: the checks that turn Python's ints and
// iterables into a library Function, and the numbers back into ints.
//
// A number runs from 0 to 2^n - 1 (to 2^32 - 1 from 32 variables on); the
// library keeps the same 32 bits as a signed int. A number the description
// format would fold into range is a ValueError here.
#pragma once

#include "pybind11/pybind11.h"

#include <cstdint>
#include <pimgen/pimgen.hpp>
#include <string>
#include <vector>

namespace pimgen::python
{

namespace py = pybind11;

// Numbers above 31 variables: only the low 32 bits exist.
constexpr std::int32_t NUMBER_BITS = 32;

// The largest number a caller may give for n variables: 2^n - 1, or
// 2^32 - 1 from 32 variables on.
std::uint64_t largestNumber(std::int32_t n);

// The library's form of a number from 0 to 2^32 - 1: the same 32 bits,
// read as signed.
std::int32_t storedNumber(std::uint64_t value);

// A new function from a variable count and two iterables of numbers, each
// number checked against the count.
pimgen::Function makeFunction(py::handle variables, py::handle minterms, py::handle dontCares);

// Keeps the low min(n, 32) bits of every number, as the report prints
// them, so that a Function read holds only numbers it could be given.
void foldNumbers(pimgen::Function& function);

// A new tuple of a function's numbers as the caller gives them.
py::tuple numberTuple(std::int32_t n, const std::vector<std::int32_t>& numbers);

// The library's engine names, in the order of their values.
std::vector<std::string> engineNames();

// The engine named by the argument engine; a ValueError that lists the
// engines for any other name.
pimgen::Engine engineFromName(const std::string& name);

} // namespace pimgen::python
