#pragma once

// Where the report and the messages go: a stream, or text in memory.
//
// A write that would block waits until the stream takes more, and one that
// a signal interrupts is tried again, so the bytes arrive whole. After a
// write fails for any other reason nothing more is written, so what arrived
// is always a prefix of what was meant to be written. On a stream with a
// buffer of its own the C library drops the buffered bytes of a failed
// write, even one that would block; an unbuffered stream (setvbuf _IONBF)
// keeps the report whole through such writes and the prefix exact.

#include <cstddef>
#include <cstdio>
#include <string>

struct OutputSink {
    std::FILE* stream; // written with fwrite; not owned; null to write to text
    std::string* text; // appended to when stream is null; not owned
    bool failed;       // a write failed: nothing more is written
};

// A sink that writes to stream; keeps a pointer to it.
OutputSink streamSink(std::FILE* stream);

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
