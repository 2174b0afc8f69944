#pragma once

// Line reading for the description reader: one line at a time, at most
// LINE_CAPACITY - 1 characters per read, in the platform's text mode, as
// fgets would give them.
//
// On Windows the C library's text mode already turns each carriage return
// and line feed pair into one line feed and ends the input at control-Z.
// Elsewhere this layer does the same, so a file gives the same lines on
// every platform; bytes in memory get the same treatment everywhere.
//
// The bytes are gathered into a block of TEXT_BLOCK_BYTES and lines are found in
// it, so that a line costs a search for its line feed and no call into the
// C library. What fills the block depends on the source:
// - bytes in memory: copied a block at a time;
// - a file that this layer alone reads (startTextInputFromFile, POSIX): the
//   largest read the system gives at once, which for a pipe or a terminal
//   is what has arrived, so a line is handed over as soon as its line feed
//   has come, never held back until more input does;
// - any other stream: one fgets line at a time, so that nothing past the
//   line is taken from the stream's own buffer.
// The end-of-file indicator follows fgets: it is met when a character is
// asked for after the end, not when a read merely runs into the end.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

constexpr std::size_t LINE_CAPACITY = 256;

// Bytes gathered at a time: a read of a file or a pipe brings up to this
// many.
constexpr std::size_t TEXT_BLOCK_BYTES = 65536;

// Where the bytes come from.
enum class TextSource : unsigned char {
    memory,     // bytes in memory
    descriptor, // whole reads of the stream's descriptor (POSIX)
    lines,      // fgets lines of the stream
};

struct TextInput {
    TextSource source;
    std::FILE* stream;            // read only; never repositioned or closed here; null for bytes
    const char* bytes;            // the input in memory; not owned
    std::size_t byteCount;        // bytes of the input in memory
    std::size_t byteAt;           // next byte of the input in memory
    bool textMode;                // CR LF is read as LF and control-Z ends the input here
    std::unique_ptr<char[]> text; // the block, made at the first read: delivered characters
    std::size_t start;            // the next character of text to hand out
    std::size_t end;              // one past the last character of text
    bool returnPending;           // a carriage return ended the bytes so far: its follower decides
    bool drained;                 // the source gives no more: its end, control-Z or a read error
    bool failed;                  // drained by a read error
    bool endMet;              // a character was asked for after the end (the end-of-file indicator)
    char line[LINE_CAPACITY]; // a line handed out with a NUL after it
};

// Prepares input to read stream from where it stands, one fgets line at a
// time.
void startTextInput(TextInput& input, std::FILE* stream);

// Prepares input to read a stream that nothing else reads, just opened:
// whole blocks may be taken from it, past the end of the description.
void startTextInputFromFile(TextInput& input, std::FILE* stream);

// Prepares input to read size bytes in memory as text mode reads a file;
// keeps a pointer to bytes, which must outlive the reads.
void startTextInputFromBytes(TextInput& input, const char* bytes, std::size_t size);

// The next line: characters up to and with a line feed, or LINE_CAPACITY - 1
// of them, or the last ones before the end. It ends at its line feed, or at
// a NUL after its last character; it stays valid until the next call. Null
// when not a single character could be had: the end of the input or a read
// error. Throws std::bad_alloc when the block cannot be had.
const char* readLine(TextInput& input);

// readLine when the block holds no whole line: adds to it first.
const char* readLineAfterFill(TextInput& input);

// A line whose line feed is in the block already is found here, in the
// reader's own loop, without a call: a file of blank lines is all that.
inline const char* readLine(TextInput& input)
{
    const std::size_t available = input.end - input.start;
    if (available > 0) {
        const char* const first = input.text.get() + input.start;
        const std::size_t limit = available < LINE_CAPACITY - 1 ? available : LINE_CAPACITY - 1;
        const char* const feed =
            *first == '\n' ? first : static_cast<const char*>(std::memchr(first, '\n', limit));
        if (feed != nullptr) {
            input.start += static_cast<std::size_t>(feed - first) + 1u;
            return first;
        }
    }
    return readLineAfterFill(input);
}
