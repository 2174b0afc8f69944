#include "output.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <poll.h>
#endif

namespace
{

// True when a failed write may go on later: it would have blocked, or a
// signal interrupted it.
bool writeMayGoOn(int error)
{
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until stream can take more bytes. A pipe or socket in non-blocking
// mode says when; a stream without a descriptor of its own (one made with
// fopencookie, say) cannot say, so the write is tried again after a
// millisecond; elsewhere it is simply tried again.
void waitUntilWritable(std::FILE* stream)
{
#ifndef _WIN32
    pollfd watched{};
    watched.fd = fileno(stream);
    watched.events = POLLOUT;
    if (watched.fd < 0) {
        poll(nullptr, 0, 1); // would wait for ever on a descriptor of -1
        return;
    }
    poll(&watched, 1, -1); // an interrupted wait is a retried write too
#else
    (void)stream;
#endif
}

// After a write or flush that failed with errno: true, once the stream can
// take the bytes again, when the failure may go on later; false, with the
// sink marked failed, when it may not.
bool readyToTryAgain(OutputSink& sink)
{
    const int error = errno;
    if (!writeMayGoOn(error)) {
        sink.failed = true;
        return false;
    }
    std::clearerr(sink.stream);
    if (error != EINTR) {
        waitUntilWritable(sink.stream);
    }
    return true;
}

bool writeToStream(OutputSink& sink, const char* bytes, std::size_t size)
{
    while (size > 0) {
        errno = 0;
        const std::size_t written = std::fwrite(bytes, 1, size, sink.stream);
        bytes += written;
        size -= written;
        if (size == 0) {
            break;
        }
        if (!readyToTryAgain(sink)) {
            return false;
        }
    }
    return true;
}

} // namespace

OutputSink streamSink(std::FILE* stream)
{
    return OutputSink{stream, nullptr, false};
}

OutputSink textSink(std::string& text)
{
    return OutputSink{nullptr, &text, false};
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
    if (sink.stream == nullptr) {
        return true;
    }
    for (;;) {
        errno = 0;
        if (std::fflush(sink.stream) == 0) {
            return true;
        }
        // The stream keeps the bytes it could not write, so a flush that
        // would block or was interrupted is simply tried again.
        if (!readyToTryAgain(sink)) {
            return false;
        }
    }
}
