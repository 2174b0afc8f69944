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

// Raises the Python exception for a failed library call.
void throwOnFailure(pimgen::Status status);

// Runs the signal handlers once every SIGNAL_POLL_STRIDE results while a
// long list is built (made counts from 1); a handler that raises ends the
// call.
void answerSignals(std::size_t made);

} // namespace pimgen::python
