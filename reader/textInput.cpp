#include "textInput.h"

#include <cstring>

namespace
{

constexpr int NO_BYTE = -1;

#ifndef _WIN32
constexpr int CONTROL_Z = 26;
#endif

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
    const int byte = std::getc(input.stream);
    if (byte == EOF) {
        input.drained = true;
        input.streamEnded = std::feof(input.stream) != 0;
        return NO_BYTE;
    }
    return byte;
}

// One character as text mode delivers it. Asking for a character when the
// input has ended sets the end-of-file indicator; a read error does not.
bool nextCharacter(TextInput& input, int& character)
{
    character = nextByte(input);
#ifndef _WIN32
    if (character == CONTROL_Z) {
        // Control-Z ends the input exactly as the end of the file does.
        input.drained = true;
        input.streamEnded = true;
        character = NO_BYTE;
    }
    if (character == '\r') {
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
#endif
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

bool needsTextMode(const char* bytes, std::size_t length)
{
#ifdef _WIN32
    (void)bytes;
    (void)length;
    return false;
#else
    return std::memchr(bytes, '\r', length) != nullptr ||
           std::memchr(bytes, CONTROL_Z, length) != nullptr;
#endif
}

enum class QuickLine { done, nothing, slow };

// One line by fgets: done, with the line in line; nothing, at the end of the
// input or on a read error; or slow, with the bytes queued for the byte at a
// time read, when the line holds a carriage return or control-Z.
QuickLine readQuickLine(TextInput& input, char (&line)[LINE_CAPACITY])
{
    std::memset(input.queue, FILL, sizeof input.queue);
    if (std::fgets(input.queue, static_cast<int>(LINE_CAPACITY), input.stream) == nullptr) {
        input.drained = true;
        input.streamEnded = std::feof(input.stream) != 0;
        input.endMet = input.endMet || input.streamEnded;
        return QuickLine::nothing;
    }
    const std::size_t length = storedLength(input.queue);
    if (needsTextMode(input.queue, length)) {
        input.queueStart = 0;
        input.queueEnd = length;
        return QuickLine::slow;
    }
    std::memcpy(line, input.queue, length + 1);
    if (length < LINE_CAPACITY - 1 && input.queue[length - 1] != '\n') {
        // fgets stopped short of a line feed: it asked for a character after
        // the end, or met a read error.
        input.drained = true;
        input.streamEnded = std::feof(input.stream) != 0;
        input.endMet = input.endMet || input.streamEnded;
    }
    return QuickLine::done;
}

} // namespace

void startTextInput(TextInput& input, std::FILE* stream)
{
    input.stream = stream;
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
