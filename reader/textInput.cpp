#include "textInput.h"

#include <cstring>

namespace
{

constexpr int NO_BYTE = -1;

constexpr int CONTROL_Z = 26;

#ifdef _WIN32
constexpr bool STREAMS_NEED_TEXT_MODE = false; // the C library's text mode does it
#else
constexpr bool STREAMS_NEED_TEXT_MODE = true;
#endif

// getc of the source: a byte, or EOF at its end or on a read error.
int sourceByte(TextInput& input)
{
    if (input.stream != nullptr) {
        return std::getc(input.stream);
    }
    if (input.byteAt == input.byteCount) {
        input.memoryEnded = true;
        return EOF;
    }
    return static_cast<unsigned char>(input.bytes[input.byteAt++]);
}

// feof of the source.
bool sourceEnded(const TextInput& input)
{
    return input.stream != nullptr ? std::feof(input.stream) != 0 : input.memoryEnded;
}

// fgets of the source into text of capacity bytes: up to capacity - 1
// bytes, up to and with a line feed, then a NUL; false when not a byte
// could be had.
bool sourceLine(TextInput& input, char* text, std::size_t capacity)
{
    if (input.stream != nullptr) {
        return std::fgets(text, static_cast<int>(capacity), input.stream) != nullptr;
    }
    std::size_t length = 0;
    while (length + 1u < capacity) {
        if (input.byteAt == input.byteCount) {
            input.memoryEnded = true;
            break;
        }
        const char byte = input.bytes[input.byteAt++];
        text[length++] = byte;
        if (byte == '\n') {
            break;
        }
    }
    text[length] = '\0';
    return length > 0;
}

// The next byte of the stream, or NO_BYTE once it has none left. Records
// why it has none, but does not set the end-of-file indicator: a look
// ahead may run into the end without asking for a character.
int nextByte(TextInput& input)
{
    if (input.pending != NO_BYTE) {
        const int byte = input.pending;
        input.pending = NO_BYTE;
        return byte;
    }
    if (input.drained) {
        return NO_BYTE;
    }
    if (input.queueStart < input.queueEnd) {
        return static_cast<unsigned char>(input.queue[input.queueStart++]);
    }
    const int byte = sourceByte(input);
    if (byte == EOF) {
        input.drained = true;
        input.streamEnded = sourceEnded(input);
        return NO_BYTE;
    }
    return byte;
}

// One character as text mode delivers it. Asking for a character when the
// input has ended sets the end-of-file indicator; a read error does not.
bool nextCharacter(TextInput& input, int& character)
{
    character = nextByte(input);
    if (input.textMode && character == CONTROL_Z) {
        // Control-Z ends the input exactly as the end of the file does.
        input.drained = true;
        input.streamEnded = true;
        character = NO_BYTE;
    }
    if (input.textMode && character == '\r') {
        // A carriage return and line feed pair is one line feed; a lone
        // carriage return stays an ordinary character. The look ahead
        // decides only that, so meeting the end there leaves the
        // indicator to the next request for a character.
        const int following = nextByte(input);
        if (following == '\n') {
            character = '\n';
        } else {
            input.pending = following;
        }
    }
    if (character == NO_BYTE) {
        input.endMet = input.endMet || input.streamEnded;
        return false;
    }
    return true;
}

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

bool needsTextMode(const TextInput& input, const char* bytes, std::size_t length)
{
    return input.textMode && (std::memchr(bytes, '\r', length) != nullptr ||
                              std::memchr(bytes, CONTROL_Z, length) != nullptr);
}

enum class QuickLine { done, nothing, slow };

// One line by fgets: done, with the line in line; nothing, at the end of the
// input or on a read error; or slow, with the bytes queued for the byte at a
// time read, when the line holds a carriage return or control-Z.
QuickLine readQuickLine(TextInput& input, char (&line)[LINE_CAPACITY])
{
    std::memset(input.queue, FILL, sizeof input.queue);
    if (!sourceLine(input, input.queue, LINE_CAPACITY)) {
        input.drained = true;
        input.streamEnded = sourceEnded(input);
        input.endMet = input.endMet || input.streamEnded;
        return QuickLine::nothing;
    }
    const std::size_t length = storedLength(input.queue);
    if (needsTextMode(input, input.queue, length)) {
        input.queueStart = 0;
        input.queueEnd = length;
        return QuickLine::slow;
    }
    std::memcpy(line, input.queue, length + 1);
    if (length < LINE_CAPACITY - 1 && input.queue[length - 1] != '\n') {
        // fgets stopped short of a line feed: it asked for a character after
        // the end, or met a read error.
        input.drained = true;
        input.streamEnded = sourceEnded(input);
        input.endMet = input.endMet || input.streamEnded;
    }
    return QuickLine::done;
}

} // namespace

void startTextInput(TextInput& input, std::FILE* stream)
{
    input.stream = stream;
    input.bytes = nullptr;
    input.byteCount = 0;
    input.byteAt = 0;
    input.memoryEnded = false;
    input.textMode = STREAMS_NEED_TEXT_MODE;
    input.pending = NO_BYTE;
    input.drained = false;
    input.streamEnded = false;
    input.endMet = false;
    input.queueStart = 0;
    input.queueEnd = 0;
}

bool readLine(TextInput& input, char (&line)[LINE_CAPACITY])
{
    if (input.pending == NO_BYTE && input.queueStart == input.queueEnd && !input.drained) {
        const QuickLine quick = readQuickLine(input, line);
        if (quick != QuickLine::slow) {
            return quick == QuickLine::done;
        }
    }
    std::size_t length = 0;
    while (length < LINE_CAPACITY - 1) {
        int character = 0;
        if (!nextCharacter(input, character)) {
            break;
        }
        line[length++] = static_cast<char>(character);
        if (character == '\n') {
            break;
        }
    }
    line[length] = '\0';
    return length > 0;
}

void startTextInputFromBytes(TextInput& input, const char* bytes, std::size_t size)
{
    startTextInput(input, nullptr);
    input.bytes = bytes;
    input.byteCount = size;
    input.textMode = true;
}
