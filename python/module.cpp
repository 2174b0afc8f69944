// The extension module pimgen._pimgen: the library's calls for Python, with
// Python's conventions at the edge. Failures are exceptions: ValueError,
// TypeError, MemoryError, and the module's ReadError classes, whose
// messages are the pimgen command's. pimgen/__init__.py re-exports
// everything under the name pimgen.
//
// Each binding file adds its names through one function, listed in
// bindings.h; this file only calls them.

// Python.h, which pybind11 includes, comes before every standard header, as
// Python asks: it sets feature macros that those headers read.
#include "docs.h"
#include "pybind11/pybind11.h"

#include <pimgen/pimgen.hpp>

namespace pimgen::python
{

#define PIMGEN_BINDING(name) void name(pybind11::module_& module);
#include "bindings.h"
#undef PIMGEN_BINDING

} // namespace pimgen::python

PYBIND11_MODULE(_pimgen, module)
{
    pybind11::options options;
    options.disable_function_signatures();
    module.doc() = pimgen::python::MODULE_DOC;
    module.attr("__version__") = pimgen::versionText();
#define PIMGEN_BINDING(name) pimgen::python::name(module);
#include "bindings.h"
#undef PIMGEN_BINDING
}
