// The PLA calls: read_pla(), multi_output_primes(), pla_text() and the
// class Cover, over include/pimgen/pla.hpp. A Cover holds what a PLA file
// gives, its cubes as (inputs, outputs) strings; it is checked when made,
// so that the library's calls see only covers they can take.

#include "docs.h"
#include "pybind11/pybind11.h"
#include "worker.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <pimgen/pla.hpp>
#include <string>
#include <vector>

namespace pimgen::python
{

namespace
{

// The names of the PLA types, as the keyword .type spells them, by value.
struct TypeName {
    pimgen::PlaType type;
    const char* name;
};

// The entries stand in the order of the enumerators' values, because typeName() uses the value as
// an index. A new PLA type needs its entry at the matching place: two swapped entries would still
// compile but give each other's names.
constexpr TypeName TYPE_NAMES[] = {
    {pimgen::PlaType::f, "f"},     {pimgen::PlaType::fd, "fd"}, {pimgen::PlaType::fr, "fr"},
    {pimgen::PlaType::fdr, "fdr"}, {pimgen::PlaType::r, "r"},   {pimgen::PlaType::dr, "dr"},
};
// Compares the table's length with the value of dr plus one, so it relies on dr being the last
// enumerator. It checks the count, not the order of the entries.
static_assert(static_cast<std::int32_t>(pimgen::PlaType::dr) + 1 ==
                  static_cast<std::int32_t>(sizeof TYPE_NAMES / sizeof TYPE_NAMES[0]),
              "every PLA type has a name");

// The module's exception classes of this file, made at import, kept for good.
PyObject* plaErrorType = nullptr;
// Both pointers are null until addPlaCalls() has run. The functions below borrow them when they
// raise, so neither reference may be released.
PyObject* limitErrorType = nullptr;

// A cover as the module holds it: shared by its Python object and a worker
// thread still at work on it, never changed once made.
using CoverPointer = std::shared_ptr<const pimgen::Cover>;

// Looks the name up by position, so type must be one of the values in TYPE_NAMES; there is no
// range check. The returned text is a literal and needs no freeing.
const char* typeName(pimgen::PlaType type)
{
    return TYPE_NAMES[static_cast<std::size_t>(type)].name;
}

pimgen::PlaType typeNamed(const std::string& name)
{
    // The match is exact and case-sensitive: "fd" is found, while "FD" and the empty string fall
    // through to the error.
    for (const TypeName& entry : TYPE_NAMES) {
        if (name == entry.name) {
            return entry.type;
        }
    }
    throw py::value_error("the PLA type is one of f, fd, fr, fdr, r and dr, not '" + name + "'");
}

// Raises a ValueError unless text has count characters, each one of allowed.
void checkPart(const std::string& text, std::size_t count, const char* allowed, const char* what)
{
    // With a count of 0 only the empty string passes. For a count of 3 and the characters "01-",
    // "1-0" passes, "1-" fails by its length and "1x0" by its x.
    if (text.size() != count || text.find_first_not_of(allowed) != std::string::npos) {
        throw py::value_error(std::string(what) + " '" + text + "' is not " +
                              std::to_string(count) + " of the characters " + allowed);
    }
}

// A list of strings from any iterable of str, each checked by check.
template <typename Check> std::vector<std::string> stringList(py::handle items, Check check)
{
    std::vector<std::string> strings;
    // A str is itself an iterable of str, so "ab" yields the two strings "a" and "b". An object
    // that can't be iterated makes py::iter raise.
    for (const py::handle item : py::iter(items)) {
        if (!py::isinstance<py::str>(item)) {
            throw py::type_error("a PLA name or part must be a str, not '" +
                                 std::string(Py_TYPE(item.ptr())->tp_name) + "'");
        }
        strings.push_back(item.cast<std::string>());
        // The check sees the stored copy and reports by throwing, which drops the whole list; a
        // caller never gets a partly checked one.
        check(strings.back());
    }
    return strings;
}

// A count of inputs or outputs: an int (or __index__) from low on.
std::int32_t plaCount(py::handle count, std::int32_t low, const char* what)
{
    // PyNumber_Index returns a new reference, hence the steal. It refuses floats and strings with
    // a TypeError rather than rounding or parsing them.
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(count.ptr()));
    if (!index) {
        throw py::error_already_set();
    }
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    // A result of -1 is ambiguous: it is the value of the int -1, but also the mark of an error.
    // Only a pending exception tells them apart, and a plain -1 goes on to the range check.
    if (overflow == 0 && value == -1 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    // Overflow must be tested along with the value, since an int too large for long long comes
    // back as -1 with overflow set and no exception pending. So 2**70 is caught by overflow, 2**40
    // by the comparison with INT32_MAX, and -1 by low.
    if (overflow != 0 || value < low || value > INT32_MAX) {
        throw py::value_error(std::string("the ") + what + " count " + std::string(py::str(index)) +
                              " is outside " + std::to_string(low) + ".." +
                              std::to_string(INT32_MAX));
    }
    // The range check above makes this narrowing lossless.
    return static_cast<std::int32_t>(value);
}

// Names of count items: none, or one str without blanks each.
std::vector<std::string> nameList(py::handle names, std::size_t count, const char* what)
{
    // Each name is checked for its form while the list is built; the number of names can be
    // compared with count only once the iterable is used up.
    std::vector<std::string> list = stringList(names, [what](const std::string& name) {
        if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos) {
            throw py::value_error(std::string("the ") + what + " name '" + name +
                                  "' is empty or holds a blank");
        }
    });
    // An empty list means that no names were given and passes for any count. Otherwise there must
    // be exactly one name per input or output: two names for three inputs are refused.
    if (!list.empty() && list.size() != count) {
        throw py::value_error(std::string("there are ") + std::to_string(list.size()) + " " + what +
                              " names for " + std::to_string(count) + " " + what + "s");
    }
    return list;
}

// Cover(inputs, outputs, cubes, type, input_names, output_names, phase):
// see COVER_DOC.
pimgen::Cover makeCover(py::handle inputs, py::handle outputs, py::handle cubes,
                        const std::string& type, py::handle inputNames, py::handle outputNames,
                        const std::string& phase)
{
    // The counts are read first because the names, the phase and each cube are measured against
    // them. Every failure throws, so no half-checked cover leaves this function.
    pimgen::Cover cover;
    // A cover may have no inputs, in which case each cube's input part must be empty, but it needs
    // at least one output.
    cover.inputs = plaCount(inputs, 0, "input");
    cover.outputs = plaCount(outputs, 1, "output");
    cover.type = typeNamed(type);
    const auto inputCount = static_cast<std::size_t>(cover.inputs);
    const auto outputCount = static_cast<std::size_t>(cover.outputs);
    cover.inputNames = nameList(inputNames, inputCount, "input");
    cover.outputNames = nameList(outputNames, outputCount, "output");
    // The empty string stands for a phase that was not given, so it skips the length check that it
    // would fail with one or more outputs.
    if (!phase.empty()) {
        checkPart(phase, outputCount, "01", "the phase");
    }
    cover.phase = phase;
    for (const py::handle cube : py::iter(cubes)) {
        // The conversion accepts any iterable, so a list of two strings serves as well as a tuple.
        // It also gives the cube a known size before its parts are read.
        const py::tuple pair = py::tuple(py::reinterpret_borrow<py::object>(cube));
        if (pair.size() != 2) {
            throw py::value_error("a cube is a pair of strings (inputs, outputs)");
        }
        // The callback checks nothing because the two parts have different lengths and alphabets;
        // stringList() only makes sure that both are str.
        std::vector<std::string> parts = stringList(pair, [](const std::string&) {});
        // With 3 inputs and 2 outputs, ("1-0", "1~") is a valid cube. The '~' is allowed in the
        // output part only.
        checkPart(parts[0], inputCount, "01-", "the input part");
        checkPart(parts[1], outputCount, "01-~", "the output part");
        // The strings are moved only after both checks, which still need to read them. The vector
        // parts is made afresh for each cube.
        cover.cubes.push_back({std::move(parts[0]), std::move(parts[1])});
    }
    return cover;
}

// A new tuple of strings.
py::tuple stringTuple(const std::vector<std::string>& strings)
{
    py::tuple tuple(strings.size());
    for (std::size_t index = 0; index < strings.size(); ++index) {
        // py::str decodes the bytes as UTF-8, the encoding in which stringList() received them
        // from Python.
        tuple[index] = py::str(strings[index]);
    }
    return tuple;
}

// A new str of text, or null with an exception set.
PyObject* newString(const std::string& text)
{
    // The length is passed explicitly, so the text need not end at its first null character. The
    // bytes are decoded as UTF-8.
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// A new (inputs, outputs) tuple of cube, or null with an exception set.
PyObject* newCubePair(const pimgen::Cube& cube)
{
    // Each step runs only if the one before it succeeded, so the first failure leaves its
    // exception set and pair null. PyTuple_Pack takes references of its own, so both strings are
    // released here on success and failure alike; Py_XDECREF accepts the nulls.
    PyObject* const inputs = newString(cube.inputs);
    PyObject* const outputs = inputs != nullptr ? newString(cube.outputs) : nullptr;
    PyObject* const pair = outputs != nullptr ? PyTuple_Pack(2, inputs, outputs) : nullptr;
    Py_XDECREF(inputs);
    Py_XDECREF(outputs);
    return pair;
}

// A new list of (inputs, outputs) tuples.
py::list cubeList(const std::vector<pimgen::Cube>& cubes)
{
    return newList(cubes.size(), [&cubes](std::size_t index) { return newCubePair(cubes[index]); });
}

// The constructor's arguments, for repr, equality and pickle.
py::tuple coverArguments(const pimgen::Cover& cover)
{
    // The order must stay that of makeCover()'s parameters, because __reduce__ hands this tuple to
    // the class as positional arguments. A cover of 2 inputs, 1 output and the cube ("1-", "1")
    // gives (2, 1, (('1-', '1'),), 'fd', (), (), '').
    return py::make_tuple(cover.inputs, cover.outputs, py::tuple(cubeList(cover.cubes)),
                          typeName(cover.type), stringTuple(cover.inputNames),
                          stringTuple(cover.outputNames), cover.phase);
}

// Covers of at most this many cubes show them in their repr.
constexpr std::size_t REPR_MAX_CUBES = 8;

std::string coverRepr(const pimgen::Cover& cover)
{
    // Eight cubes are still shown in full; from nine on only the counts are.
    if (cover.cubes.size() > REPR_MAX_CUBES) {
        return "<pimgen.Cover of " + std::to_string(cover.inputs) + " inputs, " +
               std::to_string(cover.outputs) + " outputs, " + std::to_string(cover.cubes.size()) +
               " cubes>";
    }
    // The repr of a tuple brings its own parentheses, so the result reads as a constructor call
    // that would rebuild the cover.
    return "pimgen.Cover" + std::string(py::repr(coverArguments(cover)));
}

// Cubes are compared in sequence, so two covers with the same cubes in another order are unequal.
// The Python attribute warnings takes no part.
bool coversEqual(const pimgen::Cover& a, const pimgen::Cover& b)
{
    const auto cubesEqual = [](const pimgen::Cube& x, const pimgen::Cube& y) {
        return x.inputs == y.inputs && x.outputs == y.outputs;
    };
    // std::equal gets both ends of both ranges, so covers with different numbers of cubes compare
    // unequal without reading past the shorter one.
    return a.inputs == b.inputs && a.outputs == b.outputs && a.type == b.type &&
           a.inputNames == b.inputNames && a.outputNames == b.outputNames && a.phase == b.phase &&
           std::equal(a.cubes.begin(), a.cubes.end(), b.cubes.begin(), b.cubes.end(), cubesEqual);
}

// Raises PlaError for a refused read or cover: "NAME:LINE: text", the
// line left out when none is at fault.
[[noreturn]] void throwPlaError(const std::string& name, const pimgen::PlaDiagnostics& diagnostics)
{
    const pimgen::PlaDiagnostics::Message& error = diagnostics.error;
    const std::string where =
        name + (error.line > 0 ? ":" + std::to_string(error.line) : std::string()) + ": ";
    // The exception object is made here rather than by PyErr_SetString, so that line and message
    // can be set on it before it is raised.
    py::object exception = py::reinterpret_borrow<py::object>(plaErrorType)(where + error.text);
    exception.attr("line") = error.line;
    exception.attr("message") = error.text;
    PyErr_SetObject(plaErrorType, exception.ptr());
    throw py::error_already_set();
}

// Raises the exception for a failed read of name.
[[noreturn]] void throwReadFailure(pimgen::Status status, const std::string& name,
                                   const pimgen::PlaDiagnostics& diagnostics)
{
    if (status == pimgen::Status::openFailed || status == pimgen::Status::readFailed) {
        // The reader's own text is preferred; the general text of the status fills in when there
        // is none.
        const std::string text = diagnostics.error.text.empty()
                                     ? std::string(pimgen::statusText(status))
                                     : diagnostics.error.text;
        // A tuple given as the value is spread out as the constructor's arguments, so OSError
        // takes text as its strerror and name as its filename.
        PyErr_SetObject(PyExc_OSError,
                        py::make_tuple(py::none(), text, py::str(name)).ptr()); // errno unknown
        throw py::error_already_set();
    }
    if (status == pimgen::Status::formatError) {
        throwPlaError(name, diagnostics);
    }
    throwOnFailure(status);
    // Keeps the [[noreturn]] promise should throwOnFailure() return for this status.
    throw std::runtime_error(pimgen::statusText(status));
}

// The warnings of a read, as (line, text) pairs.
py::tuple warningTuple(const pimgen::PlaDiagnostics& diagnostics)
{
    py::tuple warnings(diagnostics.warnings.size());
    for (std::size_t index = 0; index < diagnostics.warnings.size(); ++index) {
        warnings[index] =
            py::make_tuple(diagnostics.warnings[index].line, diagnostics.warnings[index].text);
    }
    return warnings;
}

// read_pla(): see READ_PLA_DOC. A path is read without the GIL; bytes and
// what a file object's read() returns are read from memory.
py::object readPlaCall(py::handle source)
{
    auto cover = std::make_shared<pimgen::Cover>();
    pimgen::PlaDiagnostics diagnostics;
    pimgen::Status status = pimgen::Status::ok;
    std::string name;
    // Bytes are deliberately not among the paths here, although PyUnicode_FSConverter would take
    // them: read_pla() treats bytes as PLA content.
    if (py::isinstance<py::str>(source) || PyObject_HasAttrString(source.ptr(), "__fspath__")) {
        PyObject* converted = nullptr;
        // The converter encodes the path for the file system and refuses embedded null characters,
        // which would cut short the c_str() passed below.
        if (PyUnicode_FSConverter(source.ptr(), &converted) == 0) {
            throw py::error_already_set();
        }
        // The steal takes over the converter's new reference; the std::string is a copy that
        // outlives it.
        const std::string path = py::reinterpret_steal<py::bytes>(converted);
        name = py::str(py::module_::import("os").attr("fsdecode")(source));
        // The lambda touches only C++ objects, as it must while the GIL is released.
        status = runWithoutGil([&path, &cover, &diagnostics] {
            return pimgen::readPlaFile(path.c_str(), *cover, diagnostics);
        });
    } else {
        py::object content = py::reinterpret_borrow<py::object>(source);
        name = "<bytes>";
        if (PyObject_HasAttrString(source.ptr(), "read") != 0) {
            // Calling read() runs Python code, so it happens here, with the GIL held. An object
            // without read is taken as the content itself.
            content = source.attr("read")();
            // The name attribute need not be a str: a file opened from a descriptor has an int
            // there, which py::str turns into text.
            name = py::hasattr(source, "name") ? std::string(py::str(source.attr("name")))
                                               : std::string("<file>");
        }
        // A file opened in text mode returns str, which has no buffer and would be refused below.
        if (py::isinstance<py::str>(content)) {
            content = content.attr("encode")("utf-8");
        }
        // This test must come before PyBytes_FromObject, which would also accept a list of ints
        // and turn [48, 49] into the bytes "01".
        if (PyObject_CheckBuffer(content.ptr()) == 0) {
            throw py::type_error("read_pla takes a path, bytes or a file object, not '" +
                                 std::string(Py_TYPE(source.ptr())->tp_name) + "'");
        }
        const py::bytes copied =
            py::reinterpret_steal<py::bytes>(PyBytes_FromObject(content.ptr()));
        if (!copied) {
            throw py::error_already_set();
        }
        // The parser reads this private copy, so a bytearray changed by another Python thread
        // while the GIL is released can't alter its input.
        const std::string bytes = copied;
        status = runWithoutGil([&bytes, &cover, &diagnostics] {
            return pimgen::readPlaText(bytes.data(), bytes.size(), *cover, diagnostics);
        });
    }
    if (status != pimgen::Status::ok) {
        throwReadFailure(status, name, diagnostics);
    }
    // The cast shares ownership with the new Python object instead of copying the cover. It needs
    // the non-const pointer because that is the class's holder type.
    py::object result = py::cast(std::shared_ptr<pimgen::Cover>(std::move(cover)));
    // Sets an attribute on this one object, which hides the empty tuple set on the class in
    // addCoverClass().
    result.attr("warnings") = warningTuple(diagnostics);
    return result;
}

// multi_output_primes(): see MULTI_OUTPUT_PRIMES_DOC.
py::list multiOutputPrimesCall(const std::shared_ptr<pimgen::Cover>& cover, long long maxPrimes)
{
    if (maxPrimes < 0) {
        throw py::value_error("max_primes is 0 (no limit) or more, not " +
                              std::to_string(maxPrimes));
    }
    pimgen::Options options;
    options.maxPrimes = static_cast<std::int64_t>(maxPrimes);
    // This copy of the pointer keeps the cover alive for the worker even if the Python object goes
    // away first.
    const CoverPointer shared = cover;
    const auto primes = std::make_shared<std::vector<pimgen::Cube>>();
    const auto statusSeen = std::make_shared<pimgen::Status>(pimgen::Status::ok);
    // The lambda captures the shared pointers by value and no local by reference, so its cover,
    // result and status stay valid even if this call is left by an exception while the worker is
    // still running.
    runCall(CallThread::worker, options, [shared, primes, statusSeen](const pimgen::Options& call) {
        *statusSeen = pimgen::findMultiOutputPrimes(*shared, call, *primes);
        const pimgen::Status seen = *statusSeen;
        // Failures of the cover's own are raised below, with their text.
        return seen == pimgen::Status::limitReached || seen == pimgen::Status::formatError
                   ? pimgen::Status::ok
                   : seen;
    });
    // The status is read from the shared copy, because runCall() was told ok for the two failures
    // handled here.
    const pimgen::Status status = *statusSeen;
    // With max_primes=5 the message reads "the cover has more than 5 multi-output primes".
    if (status == pimgen::Status::limitReached) {
        PyErr_SetString(limitErrorType, ("the cover has more than " + std::to_string(maxPrimes) +
                                         " multi-output primes")
                                            .c_str());
        throw py::error_already_set();
    }
    if (status == pimgen::Status::formatError) {
        PyErr_SetString(plaErrorType, "the cover is not consistent: a point is both ON and OFF");
        throw py::error_already_set();
    }
    return cubeList(*primes);
}

// pla_text(): see PLA_TEXT_DOC.
py::str plaTextCall(const pimgen::Cover& cover)
{
    std::string text;
    pimgen::plaText(cover, text);
    return py::str(text);
}

// Makes an exception class pimgen.NAME with base and doc, added to module.
PyObject* addException(py::module_& module, const char* name, PyObject* base, const char* doc)
{
    const std::string fullName = std::string("pimgen.") + name;
    // Python requires the dotted form "module.class" here and takes the part before the last dot
    // as the class's __module__.
    PyObject* const type = PyErr_NewExceptionWithDoc(fullName.c_str(), doc, base, nullptr);
    if (type == nullptr) {
        throw py::error_already_set();
    }
    module.add_object(name, py::handle(type)); // our reference is kept for good
    return type;
}

void addCoverClass(py::module_& module)
{
    // The shared_ptr holder lets read_pla() hand over its cover and multi_output_primes() share
    // one with a worker. dynamic_attr gives each object a dictionary, without which setting
    // warnings on it would fail.
    py::class_<pimgen::Cover, std::shared_ptr<pimgen::Cover>> coverClass(
        module, "Cover", py::dynamic_attr(), COVER_DOC);
    // Pickle finds a class by its module and name, so this makes it look for Cover in pimgen.
    coverClass.attr("__module__") = "pimgen";
    coverClass
        .def(py::init(&makeCover), COVER_INIT_DOC, py::arg("inputs"), py::arg("outputs"),
             py::arg("cubes") = py::tuple(), py::arg("type") = "fd",
             py::arg("input_names") = py::tuple(), py::arg("output_names") = py::tuple(),
             py::arg("phase") = "")
        .def_property_readonly(
            "inputs", [](const pimgen::Cover& cover) { return cover.inputs; }, "The input count.")
        .def_property_readonly(
            "outputs", [](const pimgen::Cover& cover) { return cover.outputs; },
            "The output count.")
        .def_property_readonly(
            "type", [](const pimgen::Cover& cover) { return typeName(cover.type); },
            "The PLA type, as .type spells it: 'f', 'fd', 'fr', 'fdr', 'r' or 'dr'.")
        .def_property_readonly(
            "input_names", [](const pimgen::Cover& cover) { return stringTuple(cover.inputNames); },
            "The names of .ilb, a tuple; empty when not given.")
        .def_property_readonly(
            "output_names",
            [](const pimgen::Cover& cover) { return stringTuple(cover.outputNames); },
            "The names of .ob, a tuple; empty when not given.")
        .def_property_readonly(
            "phase", [](const pimgen::Cover& cover) { return cover.phase; },
            "The .phase, one '0' or '1' per output; empty when not given.")
        .def_property_readonly(
            "cubes", [](const pimgen::Cover& cover) { return py::tuple(cubeList(cover.cubes)); },
            "The cubes in file order, a tuple of (inputs, outputs) strings.")
        .def("__eq__", &coversEqual, py::is_operator())
        .def("__repr__", &coverRepr)
        .def("__reduce__", [](const py::object& self) {
            // Unpickling calls the class with these arguments, so the cover passes through
            // makeCover() and its checks again. Attributes set on the object, warnings among them,
            // are not carried along.
            return py::make_tuple(self.attr("__class__"),
                                  coverArguments(self.cast<const pimgen::Cover&>()));
        });
    // The default for covers made by the constructor, which have no read to warn about.
    coverClass.attr("warnings") = py::tuple();
}

} // namespace

// The exception classes are made before the calls that raise them are registered. Cover comes
// before the functions that take it, so that pybind11 can show its Python name in their
// signatures.
void addPlaCalls(py::module_& module)
{
    plaErrorType = addException(module, "PlaError", PyExc_ValueError, PLA_ERROR_DOC);
    limitErrorType = addException(module, "LimitError", PyExc_RuntimeError, LIMIT_ERROR_DOC);
    addCoverClass(module);
    module.def("read_pla", &readPlaCall, READ_PLA_DOC, py::arg("source"));
    module.def("multi_output_primes", &multiOutputPrimesCall, MULTI_OUTPUT_PRIMES_DOC,
               py::arg("cover"), py::kw_only(), py::arg("max_primes") = 0);
    module.def("pla_text", &plaTextCall, PLA_TEXT_DOC, py::arg("cover"));
}

} // namespace pimgen::python
