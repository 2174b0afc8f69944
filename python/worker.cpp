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
// within tens of milliseconds, and taking the GIL 100 times a second costs
// nothing measurable.
constexpr std::chrono::milliseconds SIGNAL_POLL_INTERVAL{10};

// How long an interrupted call may take to stop before its exception
// propagates without it. The library stops within milliseconds in most of
// its work, but not inside every sort of millions of primes.
constexpr std::chrono::milliseconds CANCEL_WAIT{50};

// Items made between two runs of the signal handlers (or, on other
// threads, two moments without the GIL) while a long list is built: about
// a millisecond of work, against the GIL's switch interval of 5 ms.
constexpr std::size_t SIGNAL_POLL_STRIDE = std::size_t{1} << 14;

// Library calls now running on a worker thread, for _running_calls().
std::atomic<std::int64_t> runningWorkers{0};

// The thread that Python runs signal handlers on, set at import.
std::atomic<unsigned long> signalThread{0};

// True while the signal thread waits for the GIL: a thread that builds a
// long list then lets it go at once (see keepAnswering), so that Ctrl-C is
// not answered only after the lists of every other thread are built.
std::atomic<bool> signalThreadWaits{false};

// How long a thread that let the GIL go for the signal thread waits for it
// to take the GIL, at most: long enough for a thread to wake, short enough
// that a flag left set when the interpreter ends costs nothing to speak of.
constexpr std::chrono::microseconds HANDOVER_WAIT{2000};
constexpr std::chrono::microseconds HANDOVER_STEP{50};

// Takes the GIL back on this thread, the signal thread first. When the
// interpreter exits, this ends the thread (see waitAnsweringSignals).
void takeGil(PyThreadState* saved)
{
    const bool isSignalThread = PyThread_get_thread_ident() == signalThread.load();
    if (isSignalThread) {
        signalThreadWaits.store(true);
    }
    PyEval_RestoreThread(saved);
    if (isSignalThread) {
        signalThreadWaits.store(false);
    }
}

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
    runningWorkers.fetch_sub(1);
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->status = status;
    state->failure = failure;
    state->done = true;
    state->finished.notify_one();
}

// Waits, without the GIL, until the worker is done.
void waitUntilDone(WorkerState& state)
{
    std::unique_lock<std::mutex> lock(state.mutex);
    state.finished.wait(lock, [&state] { return state.done; });
}

// Waits, without the GIL, up to wait for the worker to be done. True when
// it is.
bool doneWithin(WorkerState& state, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(state.mutex);
    return state.finished.wait_for(lock, wait, [&state] { return state.done; });
}

// Waits until the worker is done, the GIL released through saved, running
// the signal handlers every SIGNAL_POLL_INTERVAL on the thread that has
// them (other threads just wait). True as soon as a handler raised; the
// GIL is then held, the handler's exception set, and saved is stale.
//
// The GIL is taken back by plain calls, never by a destructor: when the
// interpreter exits, taking it ends this thread by unwinding its stack,
// which must then hold nothing that cannot be unwound.
bool waitAnsweringSignals(WorkerState& state, PyThreadState*& saved)
{
    if (PyThread_get_thread_ident() != signalThread.load()) {
        waitUntilDone(state);
        return false;
    }
    while (!doneWithin(state, SIGNAL_POLL_INTERVAL)) {
        takeGil(saved);
        if (PyErr_CheckSignals() != 0) {
            return true;
        }
        saved = PyEval_SaveThread();
    }
    return false;
}

// Runs the call of state on a thread of its own. A signal handler that
// raises cancels it, and its exception propagates once the worker has
// stopped, or after CANCEL_WAIT without it: the worker then ends on its
// own, holding what it works on, and _running_calls() counts it until then.
// The thread is detached at once, so that no joinable std::thread is on a
// stack that the interpreter's exit unwinds.
pimgen::Status runOnWorker(const std::shared_ptr<WorkerState>& state)
{
    runningWorkers.fetch_add(1);
    try {
        std::thread(runWorker, state).detach();
    } catch (...) {
        runningWorkers.fetch_sub(1);
        throw;
    }
    PyThreadState* saved = PyEval_SaveThread();
    if (waitAnsweringSignals(*state, saved)) {
        state->cancel.store(true);
        saved = PyEval_SaveThread();
        doneWithin(*state, CANCEL_WAIT);
        takeGil(saved);
        throw py::error_already_set();
    }
    takeGil(saved);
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

pimgen::Status runWithoutGil(const std::function<pimgen::Status()>& call)
{
    // Released and taken back by plain calls, for the reason that
    // waitAnsweringSignals gives.
    PyThreadState* const saved = PyEval_SaveThread();
    pimgen::Status status = pimgen::Status::ok;
    try {
        status = call();
    } catch (...) {
        takeGil(saved);
        throw;
    }
    takeGil(saved);
    return status;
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
    const pimgen::Status status = runWithoutGil([&state] { return state->call(state->options); });
    throwOnFailure(status);
}

bool keepAnswering(std::size_t made)
{
    if (signalThreadWaits.load(std::memory_order_relaxed)) {
        // The signal thread waits for the GIL: let it go until it has it.
        PyThreadState* const saved = PyEval_SaveThread();
        for (std::chrono::microseconds waited{0};
             waited < HANDOVER_WAIT && signalThreadWaits.load(); waited += HANDOVER_STEP) {
            std::this_thread::sleep_for(HANDOVER_STEP);
        }
        takeGil(saved);
        return true;
    }
    if (made % SIGNAL_POLL_STRIDE != 0) {
        return true;
    }
    if (PyThread_get_thread_ident() == signalThread.load()) {
        return PyErr_CheckSignals() == 0;
    }
    // Another thread lets the GIL go for a moment, for threads that run
    // Python meanwhile.
    PyEval_RestoreThread(PyEval_SaveThread());
    return true;
}

void addWorkerCalls(py::module_& module)
{
    const py::object threading = py::module_::import("threading");
    signalThread.store(threading.attr("main_thread")().attr("ident").cast<unsigned long>());
    module.def(
        "_running_calls", [] { return runningWorkers.load(); },
        "_running_calls()\n--\n\nLibrary calls still running on a worker thread, interrupted ones\n"
        "included (for tests).");
}

} // namespace pimgen::python
