// The worker thread and the signal machine (see worker.h).

#include "worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace pimgen::python
{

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

} // namespace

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

CallThread callThread(const pimgen::Function& function)
{
    return runsInline(function) ? CallThread::caller : CallThread::worker;
}

void runCall(CallThread thread, const pimgen::Options& options, LibraryCall call)
{
    const auto state = std::make_shared<WorkerState>();
    state->call = std::move(call);
    state->options = options;
    state->options.cancel = &state->cancel;
    if (thread == CallThread::worker) {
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

// Runs the signal handlers while a long list is built; a handler that
// raises ends the call.
void answerSignals(std::size_t made)
{
    if (made % SIGNAL_POLL_STRIDE == 0 && PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
}

} // namespace pimgen::python
