// The extension module pimgen._pimgen: the library's calls for Python, with
// Python's conventions at the edge.
//
// - Numbers come from any iterable of ints (integer buffers such as numpy
//   arrays are read without numpy) and are checked against the variable
//   count: a number the description format would fold into range is a
//   ValueError here.
// - Failures are exceptions: ValueError, TypeError, MemoryError, and the
//   module's ReadError classes, whose messages are the pimgen command's.
// - A call that finds primes runs without the GIL on a thread of its own,
//   while the calling thread runs Python's signal handlers every
//   SIGNAL_POLL_INTERVAL; a handler that raises (Ctrl-C) cancels the
//   library call through Options::cancel, and its exception propagates.
//
// pimgen/__init__.py re-exports everything under the name pimgen.

// Python.h, which pybind11 includes, comes before every standard header, as
// Python asks: it sets feature macros that those headers read.
#include "pybind11/pybind11.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <pimgen/pimgen.hpp>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace py = pybind11;

namespace
{

// Calls of at most this many variables and numbers run on the calling
// thread: 2^12 points take every engine well under the time that starting a
// thread costs, so such a call needs no cancellation.
constexpr std::int32_t INLINE_MAX_VARIABLES = 12;
constexpr std::size_t INLINE_MAX_NUMBERS = std::size_t{1} << 16;

// How often a waiting call runs the signal handlers: Ctrl-C is answered
// well within 0.2 s, and taking the GIL 50 times a second costs nothing
// measurable.
constexpr std::chrono::milliseconds SIGNAL_POLL_INTERVAL{20};

// How long an interrupted call may take to stop before its exception
// propagates without it. The library stops within milliseconds in most of
// its work, but not inside every sort of millions of primes.
constexpr std::chrono::milliseconds CANCEL_WAIT{50};

// Strings made between two runs of the signal handlers while a list of
// primes is built (a few milliseconds of work).
constexpr std::size_t SIGNAL_POLL_STRIDE = std::size_t{1} << 16;

// Numbers above 31 variables: only the low 32 bits exist.
constexpr std::int32_t NUMBER_BITS = 32;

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

// ------------------------------------------------------------- numbers in

// Where the numbers of one set go, and what they are checked against.
struct NumberSink {
    std::vector<std::int32_t>& numbers; // appended to, in input order
    std::int32_t n;                     // the variable count
    std::uint64_t largest;              // the largest number allowed
    const char* what;                   // "minterm" or "don't-care", for messages
};

// The largest number a caller may give for n variables: 2^n - 1, or
// 2^32 - 1 from 32 variables on.
std::uint64_t largestNumber(std::int32_t n)
{
    if (n >= NUMBER_BITS) {
        return 0xFFFFFFFFu;
    }
    return (std::uint64_t{1} << n) - 1u;
}

// The library's form of a number from 0 to 2^32 - 1: the same 32 bits,
// read as signed (written without a narrowing cast, which C++17 leaves to
// the compiler for values above 2^31 - 1).
std::int32_t storedNumber(std::uint64_t value)
{
    if (value <= 0x7FFFFFFFu) {
        return static_cast<std::int32_t>(value);
    }
    return -static_cast<std::int32_t>(0xFFFFFFFFu - value) - 1;
}

// The number a stored one stands for: its low min(n, 32) bits, unsigned.
std::uint32_t callerNumber(std::int32_t n, std::int32_t stored)
{
    return static_cast<std::uint32_t>(stored) & static_cast<std::uint32_t>(largestNumber(n));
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
        PyErr_Clear();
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
        PyErr_Clear();
        throw py::type_error(std::string("the ") + sink.what +
                             "s must be an iterable of ints, not '" +
                             Py_TYPE(numbers.ptr())->tp_name + "'");
    }
    const Py_ssize_t hint = PyObject_LengthHint(numbers.ptr(), 0);
    if (hint < 0) {
        PyErr_Clear();
    } else {
        sink.numbers.reserve(sink.numbers.size() + static_cast<std::size_t>(hint));
    }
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
        PyErr_Clear();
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

// A function as the module holds it: shared by its Python object and any
// worker thread still at work on it, never changed once made.
using FunctionPointer = std::shared_ptr<const pimgen::Function>;

// The function a call works on: first itself when it is a Function (then
// neither set of numbers may be given), else one made from the arguments.
FunctionPointer callFunction(py::handle first, py::handle minterms, py::handle dontCares)
{
    if (py::isinstance<pimgen::Function>(first)) {
        if (!minterms.is_none() || !dontCares.is_none()) {
            throw py::type_error("a Function carries its own minterms and don't-cares: pass it "
                                 "alone (and the engine by keyword)");
        }
        return first.cast<std::shared_ptr<pimgen::Function>>();
    }
    if (minterms.is_none()) {
        throw py::type_error("the minterms are missing: pass a variable count and the minterms, "
                             "or a Function");
    }
    return std::make_shared<const pimgen::Function>(
        makeFunction(first, minterms, dontCares.is_none() ? py::tuple() : dontCares));
}

// The engine named by the argument engine.
pimgen::Engine engineFromName(const std::string& name)
{
    pimgen::Engine engine = pimgen::Engine::automatic;
    if (pimgen::engineNamed(name.c_str(), engine)) {
        return engine;
    }
    throw py::value_error("the engine is 'automatic', 'dense' or 'recursive', not '" + name + "'");
}

// ------------------------------------------------------ calls without GIL

// A call of the library; it runs without the GIL and stops early, with
// Status::cancelled, once options.cancel is set. It owns what it works on
// (shared pointers), as a worker may outlive the Python call that started it.
using LibraryCall = std::function<pimgen::Status(const pimgen::Options& options)>;

// One call on a worker thread: what the worker and the waiting thread
// share. Each holds a shared pointer; the last to let go frees it.
struct WorkerState {
    LibraryCall call;                 // owns what it works on
    pimgen::Options options;          // cancel points to the flag below
    std::atomic<bool> cancel{false};  // set once a signal handler raised
    std::mutex mutex;                 // guards done, status and failure
    std::condition_variable finished; // notified once, when the call has returned
    bool done = false;                // the call has returned
    pimgen::Status status = pimgen::Status::ok;
    std::exception_ptr failure; // what the call threw, if anything
};

// The worker thread: runs the call and says that it is done.
void runWorker(const std::shared_ptr<WorkerState>& state)
{
    pimgen::Status status = pimgen::Status::ok;
    std::exception_ptr failure;
    try {
        status = state->call(state->options);
    } catch (...) {
        failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->status = status;
    state->failure = failure;
    state->done = true;
    state->finished.notify_one();
}

// Runs the pending signal handlers, taking the GIL for it. True when one
// raised; its exception is then set on this thread.
bool signalHandlerRaised()
{
    const py::gil_scoped_acquire gil;
    return PyErr_CheckSignals() != 0;
}

// Waits, without the GIL, until the worker is done, running the signal
// handlers every SIGNAL_POLL_INTERVAL. True as soon as a handler raised.
bool waitAnsweringSignals(WorkerState& state)
{
    std::unique_lock<std::mutex> lock(state.mutex);
    while (!state.finished.wait_for(lock, SIGNAL_POLL_INTERVAL, [&state] { return state.done; })) {
        lock.unlock();
        const bool raised = signalHandlerRaised();
        lock.lock();
        if (raised) {
            return true;
        }
    }
    return false;
}

// Cancels the call and gives it CANCEL_WAIT to stop. True if it stopped.
bool cancelCall(WorkerState& state)
{
    state.cancel.store(true);
    std::unique_lock<std::mutex> lock(state.mutex);
    return state.finished.wait_for(lock, CANCEL_WAIT, [&state] { return state.done; });
}

// Runs the call of state on a thread of its own. A signal handler that
// raises cancels it, and its exception propagates once the worker has
// stopped, or after CANCEL_WAIT without it: the worker then ends on its
// own, holding what it works on.
pimgen::Status runOnWorker(const std::shared_ptr<WorkerState>& state)
{
    bool interrupted = false;
    {
        const py::gil_scoped_release noGil;
        std::thread worker(runWorker, state);
        interrupted = waitAnsweringSignals(*state);
        if (interrupted && !cancelCall(*state)) {
            worker.detach();
        } else {
            worker.join();
        }
    }
    if (interrupted) {
        throw py::error_already_set();
    }
    if (state->failure) {
        std::rethrow_exception(state->failure);
    }
    return state->status;
}

// True for a call small enough to run on the calling thread.
bool runsInline(const pimgen::Function& function)
{
    return function.variables <= INLINE_MAX_VARIABLES &&
           function.minterms.size() + function.dontCares.size() <= INLINE_MAX_NUMBERS;
}

// Raises the Python exception for a failed library call.
void throwOnFailure(pimgen::Status status)
{
    switch (status) {
    case pimgen::Status::ok:
        return;
    case pimgen::Status::outOfMemory:
        throw std::bad_alloc();
    case pimgen::Status::variableCountOutOfRange:
    case pimgen::Status::badArgument:
        throw py::value_error(pimgen::statusText(status));
    default:
        throw std::runtime_error(pimgen::statusText(status));
    }
}

// Runs call with engine, without the GIL and cancellable by Ctrl-C unless
// function is small, and raises its failure.
void runCall(const pimgen::Function& function, pimgen::Engine engine, LibraryCall call)
{
    const auto state = std::make_shared<WorkerState>();
    state->call = std::move(call);
    state->options.engine = engine;
    state->options.cancel = &state->cancel;
    if (!runsInline(function)) {
        throwOnFailure(runOnWorker(state));
        return;
    }
    pimgen::Status status = pimgen::Status::ok;
    {
        const py::gil_scoped_release noGil;
        status = state->call(state->options);
    }
    throwOnFailure(status);
}

// The primes of a call's function, in the report's order.
std::vector<pimgen::Prime> findCallPrimes(const FunctionPointer& function,
                                          const std::string& engineName)
{
    const pimgen::Engine engine = engineFromName(engineName);
    const auto primes = std::make_shared<std::vector<pimgen::Prime>>();
    runCall(*function, engine, [function, primes](const pimgen::Options& options) {
        return pimgen::findPrimes(*function, options, *primes);
    });
    return std::move(*primes);
}

// ------------------------------------------------------------ results out

// Writes the text of prime over n variables into text, which has room for
// n characters: '0' for each position left of the 32 rightmost, then one
// character per bit of the masks, the most significant first.
void fillPrimeText(std::int32_t n, pimgen::Prime prime, Py_UCS1* text)
{
    const std::int32_t width = n < NUMBER_BITS ? n : NUMBER_BITS;
    const std::size_t leading = static_cast<std::size_t>(n - width);
    std::memset(text, '0', leading);
    Py_UCS1* position = text + leading;
    for (std::int32_t bit = width - 1; bit >= 0; --bit) {
        // The index is the bit of ones plus twice the bit of dashes: 0 and
        // 1 where the position holds no dash, 2 (never 3) where it does.
        const std::uint32_t one = (prime.ones >> bit) & 1u;
        const std::uint32_t dash = (prime.dashes >> bit) & 1u;
        *position++ = static_cast<Py_UCS1>("01--"[one | (dash << 1)]);
    }
}

// Runs the signal handlers while a long list is built; a handler that
// raises ends the call.
void answerSignals(std::size_t made)
{
    if (made % SIGNAL_POLL_STRIDE == 0 && PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
}

// A new list of the primes' texts, each made in place in its string.
py::list primeTextList(std::int32_t n, const std::vector<pimgen::Prime>& primes)
{
    py::list texts(primes.size());
    for (std::size_t index = 0; index < primes.size(); ++index) {
        answerSignals(index + 1);
        PyObject* const text = PyUnicode_New(n, 127);
        if (text == nullptr) {
            throw py::error_already_set();
        }
        fillPrimeText(n, primes[index], PyUnicode_1BYTE_DATA(text));
        PyList_SET_ITEM(texts.ptr(), static_cast<Py_ssize_t>(index), text); // the list owns it
    }
    return texts;
}

// A new list of (ones, dashes) tuples.
py::list primeMaskList(const std::vector<pimgen::Prime>& primes)
{
    py::list masks(primes.size());
    for (std::size_t index = 0; index < primes.size(); ++index) {
        answerSignals(index + 1);
        py::tuple pair = py::make_tuple(primes[index].ones, primes[index].dashes);
        PyList_SET_ITEM(masks.ptr(), static_cast<Py_ssize_t>(index), pair.release().ptr());
    }
    return masks;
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

// ------------------------------------------------------ the module's calls

// primes(): see PRIMES_DOC.
py::list primesCall(py::handle first, py::handle minterms, py::handle dontCares,
                    const std::string& engine)
{
    const FunctionPointer function = callFunction(first, minterms, dontCares);
    return primeTextList(function->variables, findCallPrimes(function, engine));
}

// prime_masks(): see PRIME_MASKS_DOC.
py::list primeMasksCall(py::handle first, py::handle minterms, py::handle dontCares,
                        const std::string& engine)
{
    return primeMaskList(findCallPrimes(callFunction(first, minterms, dontCares), engine));
}

// report(): see REPORT_DOC.
py::str reportCall(py::handle first, py::handle minterms, py::handle dontCares,
                   const std::string& engineName)
{
    const FunctionPointer function = callFunction(first, minterms, dontCares);
    const pimgen::Engine engine = engineFromName(engineName);
    const auto report = std::make_shared<std::string>();
    runCall(*function, engine, [function, report](const pimgen::Options& options) {
        return pimgen::reportText(*function, options, *report);
    });
    PyObject* const text =
        PyUnicode_DecodeASCII(report->data(), static_cast<Py_ssize_t>(report->size()), "strict");
    if (text == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(text);
}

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

// read(): see READ_DOC. The file is read without the GIL.
pimgen::Function readCall(py::handle path)
{
    PyObject* converted = nullptr;
    if (PyUnicode_FSConverter(path.ptr(), &converted) == 0) {
        throw py::error_already_set();
    }
    const std::string pathBytes = py::reinterpret_steal<py::bytes>(converted);
    pimgen::Function function;
    pimgen::Status status = pimgen::Status::ok;
    {
        const py::gil_scoped_release noGil;
        status = pimgen::readDescriptionFile(pathBytes.c_str(), function);
    }
    if (status != pimgen::Status::ok) {
        throwReadFailure(status, path);
    }
    foldNumbers(function);
    return function;
}

// ----------------------------------------------------------- the Function

// Functions of at most this many numbers show them in their repr.
constexpr std::size_t REPR_MAX_NUMBERS = 16;

// The constructor call for a small function, a summary for a large one.
std::string functionRepr(const pimgen::Function& function)
{
    const std::size_t count = function.minterms.size() + function.dontCares.size();
    if (count > REPR_MAX_NUMBERS) {
        return "<pimgen.Function of " + std::to_string(function.variables) + " variables, " +
               std::to_string(function.minterms.size()) + " minterms, " +
               std::to_string(function.dontCares.size()) + " don't-cares>";
    }
    const std::string minterms = py::repr(numberTuple(function.variables, function.minterms));
    const std::string dontCares = py::repr(numberTuple(function.variables, function.dontCares));
    return "pimgen.Function(" + std::to_string(function.variables) + ", " + minterms + ", " +
           dontCares + ")";
}

// Equal variable counts and the same numbers in the same order.
bool functionsEqual(const pimgen::Function& a, const pimgen::Function& b)
{
    return a.variables == b.variables && a.minterms == b.minterms && a.dontCares == b.dontCares;
}

// What pickle keeps of a Function: the constructor's three arguments.
py::tuple functionState(const pimgen::Function& function)
{
    return py::make_tuple(function.variables, numberTuple(function.variables, function.minterms),
                          numberTuple(function.variables, function.dontCares));
}

// The Function of a pickled state, checked as the constructor checks.
pimgen::Function functionFromState(const py::tuple& state)
{
    if (state.size() != 3) {
        throw py::value_error("a Function's state is (variables, minterms, dontcares)");
    }
    return makeFunction(state[0], state[1], state[2]);
}

// --------------------------------------------------------------- the docs

const char* const MODULE_DOC = R"(Every prime implicant of a single-output Boolean function.

The primes are those that the tabular (Quine-McCluskey) method finds, in the
order it leaves them, which is also the order of the pimgen command's report.
Import it as pimgen; this extension module is its implementation.)";

const char* const FUNCTION_DOC =
    R"(Function(variables, minterms=(), dontcares=())

A Boolean function of `variables` inputs: its ON-set `minterms` and its
don't-care set `dontcares`, each a tuple of ints in the order given.

Numbers run from 0 to 2**variables - 1 (from 32 variables on, to 2**32 - 1:
only the low 32 bits of a number exist). Copies are kept: like the order,
they change the report but not the set of primes. Every call that takes a
variable count and numbers also takes a Function in their place. Functions
compare equal when all three attributes are equal; they pickle.)";

const char* const PRIMES_DOC =
    R"(primes(variables, minterms, dontcares=(), engine='automatic') -> list[str]
primes(function, *, engine='automatic') -> list[str]

Every prime implicant, in the report's order, as a string of '0', '1' and
'-' per variable, the leftmost variable (the highest bit) first.

variables: the variable count, 0 to 1073741823.
minterms, dontcares: any iterables of ints (lists, ranges, numpy integer
    arrays), 0 to 2**variables - 1, or to 2**32 - 1 above 31 variables.
function: a Function, in place of the three arguments above.
engine: 'automatic', 'dense' (the bitmap walk, up to 24 variables) or
    'recursive'; each gives the same primes in the same order.

Raises ValueError for a number or a count out of range and for an unknown
engine, TypeError for arguments of the wrong type, MemoryError when memory
runs out, KeyboardInterrupt when Ctrl-C stops the call. The call runs
without the GIL.)";

const char* const PRIME_MASKS_DOC =
    R"(prime_masks(variables, minterms, dontcares=(), engine='automatic') -> list[tuple[int, int]]
prime_masks(function, *, engine='automatic') -> list[tuple[int, int]]

The primes of primes() as (ones, dashes) pairs of ints, in the same order:
bit b of a mask stands for the variable whose text position is
variables - 1 - b. Above 32 variables only the low 32 variables can hold a
1 or a dash; the others are 0 in every prime. Takes and raises what
primes() does.)";

const char* const REPORT_DOC =
    R"(report(variables, minterms, dontcares=(), engine='automatic') -> str
report(function, *, engine='automatic') -> str

The report that the pimgen command prints for the function, byte for byte:
an empty line, .i with the count, the .m and .d numbers (each followed by a
space; from 32 variables on, numbers of 2**31 or more print as negative),
.p with the prime count, one line per prime and .end. Takes and raises
what primes() does.)";

const char* const READ_DOC = R"(read(path) -> Function

Reads a description file, the pimgen command's input, as that command does,
numbers folded into range by the file format's rule (they keep their low
min(variables, 32) bits). report(read(path)) is what `pimgen path` prints
for a file that reads.

Raises a ReadError subclass whose message is the command's: OpenError
("File open error!!", also an OSError), FormatError ("Format Error!!"),
UnknownOptionError ("Unknown Options!!"), ReadFailedError ("Read PLA file
failed!!"). Its attribute path is the path given.)";

const char* const READ_ERROR_DOC =
    "A description file could not be read; str(error) is the pimgen command's\n"
    "message and error.path the path given.";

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

// The class Function, held by shared pointer.
void addFunctionClass(py::module_& module)
{
    // Held by shared pointer, so that a worker thread can hold it too.
    py::class_<pimgen::Function, std::shared_ptr<pimgen::Function>> functionClass(
        module, "Function", FUNCTION_DOC);
    // Named as the package shows it, so that pickle finds it there.
    functionClass.attr("__module__") = "pimgen";
    functionClass
        .def(py::init(&makeFunction), py::arg("variables"), py::arg("minterms") = py::tuple(),
             py::arg("dontcares") = py::tuple())
        .def_property_readonly(
            "variables", [](const pimgen::Function& function) { return function.variables; },
            "The variable count.")
        .def_property_readonly(
            "minterms",
            [](const pimgen::Function& function) {
                return numberTuple(function.variables, function.minterms);
            },
            "The ON-set, a tuple of ints in input order.")
        .def_property_readonly(
            "dontcares",
            [](const pimgen::Function& function) {
                return numberTuple(function.variables, function.dontCares);
            },
            "The don't-care set, a tuple of ints in input order.")
        .def("__eq__", &functionsEqual, py::is_operator())
        .def("__repr__", &functionRepr)
        .def(py::pickle(&functionState, &functionFromState));
}

// The three arguments of a function, or a Function, then the engine.
template <typename Call>
void addCall(py::module_& module, const char* name, Call call, const char* doc)
{
    module.def(name, call, doc, py::arg("variables"), py::arg("minterms") = py::none(),
               py::arg("dontcares") = py::none(), py::arg("engine") = "automatic");
}

} // namespace

PYBIND11_MODULE(_pimgen, module)
{
    py::options options;
    options.disable_function_signatures();
    module.doc() = MODULE_DOC;
    module.attr("__version__") = pimgen::versionText();
    addReadErrors(module);
    addFunctionClass(module);
    addCall(module, "primes", &primesCall, PRIMES_DOC);
    addCall(module, "prime_masks", &primeMasksCall, PRIME_MASKS_DOC);
    addCall(module, "report", &reportCall, REPORT_DOC);
    module.def("read", &readCall, READ_DOC, py::arg("path"));
}
