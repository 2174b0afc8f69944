#include "textInput.h"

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

} // namespace

void startTextInput(TextInput& input, std::FILE* stream)
{
    input.stream = stream;
    input.pending = NO_BYTE;
    input.drained = false;
    input.streamEnded = false;
    input.endMet = false;
}

bool readLine(TextInput& input, char (&line)[LINE_CAPACITY])
{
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
