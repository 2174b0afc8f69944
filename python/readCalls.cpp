// read(): a description file read as the pimgen command reads it, and the
// exception classes of its failures.

#include "arguments.h"
#include "docs.h"
#include "pybind11/pybind11.h"
#include "worker.h"

#include <pimgen/pimgen.hpp>
#include <stdexcept>
#include <string>

namespace pimgen::python
{

namespace
{

// One kind of failure of the description reader: its exception class,
// named by the first line of what the pimgen command prints for it.
struct ReadFailure {
    const char* message;   // that first line, the exception's text
    const char* className; // the class's name in the module
    const char* doc;       // the class's docstring
    bool isOSError;        // also an OSError, as a file that open() cannot open is
    PyObject* type;        // the class, made at import; kept for good
};

ReadFailure readFailures[] = {
    {"File open error!!", "OpenError",
     "The description file could not be opened (also an OSError).", true, nullptr},
    {"Format Error!!", "FormatError",
     "A line is neither blank nor a directive, or a count line is bad.", false, nullptr},
    {"Unknown Options!!", "UnknownOptionError", "A directive letter other than i, m, d and p.",
     false, nullptr},
    {"Read PLA file failed!!", "ReadFailedError",
     "Reading stopped before the end of the file (a .p line with a line end,\n"
     "or a read error).",
     false, nullptr},
};

// Raises the module's exception for a failed read of path: the class that
// the command's message names, with the message's first line as its text.
[[noreturn]] void throwReadFailure(pimgen::Status status, py::handle path)
{
    const std::string message = pimgen::commandMessage(status);
    const std::string firstLine = message.substr(0, message.find('\n'));
    for (const ReadFailure& failure : readFailures) {
        if (firstLine == failure.message) {
            py::object error = py::reinterpret_borrow<py::object>(failure.type)(failure.message);
            error.attr("path") = path;
            PyErr_SetObject(failure.type, error.ptr());
            throw py::error_already_set();
        }
    }
    throwOnFailure(status);
    throw std::runtime_error(pimgen::statusText(status));
}

// read(): see READ_DOC. The file is read without the GIL.
pimgen::Function readCall(py::handle path)
{
    PyObject* converted = nullptr;
    if (PyUnicode_FSConverter(path.ptr(), &converted) == 0) {
        throw py::error_already_set();
    }
    const std::string pathBytes = py::reinterpret_steal<py::bytes>(converted);
    pimgen::Function function;
    const pimgen::Status status = runWithoutGil([&pathBytes, &function] {
        return pimgen::readDescriptionFile(pathBytes.c_str(), function);
    });
    if (status != pimgen::Status::ok) {
        throwReadFailure(status, path);
    }
    foldNumbers(function);
    return function;
}

// Makes the module's exception classes: ReadError and one subclass per
// failure of the reader.
void addReadErrors(py::module_& module)
{
    PyObject* const base =
        PyErr_NewExceptionWithDoc("pimgen.ReadError", READ_ERROR_DOC, PyExc_Exception, nullptr);
    if (base == nullptr) {
        throw py::error_already_set();
    }
    module.add_object("ReadError", py::handle(base)); // our reference is kept for good
    for (ReadFailure& failure : readFailures) {
        const py::tuple bases = failure.isOSError
                                    ? py::make_tuple(py::handle(base), py::handle(PyExc_OSError))
                                    : py::make_tuple(py::handle(base));
        const std::string name = std::string("pimgen.") + failure.className;
        failure.type = PyErr_NewExceptionWithDoc(name.c_str(), failure.doc, bases.ptr(), nullptr);
        if (failure.type == nullptr) {
            throw py::error_already_set();
        }
        module.add_object(failure.className, py::handle(failure.type)); // kept for good
    }
}

} // namespace

void addReadCalls(py::module_& module)
{
    addReadErrors(module);
    module.def("read", &readCall, READ_DOC, py::arg("path"));
}

} // namespace pimgen::python
