#include "textInput.h"

#include <cstdint>
#include <cstring>

#ifndef _WIN32
#include <cerrno>
#include <unistd.h>
#endif

namespace
{

constexpr char CONTROL_Z = 26;

#ifdef _WIN32
constexpr bool STREAMS_NEED_TEXT_MODE = false; // the C library's text mode does it
#else
constexpr bool STREAMS_NEED_TEXT_MODE = true;
#endif

// The block: one unfinished line of fewer than LINE_CAPACITY characters,
// moved to the front, then the bytes of one read.
constexpr std::size_t TEXT_ROOM = LINE_CAPACITY + TEXT_BLOCK_BYTES;

// Bytes of the input in memory, up to room of them, to at.
std::size_t fillFromMemory(TextInput& input, char* at, std::size_t room)
{
    const std::size_t left = input.byteCount - input.byteAt;
    const std::size_t count = left < room ? left : room;
    std::memcpy(at, input.bytes + input.byteAt, count);
    input.byteAt += count;
    input.drained = input.byteAt == input.byteCount;
    return count;
}

#ifndef _WIN32
// One read of the stream's descriptor: what has arrived, up to room bytes.
std::size_t fillFromDescriptor(TextInput& input, char* at, std::size_t room)
{
    const int descriptor = fileno(input.stream);
    ssize_t count = -1;
    do {
        count = read(descriptor, at, room);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        input.drained = true;
        input.failed = count < 0;
        return 0;
    }
    return static_cast<std::size_t>(count);
}
#endif

// The number of bytes that fgets stored before its NUL. Past an early NUL
// (a NUL byte of the input) the bytes fgets did not touch still hold FILL,
// so its own NUL is the last one.
constexpr char FILL = '\x01';

std::size_t storedLength(const char* bytes)
{
    const std::size_t length = std::strlen(bytes);
    if (length == LINE_CAPACITY - 1 || (length > 0 && bytes[length - 1] == '\n')) {
        return length; // full, or ended by a line feed: no NUL before
    }
    std::size_t last = LINE_CAPACITY - 1;
    while (bytes[last] != '\0') {
        --last;
    }
    return last;
}

// One fgets line of the stream to at, which has room for LINE_CAPACITY
// bytes: nothing past the line leaves the stream's own buffer.
std::size_t fillFromLine(TextInput& input, char* at)
{
    std::memset(at, FILL, LINE_CAPACITY);
    if (std::fgets(at, static_cast<int>(LINE_CAPACITY), input.stream) == nullptr) {
        input.drained = true;
        input.failed = std::feof(input.stream) == 0;
        return 0;
    }
    const std::size_t length = storedLength(at);
    if (length < LINE_CAPACITY - 1 && at[length - 1] != '\n') {
        // fgets stopped short of a line feed: it ran into the end, or met a
        // read error.
        input.drained = true;
        input.failed = std::feof(input.stream) == 0;
    }
    return length;
}

std::size_t fillFromSource(TextInput& input, char* at, std::size_t room)
{
    if (input.source == TextSource::memory) {
        return fillFromMemory(input, at, room);
    }
#ifndef _WIN32
    if (input.source == TextSource::descriptor) {
        return fillFromDescriptor(input, at, room);
    }
#endif
    return fillFromLine(input, at);
}

// Moves text[read, last) down to text[write] eight bytes at a time while
// none of them is a carriage return, and returns where it stopped: at the
// start of the first eight that hold one, or within eight of last. A word
// holds the byte when the word XOR eight copies of it has a zero byte.
std::size_t copyPlainWords(char* text, std::size_t read, std::size_t last, std::size_t& write)
{
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    constexpr std::uint64_t HIGHS = 0x8080808080808080u;
    constexpr std::uint64_t RETURNS = ONES * std::uint64_t{'\r'};
    while (last - read >= 8u) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + read, 8);
        const std::uint64_t marked = word ^ RETURNS;
        if (((marked - ONES) & ~marked & HIGHS) != 0u) {
            break;
        }
        std::memcpy(text + write, &word, 8);
        read += 8u;
        write += 8u;
    }
    return read;
}

// Turns the bytes text[end, stop) into characters as text mode delivers
// them, in place, and moves end past those. A carriage return and line feed
// pair is one line feed, a lone carriage return stays, and control-Z ends
// the input exactly as its end does. A carriage return that ends the bytes
// stays at text[end] until its follower comes (or the end does): deciding
// is not asking for a character, so the end-of-file indicator waits.
void translate(TextInput& input, std::size_t stop)
{
    char* const text = input.text.get();
    input.returnPending = false;
    if (!input.textMode) {
        input.end = stop;
        return;
    }
    const void* const stopMark = std::memchr(text + input.end, CONTROL_Z, stop - input.end);
    const std::size_t last =
        stopMark == nullptr ? stop
                            : static_cast<std::size_t>(static_cast<const char*>(stopMark) - text);
    // Nothing moves before the first carriage return.
    const void* const firstReturn = std::memchr(text + input.end, '\r', last - input.end);
    std::size_t read = firstReturn == nullptr
                           ? last
                           : static_cast<std::size_t>(static_cast<const char*>(firstReturn) - text);
    std::size_t write = read;
    while (read < last) {
        read = copyPlainWords(text, read, last, write);
        // The few bytes up to the next carriage return, one at a time.
        while (read < last && text[read] != '\r') {
            text[write++] = text[read++];
        }
        if (read == last) {
            break;
        }
        ++read; // past the carriage return
        if (read == stop && !input.drained) {
            // Its follower has not come yet.
            input.returnPending = true;
            text[write] = '\r';
            break;
        }
        // A line feed after it makes the pair; a control-Z or anything
        // else leaves it alone.
        const bool pair = read < last && text[read] == '\n';
        text[write++] = pair ? '\n' : '\r';
        read += pair ? 1u : 0u;
    }
    if (stopMark != nullptr) {
        input.drained = true;
        input.failed = false;
    }
    input.end = write;
}

// Moves the unfinished line to the front of the block and adds what the
// source gives next.
void fillBlock(TextInput& input)
{
    if (!input.text) {
        input.text.reset(new char[TEXT_ROOM]);
    }
    const std::size_t held = input.end - input.start + (input.returnPending ? 1u : 0u);
    std::memmove(input.text.get(), input.text.get() + input.start, held);
    input.start = 0;
    input.end = held - (input.returnPending ? 1u : 0u);
    const std::size_t count = fillFromSource(input, input.text.get() + held, TEXT_ROOM - held);
    translate(input, held + count);
}

// Hands out the next length characters with a NUL after them.
const char* copiedLine(TextInput& input, std::size_t length)
{
    std::memcpy(input.line, input.text.get() + input.start, length);
    input.line[length] = '\0';
    input.start += length;
    return input.line;
}

void startInput(TextInput& input, TextSource source, std::FILE* stream, bool textMode)
{
    input.source = source;
    input.stream = stream;
    input.bytes = nullptr;
    input.byteCount = 0;
    input.byteAt = 0;
    input.textMode = textMode;
    input.start = 0;
    input.end = 0;
    input.returnPending = false;
    input.drained = false;
    input.failed = false;
    input.endMet = false;
}

} // namespace

void startTextInput(TextInput& input, std::FILE* stream)
{
    startInput(input, TextSource::lines, stream, STREAMS_NEED_TEXT_MODE);
}

void startTextInputFromFile(TextInput& input, std::FILE* stream)
{
#ifdef _WIN32
    startInput(input, TextSource::lines, stream, STREAMS_NEED_TEXT_MODE);
#else
    startInput(input, TextSource::descriptor, stream, STREAMS_NEED_TEXT_MODE);
#endif
}

void startTextInputFromBytes(TextInput& input, const char* bytes, std::size_t size)
{
    startInput(input, TextSource::memory, nullptr, true);
    input.bytes = bytes;
    input.byteCount = size;
}

const char* readLineAfterFill(TextInput& input)
{
    for (;;) {
        const std::size_t available = input.end - input.start;
        if (available >= LINE_CAPACITY - 1) {
            const char* const first = input.text.get() + input.start;
            const void* const feed = std::memchr(first, '\n', LINE_CAPACITY - 1);
            if (feed == nullptr) {
                return copiedLine(input, LINE_CAPACITY - 1);
            }
            input.start += static_cast<std::size_t>(static_cast<const char*>(feed) - first) + 1u;
            return first;
        }
        if (available > 0 &&
            std::memchr(input.text.get() + input.start, '\n', available) != nullptr) {
            return readLine(input);
        }
        if (input.drained && !input.returnPending) {
            // Short of a line feed with nothing to come: the request ran
            // past the end, unless a read error stopped it.
            input.endMet = input.endMet || !input.failed;
            return available == 0 ? nullptr : copiedLine(input, available);
        }
        fillBlock(input);
    }
}
