// Arguments in and numbers out (see arguments.h). Numbers come from any
// iterable of ints; integer buffers such as numpy arrays are read without
// numpy.

#include "arguments.h"

#include <cstring>
#include <type_traits>

namespace pimgen::python
{

// Written without a narrowing cast, which C++17 leaves to the compiler for
// values above 2^31 - 1.
std::int32_t storedNumber(std::uint64_t value)
{
    if (value <= 0x7FFFFFFFu) {
        return static_cast<std::int32_t>(value);
    }
    return -static_cast<std::int32_t>(0xFFFFFFFFu - value) - 1;
}

std::uint64_t largestNumber(std::int32_t n)
{
    if (n >= NUMBER_BITS) {
        return 0xFFFFFFFFu;
    }
    return (std::uint64_t{1} << n) - 1u;
}

namespace
{

// ------------------------------------------------------------- numbers in

// Where the numbers of one set go, and what they are checked against.
struct NumberSink {
    std::vector<std::int32_t>& numbers; // appended to, in input order
    std::int32_t n;                     // the variable count
    std::uint64_t largest;              // the largest number allowed
    const char* what;                   // "minterm" or "don't-care", for messages
};

// The number a stored one stands for: its low min(n, 32) bits, unsigned.
std::uint32_t callerNumber(std::int32_t n, std::int32_t stored)
{
    return static_cast<std::uint32_t>(stored) & static_cast<std::uint32_t>(largestNumber(n));
}

// Raises the exception now set unless it is a TypeError, which the caller
// replaces with its own message: what an iterable or an element raised of
// its own reaches the caller as it is.
void throwUnlessTypeError()
{
    if (PyErr_ExceptionMatches(PyExc_TypeError) == 0) {
        throw py::error_already_set();
    }
    PyErr_Clear();
}

// Raises the ValueError for a number outside 0..sink.largest, written as
// number.
[[noreturn]] void throwOutOfRange(const NumberSink& sink, const std::string& number)
{
    std::string message = std::string(sink.what) + " " + number + " is outside 0.." +
                          std::to_string(sink.largest) + " for " + std::to_string(sink.n) +
                          (sink.n == 1 ? " variable" : " variables");
    if (sink.n > NUMBER_BITS) {
        message += " (a number has 32 bits above 32 variables)";
    }
    throw py::value_error(message);
}

// Appends one element of a sequence or an iterator: an int or anything
// with __index__ (numpy's integer scalars, say).
void appendObject(const NumberSink& sink, py::handle item)
{
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(item.ptr()));
    if (!index) {
        throwUnlessTypeError();
        throw py::type_error(std::string("a ") + sink.what + " must be an int, not '" +
                             Py_TYPE(item.ptr())->tp_name + "'");
    }
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow == 0 && value == -1 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    if (overflow != 0 || value < 0 || static_cast<unsigned long long>(value) > sink.largest) {
        throwOutOfRange(sink, py::str(index));
    }
    sink.numbers.push_back(storedNumber(static_cast<std::uint64_t>(value)));
}

// Appends every element of a 1-dimensional buffer of Element. A buffer may
// leave out its shape and strides (ctypes does) when it is contiguous.
template <typename Element> void appendElements(const NumberSink& sink, const Py_buffer& view)
{
    const char* const data = static_cast<const char*>(view.buf);
    const Py_ssize_t count = view.shape != nullptr ? view.shape[0] : view.len / view.itemsize;
    const Py_ssize_t stride = view.strides != nullptr ? view.strides[0] : view.itemsize;
    sink.numbers.reserve(sink.numbers.size() + static_cast<std::size_t>(count));
    for (Py_ssize_t index = 0; index < count; ++index) {
        Element value;
        std::memcpy(&value, data + index * stride, sizeof value);
        bool inRange = static_cast<std::uint64_t>(value) <= sink.largest;
        if constexpr (std::is_signed_v<Element>) {
            inRange = value >= 0 && inRange;
        }
        if (!inRange) {
            throwOutOfRange(sink, std::to_string(value));
        }
        sink.numbers.push_back(storedNumber(static_cast<std::uint64_t>(value)));
    }
}

// True when the host stores the low byte of a word first.
bool hostIsLittleEndian()
{
    const std::uint16_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// The element of a buffer format: one integer letter, after at most one
// byte-order character that matches the host's.
enum class ElementKind : std::uint8_t { other, signedInteger, unsignedInteger };

ElementKind elementKind(const char* format)
{
    if (format == nullptr) {
        return ElementKind::unsignedInteger; // no format means bytes ("B")
    }
    const bool little = hostIsLittleEndian();
    if (format[0] != '\0' && std::strchr("@=<>!", format[0]) != nullptr) {
        const bool foreign =
            (format[0] == '<' && !little) || ((format[0] == '>' || format[0] == '!') && little);
        if (foreign) {
            return ElementKind::other;
        }
        ++format;
    }
    if (format[0] == '\0' || format[1] != '\0') {
        return ElementKind::other;
    }
    if (std::strchr("bhilqn", format[0]) != nullptr) {
        return ElementKind::signedInteger;
    }
    if (std::strchr("BHILQN?", format[0]) != nullptr) {
        return ElementKind::unsignedInteger;
    }
    return ElementKind::other;
}

// Appends the elements of view if they are integers of 1, 2, 4 or 8 bytes
// in the host's byte order and view has one dimension; returns false, with
// nothing appended, for any other buffer.
bool appendView(const NumberSink& sink, const Py_buffer& view)
{
    const ElementKind kind = elementKind(view.format);
    if (kind == ElementKind::other || view.ndim != 1) {
        return false;
    }
    const bool isSigned = kind == ElementKind::signedInteger;
    switch (view.itemsize) {
    case 1:
        isSigned ? appendElements<std::int8_t>(sink, view)
                 : appendElements<std::uint8_t>(sink, view);
        return true;
    case 2:
        isSigned ? appendElements<std::int16_t>(sink, view)
                 : appendElements<std::uint16_t>(sink, view);
        return true;
    case 4:
        isSigned ? appendElements<std::int32_t>(sink, view)
                 : appendElements<std::uint32_t>(sink, view);
        return true;
    case 8:
        isSigned ? appendElements<std::int64_t>(sink, view)
                 : appendElements<std::uint64_t>(sink, view);
        return true;
    default:
        return false;
    }
}

// Releases a buffer view when it goes out of scope.
struct BufferView {
    Py_buffer view{};
    bool held = false;
    BufferView() = default;
    BufferView(const BufferView&) = delete;
    BufferView& operator=(const BufferView&) = delete;
    ~BufferView()
    {
        if (held) {
            PyBuffer_Release(&view);
        }
    }
};

// Appends the numbers of an object that offers an integer buffer (a numpy
// array, array.array, bytes); false, with nothing appended, otherwise.
bool appendBuffer(const NumberSink& sink, py::handle numbers)
{
    if (PyObject_CheckBuffer(numbers.ptr()) == 0) {
        return false;
    }
    BufferView buffer;
    if (PyObject_GetBuffer(numbers.ptr(), &buffer.view, PyBUF_RECORDS_RO) != 0) {
        PyErr_Clear();
        return false;
    }
    buffer.held = true;
    return appendView(sink, buffer.view);
}

// Appends the numbers of a list or a tuple, reading its length and items
// afresh each time, as an element's __index__ may change the list.
void appendSequence(const NumberSink& sink, py::handle sequence)
{
    PyObject* const object = sequence.ptr();
    sink.numbers.reserve(sink.numbers.size() +
                         static_cast<std::size_t>(PySequence_Fast_GET_SIZE(object)));
    for (Py_ssize_t index = 0; index < PySequence_Fast_GET_SIZE(object); ++index) {
        const py::object item =
            py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(object, index));
        appendObject(sink, item);
    }
}

// Appends the numbers of any iterable of ints, in its order.
void appendNumbers(const NumberSink& sink, py::handle numbers)
{
    if (PyList_CheckExact(numbers.ptr()) || PyTuple_CheckExact(numbers.ptr())) {
        appendSequence(sink, numbers);
        return;
    }
    if (appendBuffer(sink, numbers)) {
        return;
    }
    const py::object iterator = py::reinterpret_steal<py::object>(PyObject_GetIter(numbers.ptr()));
    if (!iterator) {
        throwUnlessTypeError();
        throw py::type_error(std::string("the ") + sink.what +
                             "s must be an iterable of ints, not '" +
                             Py_TYPE(numbers.ptr())->tp_name + "'");
    }
    const Py_ssize_t hint = PyObject_LengthHint(numbers.ptr(), 0);
    if (hint < 0) {
        throw py::error_already_set(); // list() raises it too
    }
    sink.numbers.reserve(sink.numbers.size() + static_cast<std::size_t>(hint));
    for (py::object item = py::reinterpret_steal<py::object>(PyIter_Next(iterator.ptr())); item;
         item = py::reinterpret_steal<py::object>(PyIter_Next(iterator.ptr()))) {
        appendObject(sink, item);
    }
    if (PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
}

// The variable count: an int (or __index__) from 0 to MAX_VARIABLES.
std::int32_t variableCount(py::handle variables)
{
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(variables.ptr()));
    if (!index) {
        throwUnlessTypeError();
        throw py::type_error(std::string("the variable count must be an int, not '") +
                             Py_TYPE(variables.ptr())->tp_name + "'");
    }
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow == 0 && value == -1 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    if (overflow != 0 || value < 0 || value > pimgen::MAX_VARIABLES) {
        throw py::value_error("the variable count " + std::string(py::str(index)) +
                              " is outside 0.." + std::to_string(pimgen::MAX_VARIABLES));
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

// A new function from a variable count and two iterables of numbers, each
// number checked against the count.
pimgen::Function makeFunction(py::handle variables, py::handle minterms, py::handle dontCares)
{
    pimgen::Function function;
    function.variables = variableCount(variables);
    const std::uint64_t largest = largestNumber(function.variables);
    appendNumbers({function.minterms, function.variables, largest, "minterm"}, minterms);
    appendNumbers({function.dontCares, function.variables, largest, "don't-care"}, dontCares);
    return function;
}

// Keeps the low min(n, 32) bits of every number, as the report prints
// them, so that a Function read holds only numbers it could be given.
void foldNumbers(pimgen::Function& function)
{
    const std::uint64_t largest = largestNumber(function.variables);
    for (std::vector<std::int32_t>* numbers : {&function.minterms, &function.dontCares}) {
        for (std::int32_t& number : *numbers) {
            number = storedNumber(static_cast<std::uint32_t>(number) & largest);
        }
    }
}

// A new tuple of a function's numbers as the caller gives them.
py::tuple numberTuple(std::int32_t n, const std::vector<std::int32_t>& numbers)
{
    py::tuple tuple(numbers.size());
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        PyObject* const number = PyLong_FromUnsignedLong(callerNumber(n, numbers[index]));
        if (number == nullptr) {
            throw py::error_already_set();
        }
        PyTuple_SET_ITEM(tuple.ptr(), static_cast<Py_ssize_t>(index), number); // the tuple owns it
    }
    return tuple;
}

std::vector<std::string> engineNames()
{
    std::vector<std::string> names;
    const char* name = nullptr;
    for (std::int32_t value = 0;
         (name = pimgen::engineName(static_cast<pimgen::Engine>(value))) != nullptr; ++value) {
        names.emplace_back(name);
    }
    return names;
}

pimgen::Engine engineFromName(const std::string& name)
{
    pimgen::Engine engine = pimgen::Engine::automatic;
    if (pimgen::engineNamed(name.c_str(), engine)) {
        return engine;
    }
    const std::vector<std::string> names = engineNames();
    std::string choices;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const bool last = index + 1 == names.size();
        choices += (index == 0 ? "'" : last ? " or '" : ", '") + names[index] + "'";
    }
    throw py::value_error("the engine is " + choices + ", not '" + name + "'");
}

} // namespace pimgen::python
