// Library calls without the GIL: the worker thread and the signal machine.
//
// A call that may take long runs on a thread of its own, while the calling
// thread runs Python's signal handlers every SIGNAL_POLL_INTERVAL; a
// handler that raises (Ctrl-C) cancels the library call through
// Options::cancel, and its exception propagates.
#pragma once

#include "pybind11/pybind11.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <pimgen/pimgen.hpp>

namespace pimgen::python
{

namespace py = pybind11;

// A call of the library; it runs without the GIL and stops early, with
// Status::cancelled, once options.cancel is set. It owns what it works on
// (shared pointers), as a worker may outlive the Python call that started it.
using LibraryCall = std::function<pimgen::Status(const pimgen::Options& options)>;

// Where a call runs: on the calling thread (small calls, which need no
// cancellation) or on a worker, cancellable by Ctrl-C.
enum class CallThread : std::uint8_t { caller, worker };

// The thread for a call on function: the caller's when it is small.
CallThread callThread(const pimgen::Function& function);

// Runs call with the given options (their cancel flag is the call's own),
// without the GIL, and raises its failure.
void runCall(CallThread thread, const pimgen::Options& options, LibraryCall call);

// Runs call on this thread without the GIL and returns its status.
pimgen::Status runWithoutGil(const std::function<pimgen::Status()>& call);

// Raises the Python exception for a failed library call.
void throwOnFailure(pimgen::Status status);

// Called once per item while a long list is built (made counts from 1):
// now and then runs the signal handlers on the thread that has them, and
// lets other threads have the GIL for a moment. False when a handler
// raised; its exception is then set. When the interpreter exits meanwhile,
// taking the GIL back ends this thread by unwinding its stack: hold what
// is being built in plain pointers, as newList does, not in objects whose
// destructors need the GIL.
bool keepAnswering(std::size_t made);

// A new list of count items, item i made by makeItem(i) as a new reference
// (null, with an exception set, when it fails). Answers signals between
// items; raises what a signal handler or makeItem raised.
template <typename MakeItem> py::list newList(std::size_t count, MakeItem makeItem)
{
    PyObject* const list = PyList_New(static_cast<Py_ssize_t>(count));
    if (list == nullptr) {
        throw py::error_already_set();
    }
    for (std::size_t index = 0; index < count; ++index) {
        PyObject* const item = keepAnswering(index + 1) ? makeItem(index) : nullptr;
        if (item == nullptr) {
            Py_DECREF(list);
            throw py::error_already_set();
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(index), item); // the list owns it
    }
    return py::reinterpret_steal<py::list>(list);
}

} // namespace pimgen::python
