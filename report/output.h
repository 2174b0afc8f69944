#pragma once

// Where the report and the messages go: a stream, or text in memory.
//
// A write that would block waits until the output takes more, and one that
// a signal interrupts is tried again, so the bytes arrive whole. After a
// write fails for any other reason nothing more is written, so what arrived
// is always a prefix of what was meant to be written.
//
// The C library drops what a stream's own buffer held when a write fails,
// even one that would block. So a report sink writes around the buffer:
// where the stream has a descriptor (POSIX), the stream is flushed once and
// the bytes go through the descriptor itself; where it has none (a stream
// of fopencookie or open_memstream, or on Windows), a write that would
// block is waited for on an unbuffered stream only, and on any other it is
// a failed write, since bytes may be missing.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>

struct OutputSink {
    std::FILE* stream;               // not owned; null to write to text
    std::string* text;               // appended to when stream is null; not owned
    int descriptor;                  // >= 0: written with write(2), around stream's buffer
    bool chunked;                    // a pipe or socket watched by cancel: PIPE_BUF at a time
    const std::atomic<bool>* cancel; // polled while a write waits; may be null
    bool failed;                     // a write failed or was cancelled: nothing more is written
    bool cancelled;                  // cancel ended a wait
};

// A sink that writes to stream with fwrite, through its buffer if it has
// one (the command's own messages); keeps a pointer to it.
OutputSink streamSink(std::FILE* stream);

// A sink for a whole report on stream, around its buffer (see above), whose
// waits end once cancel (may be null) is set. Flushes what the stream held
// before; false, with the sink failed, when that flush fails.
bool startReportSink(OutputSink& sink, std::FILE* stream, const std::atomic<bool>* cancel);

// A sink that appends to text; keeps a pointer to it.
OutputSink textSink(std::string& text);

// Writes size bytes. Returns false, writing nothing, once a write has failed.
// Throws std::bad_alloc when text cannot grow.
bool writeBytes(OutputSink& sink, const char* bytes, std::size_t size);

// Writes a NUL-terminated text.
bool writeText(OutputSink& sink, const char* text);

// Hands what the stream's own buffer holds to the system, waiting and
// trying again as writeBytes does. Returns false, writing nothing, once a
// write has failed, and when this one fails. Text needs no flush.
bool flushOutput(OutputSink& sink);
