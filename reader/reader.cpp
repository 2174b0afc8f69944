#include "reader.h"

#include "../primes/maskCube.h"

#include <cstring>

namespace
{

// Counts from 2^30 on leave the range in which the cube word count and the
// generation tables can be computed.
constexpr std::int32_t COUNT_LIMIT = 0x40000000;

enum class LineResult { carryOn, stop, formatError, unknownOption };

struct ReaderState {
    ReadTerms& terms;
    TextInput& input;
};

// The value of a digit; 10 or more for any other character (the
// subtraction wraps below '0' by design).
std::uint32_t digitOf(char character)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(character)) - std::uint32_t{'0'};
}

bool isDigit(char character)
{
    return digitOf(character) < 10u;
}

// The white space that the conversion skips, the line feed aside: a line
// ends there, and what follows it belongs to the next line.
bool isConversionSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\v' || character == '\f' ||
           character == '\r';
}

// The run of digits at text, modulo 2^32; text moves past it.
std::uint32_t digitsValue(const char*& text)
{
    std::uint32_t value = 0u;
    for (std::uint32_t digit = digitOf(*text); digit < 10u; digit = digitOf(*++text)) {
        value = value * 10u + digit;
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

// A line of LINE_CAPACITY - 1 characters holds at most this many tokens.
constexpr std::size_t MOST_LINE_NUMBERS = LINE_CAPACITY / 2;

// Appends a term for every space-separated token of the next line that
// begins with a digit. The line is a number line whatever it holds; it ends
// at its line feed or at its first NUL. The numbers of the line are
// gathered first and appended at once.
void readNumberLine(ReaderState& state, std::vector<std::int32_t>& numbers)
{
    const char* q = readLine(state.input);
    if (q == nullptr) {
        return;
    }
    std::int32_t line[MOST_LINE_NUMBERS];
    std::size_t count = 0;
    for (;;) {
        while (*q == ' ') {
            ++q;
        }
        if (*q == '\n' || *q == '\0') {
            break;
        }
        if (isDigit(*q)) {
            // At a digit the conversion is the digits' value alone.
            line[count++] = bitsAsSigned(digitsValue(q));
        }
        while (*q != ' ' && *q != '\n' && *q != '\0') {
            ++q;
        }
    }
    numbers.insert(numbers.end(), line, line + count);
}

// A count line: ".i" and a space. Fails on a count outside 0 to 2^30 - 1,
// and on a new count once terms have been built for the one in force.
LineResult readCountLine(ReaderState& state, const char* afterSpace)
{
    while (*afterSpace == ' ') {
        ++afterSpace;
    }
    const std::int32_t count = convertDecimal(afterSpace);
    ReadTerms& terms = state.terms;
    const bool haveTerms = !terms.minterms.empty() || !terms.dontCares.empty();
    if (count < 0 || count >= COUNT_LIMIT || (haveTerms && count != terms.inputCount)) {
        return LineResult::formatError;
    }
    terms.inputCount = count;
    return LineResult::carryOn;
}

LineResult readDirective(ReaderState& state, const char* directive)
{
    switch (directive[1]) {
    case 'i':
    case 'I':
        if (directive[2] == ' ') {
            return readCountLine(state, directive + 3);
        }
        return LineResult::carryOn; // .i3, .ilb and the like are not count lines
    case 'm':
    case 'M':
        readNumberLine(state, state.terms.minterms);
        return LineResult::carryOn;
    case 'd':
    case 'D':
        readNumberLine(state, state.terms.dontCares);
        return LineResult::carryOn;
    case 'p':
    case 'P':
        return LineResult::stop;
    default:
        return LineResult::unknownOption;
    }
}

LineResult readOneLine(ReaderState& state)
{
    const char* first = readLine(state.input);
    if (first == nullptr) {
        return LineResult::stop;
    }
    while (*first == ' ') {
        ++first;
    }
    if (*first == '\n') {
        return LineResult::carryOn;
    }
    if (*first != '.') {
        return LineResult::formatError;
    }
    return readDirective(state, first);
}

} // namespace

ReadOutcome readTerms(TextInput& input, ReadTerms& terms)
{
    ReaderState state{terms, input};
    LineResult result = LineResult::carryOn;
    while (result == LineResult::carryOn) {
        result = readOneLine(state);
    }
    if (result == LineResult::formatError) {
        return ReadOutcome::formatError;
    }
    if (result == LineResult::unknownOption) {
        return ReadOutcome::unknownOption;
    }
    // Complete only if some read has already run into the end of the input.
    return input.endMet ? ReadOutcome::complete : ReadOutcome::stoppedEarly;
}
