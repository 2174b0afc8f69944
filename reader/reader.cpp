#include "reader.h"

#include "../terms/terms.h"
#include "textInput.h"

#include <cstdio>
#include <cstring>

namespace
{

// Counts from 2^30 on leave the range in which the cube word count and the
// generation tables can be computed.
constexpr std::int32_t COUNT_LIMIT = 0x40000000;

enum class LineResult { carryOn, stop, fail };

struct TermListEnd {
    TermNode** head;
    TermNode** tail;
    std::int32_t* count;
};

struct ReaderState {
    ProblemDescription* description; // owned until handed to the caller
    Cube* scratchCube;               // owned; null until a number needs it
    TermNode* mintermTail;           // last node of minterms, or null
    TermNode* dontCareTail;          // last node of dontCares, or null
    TextInput input;
    char lineBuffer[LINE_CAPACITY];
};

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool isConversionSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' ||
           character == '\f' || character == '\r';
}

// The run of digits at text, modulo 2^32; text moves past it.
std::uint32_t digitsValue(const char*& text)
{
    std::uint32_t value = 0u;
    for (; isDigit(*text); ++text) {
        value = value * 10u + static_cast<std::uint32_t>(*text - '0');
    }
    return value;
}

// The standard decimal conversion with its signed 32-bit wrap-around:
// leading white space, one sign, then digits; 0 without digits.
std::int32_t convertDecimal(const char* text)
{
    while (isConversionSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    std::uint32_t value = digitsValue(text);
    if (negative) {
        value = 0u - value;
    }
    return bitsAsSigned(value); // the accumulated digits wrap modulo 2^32 by design
}

void appendTerm(ReaderState& state, const TermListEnd& list, std::int32_t number)
{
    ProblemDescription* const description = state.description;
    if (state.scratchCube == nullptr) {
        state.scratchCube = makeCube(description->wordCount);
    }
    cubeFromMinterm(description->inputCount, description->wordCount, number, state.scratchCube);
    TermNode* const node = makeTermNode(copyCube(description->wordCount, state.scratchCube));
    if (*list.tail == nullptr) {
        *list.head = node;
    } else {
        (*list.tail)->next = node;
    }
    *list.tail = node;
    ++*list.count;
}

// Appends a term for every space-separated token of the next line that
// begins with a digit. The line is a number line whatever it holds; it ends
// at its line feed or at its first NUL.
void readNumberLine(ReaderState& state, const TermListEnd& list)
{
    if (!readLine(state.input, state.lineBuffer)) {
        return;
    }
    const char* q = state.lineBuffer;
    for (;;) {
        while (*q == ' ') {
            ++q;
        }
        if (*q == '\n' || *q == '\0') {
            return;
        }
        if (isDigit(*q)) {
            // At a digit the conversion is the digits' value alone.
            appendTerm(state, list, bitsAsSigned(digitsValue(q)));
        }
        while (*q != ' ' && *q != '\n' && *q != '\0') {
            ++q;
        }
    }
}

// A count line: ".i" and a space. Fails on a count outside 0 to 2^30 - 1,
// and on a new count once terms have been built for the one in force.
LineResult readCountLine(ReaderState& state, const char* afterSpace)
{
    while (*afterSpace == ' ') {
        ++afterSpace;
    }
    const std::int32_t count = convertDecimal(afterSpace);
    ProblemDescription* const description = state.description;
    const bool haveTerms = description->minterms != nullptr || description->dontCares != nullptr;
    if (count < 0 || count >= COUNT_LIMIT || (haveTerms && count != description->inputCount)) {
        std::printf("Format Error!!\n");
        return LineResult::fail;
    }
    description->inputCount = count;
    description->wordCount = cubeWordCount(count);
    releaseCube(state.scratchCube);
    state.scratchCube = nullptr;
    return LineResult::carryOn;
}

LineResult readDirective(ReaderState& state, const char* directive)
{
    ProblemDescription* const description = state.description;
    switch (directive[1]) {
    case 'i':
    case 'I':
        if (directive[2] == ' ') {
            return readCountLine(state, directive + 3);
        }
        return LineResult::carryOn; // .i3, .ilb and the like are not count lines
    case 'm':
    case 'M':
        readNumberLine(state,
                       {&description->minterms, &state.mintermTail, &description->mintermCount});
        return LineResult::carryOn;
    case 'd':
    case 'D':
        readNumberLine(state,
                       {&description->dontCares, &state.dontCareTail, &description->dontCareCount});
        return LineResult::carryOn;
    case 'p':
    case 'P':
        return LineResult::stop;
    default:
        std::printf("Unknown Options!!\n");
        return LineResult::fail;
    }
}

LineResult readOneLine(ReaderState& state)
{
    if (!readLine(state.input, state.lineBuffer)) {
        return LineResult::stop;
    }
    const char* first = state.lineBuffer;
    while (*first == ' ') {
        ++first;
    }
    if (*first == '\n') {
        return LineResult::carryOn;
    }
    if (*first != '.') {
        std::printf("Format Error!!\n");
        return LineResult::fail;
    }
    return readDirective(state, first);
}

} // namespace

ProblemDescription* readDescription(std::FILE* stream)
{
    ReaderState state{};
    state.description = makeProblemDescription();
    startTextInput(state.input, stream);

    LineResult result = LineResult::carryOn;
    while (result == LineResult::carryOn) {
        result = readOneLine(state);
    }
    releaseCube(state.scratchCube);

    // Complete only if some read has already run into the end of the input.
    if (result == LineResult::fail || !state.input.endMet) {
        releaseProblemDescription(state.description);
        return nullptr;
    }
    return state.description;
}
