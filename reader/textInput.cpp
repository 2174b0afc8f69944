#include "textInput.h"

namespace
{

#ifndef _WIN32
constexpr int CONTROL_Z = 26;
#endif

// Makes at least one byte available; false when the stream has none left.
bool fillBuffer(TextInput& input)
{
    if (input.start < input.end) {
        return true;
    }
    if (input.exhausted) {
        return false;
    }
    input.start = 0;
    input.end = std::fread(input.buffer, 1, sizeof input.buffer, input.stream);
    if (input.end == 0) {
        input.exhausted = true;
        input.endMet = std::feof(input.stream) != 0;
        return false;
    }
    return true;
}

bool nextByte(TextInput& input, int& byte)
{
    if (!fillBuffer(input)) {
        return false;
    }
    byte = static_cast<unsigned char>(input.buffer[input.start++]);
    return true;
}

// One character as text mode delivers it.
bool nextCharacter(TextInput& input, int& character)
{
    if (!nextByte(input, character)) {
        return false;
    }
#ifndef _WIN32
    if (character == CONTROL_Z) {
        // Control-Z ends the input exactly as the end of the file does.
        input.exhausted = true;
        input.endMet = true;
        input.start = input.end;
        return false;
    }
    if (character == '\r' && fillBuffer(input) && input.buffer[input.start] == '\n') {
        // A carriage return and line feed pair is one line feed; a lone
        // carriage return stays an ordinary character.
        ++input.start;
        character = '\n';
    }
#endif
    return true;
}

} // namespace

void startTextInput(TextInput& input, std::FILE* stream)
{
    input.stream = stream;
    input.start = 0;
    input.end = 0;
    input.exhausted = false;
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
