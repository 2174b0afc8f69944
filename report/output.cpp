#include "output.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <climits>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <stdio_ext.h>
#endif

namespace
{

// How long one wait for a writable output lasts before a cancel flag is
// looked at again: well inside the 20 ms from flag to return.
constexpr int WAIT_SLICE_MS = 5;

#ifndef _WIN32
// The most bytes that a pipe that says it is writable takes without
// blocking; a cancellable sink writes a pipe or socket in pieces of this.
constexpr std::size_t WRITABLE_PIECE = PIPE_BUF;
#endif

// True when a failed write may go on later: it would have blocked, or a
// signal interrupted it.
bool writeMayGoOn(int error)
{
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}

bool cancelSet(const OutputSink& sink)
{
    return sink.cancel != nullptr && sink.cancel->load(std::memory_order_relaxed);
}

// Ends the sink for good; always false, for the caller to return.
bool stopSink(OutputSink& sink, bool cancelled)
{
    sink.failed = true;
    sink.cancelled = cancelled;
    return false;
}

// True when stream has no buffer of its own (setvbuf _IONBF), so that a
// write that fails drops none of its bytes. Only the GNU C library can say;
// elsewhere a stream counts as buffered.
bool streamUnbuffered(std::FILE* stream)
{
#ifdef __GLIBC__
    return __fbufsize(stream) <= 1u; // an unbuffered stream has a buffer of one byte
#else
    (void)stream;
    return false;
#endif
}

// Waits until descriptor can take more bytes, a slice at a time while cancel
// is watched; false once cancel is set. A descriptor of -1 (a stream without
// one) cannot say: the wait is a millisecond. On Windows the write is simply
// tried again.
bool waitUntilWritable(const OutputSink& sink, int descriptor)
{
#ifndef _WIN32
    for (;;) {
        if (cancelSet(sink)) {
            return false;
        }
        if (descriptor < 0) {
            poll(nullptr, 0, 1); // would wait for ever on a descriptor of -1
            return !cancelSet(sink);
        }
        pollfd watched{};
        watched.fd = descriptor;
        watched.events = POLLOUT;
        // Ready, an error that the write will show, or interrupted: try again.
        if (poll(&watched, 1, sink.cancel != nullptr ? WAIT_SLICE_MS : -1) != 0) {
            return true;
        }
    }
#else
    (void)descriptor;
    return !cancelSet(sink);
#endif
}

#ifndef _WIN32
bool writeToDescriptor(OutputSink& sink, const char* bytes, std::size_t size)
{
    while (size > 0) {
        if (cancelSet(sink)) {
            return stopSink(sink, true);
        }
        if (sink.chunked && !waitUntilWritable(sink, sink.descriptor)) {
            return stopSink(sink, true);
        }
        const std::size_t piece = sink.chunked && size > WRITABLE_PIECE ? WRITABLE_PIECE : size;
        const ssize_t written = ::write(sink.descriptor, bytes, piece);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
            continue;
        }
        const int error = written < 0 ? errno : EIO;
        if (!writeMayGoOn(error)) {
            return stopSink(sink, false);
        }
        if (error != EINTR && !waitUntilWritable(sink, sink.descriptor)) {
            return stopSink(sink, true);
        }
    }
    return true;
}
#endif

// After a write or flush to the stream that failed with error: true, once
// the stream can take the bytes again, when the failure may go on later and
// the stream dropped nothing; false, with the sink stopped, otherwise.
bool readyToTryAgain(OutputSink& sink, int error)
{
    if (!writeMayGoOn(error) || !streamUnbuffered(sink.stream)) {
        return stopSink(sink, false);
    }
    std::clearerr(sink.stream);
    if (error != EINTR || cancelSet(sink)) {
#ifndef _WIN32
        const int descriptor = fileno(sink.stream);
#else
        const int descriptor = -1;
#endif
        if (!waitUntilWritable(sink, descriptor)) {
            return stopSink(sink, true);
        }
    }
    return true;
}

bool writeToStream(OutputSink& sink, const char* bytes, std::size_t size)
{
    if (cancelSet(sink)) {
        return stopSink(sink, true); // a block at a time: the flag is seen before the next
    }
    while (size > 0) {
        errno = 0;
        const std::size_t written = std::fwrite(bytes, 1, size, sink.stream);
        bytes += written;
        size -= written;
        if (size == 0) {
            break;
        }
        if (!readyToTryAgain(sink, errno)) {
            return false;
        }
    }
    return true;
}

} // namespace

OutputSink streamSink(std::FILE* stream)
{
    return OutputSink{stream, nullptr, -1, false, nullptr, false, false};
}

bool startReportSink(OutputSink& sink, std::FILE* stream, const std::atomic<bool>* cancel)
{
    sink = streamSink(stream);
    sink.cancel = cancel;
#ifndef _WIN32
    // Around the buffer only where writes can block: a regular file or a
    // disk keeps the stream's own writes (and its idea of the file offset).
    const int descriptor = fileno(stream);
    struct stat status {
    };
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) ||
        S_ISBLK(status.st_mode)) {
        return true;
    }
    if (!flushOutput(sink)) {
        return false;
    }
    sink.descriptor = descriptor;
    sink.chunked = cancel != nullptr && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
#endif
    return true;
}

OutputSink textSink(std::string& text)
{
    return OutputSink{nullptr, &text, -1, false, nullptr, false, false};
}

bool writeBytes(OutputSink& sink, const char* bytes, std::size_t size)
{
    if (sink.failed) {
        return false;
    }
    if (sink.stream == nullptr) {
        sink.text->append(bytes, size);
        return true;
    }
#ifndef _WIN32
    if (sink.descriptor >= 0) {
        return writeToDescriptor(sink, bytes, size);
    }
#endif
    return writeToStream(sink, bytes, size);
}

bool writeText(OutputSink& sink, const char* text)
{
    return writeBytes(sink, text, std::strlen(text));
}

bool flushOutput(OutputSink& sink)
{
    if (sink.failed) {
        return false;
    }
    if (sink.stream == nullptr || sink.descriptor >= 0) {
        return true; // text, or written around the buffer: nothing is held
    }
    for (;;) {
        errno = 0;
        if (std::fflush(sink.stream) == 0) {
            return true;
        }
        if (!readyToTryAgain(sink, errno)) {
            return false;
        }
    }
}
