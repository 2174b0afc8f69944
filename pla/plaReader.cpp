// Reading a PLA: lines, words, the directives of the header and the cubes.
//
// A line ends at a line feed. A # starts a comment that runs to the end of
// its line. Blanks (space, tab, carriage return, vertical tab, form feed)
// separate words; a line without words is skipped. A line whose first word
// starts with a full stop is a directive; any other line is a cube, whose
// blanks are dropped wherever they stand. A UTF-8 byte-order mark at the
// start of the input is skipped.

#include "pla.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{

// Outputs without .ob are called out0, out1, ...
const char* const DEFAULT_OUTPUT_NAME = "out";

// Editors on Windows may start a UTF-8 file with it; it is skipped.
const char* const UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The highest line number kept: a line count above it would wrap.
constexpr std::int32_t MAX_LINE = 0x7FFFFFFE;

// Where the reader stands: the line read last and the lines of the
// directives given so far (0 for one not given yet).
struct ReadState {
    std::int32_t line = 0;            // the line being read, from 1
    std::int32_t lineFeeds = 0;       // line feeds read so far
    std::int32_t inputLine = 0;       // .i
    std::int32_t outputLine = 0;      // .o
    std::int32_t inputNamesLine = 0;  // .ilb
    std::int32_t outputNamesLine = 0; // .ob
    std::int32_t firstCubeLine = 0;   // the first cube; header directives come before it
    bool ended = false;               // .e or .end was read
};

// Reads one directive's words (the directive itself first); fills problem
// and returns false when they are wrong.
using DirectiveReader = bool (*)(const std::vector<std::string>& words, ReadState& state,
                                 PlaFile& pla, std::string& problem);

// The characters that separate words, besides the line feed.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Replaces line with the next line of input, without its line feed; sets
// lineFeed when one ended it. False at the end of the input, with nothing
// read. Reads no byte past the line feed, so that a writer that keeps a pipe
// open after .e, or after a bad line, has its answer at once.
bool nextLine(std::FILE* input, std::string& line, bool& lineFeed)
{
    line.clear();
    lineFeed = false;
    for (int c = std::getc(input); c != EOF; c = std::getc(input)) {
        if (c == '\n') {
            lineFeed = true;
            return true;
        }
        line += static_cast<char>(c);
    }
    return !line.empty();
}

// The words of line before any #.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    const std::size_t end = std::min(line.find('#'), line.size());
    std::size_t position = 0;
    while (position < end) {
        while (position < end && isBlank(line[position])) {
            ++position;
        }
        const std::size_t start = position;
        while (position < end && !isBlank(line[position])) {
            ++position;
        }
        if (position > start) {
            words.push_back(line.substr(start, position - start));
        }
    }
    return words;
}

// True when word is decimal digits alone, of a value from lowest to
// PLA_MAX_COUNT.
bool countFrom(const std::string& word, std::int32_t lowest, std::int32_t& count)
{
    if (word.empty() || word.size() > 10) {
        return false;
    }
    std::int64_t value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < lowest || value > PLA_MAX_COUNT) {
        return false;
    }
    count = static_cast<std::int32_t>(value);
    return true;
}

// False, with problem filled, when the directive was given before (its line
// is given).
bool givenOnce(std::int32_t& givenLine, const ReadState& state, const std::string& name,
               std::string& problem)
{
    if (givenLine != 0) {
        problem = name + " given twice (first on line " + std::to_string(givenLine) + ")";
        return false;
    }
    givenLine = state.line;
    return true;
}

// Reads the one number after the directive, from lowest to PLA_MAX_COUNT.
bool readCount(const std::vector<std::string>& words, std::int32_t lowest, std::int32_t& count,
               std::string& problem)
{
    if (words.size() == 2 && countFrom(words[1], lowest, count)) {
        return true;
    }
    problem = words[0] + " needs one number from " + std::to_string(lowest) + " to " +
              std::to_string(PLA_MAX_COUNT);
    return false;
}

// .i n
bool readInputCount(const std::vector<std::string>& words, ReadState& state, PlaFile& pla,
                    std::string& problem)
{
    return givenOnce(state.inputLine, state, words[0], problem) &&
           readCount(words, 0, pla.inputCount, problem);
}

// .o m
bool readOutputCount(const std::vector<std::string>& words, ReadState& state, PlaFile& pla,
                     std::string& problem)
{
    return givenOnce(state.outputLine, state, words[0], problem) &&
           readCount(words, 1, pla.outputCount, problem);
}

// Takes the names after the directive, one per counted input or output.
bool readNames(const std::vector<std::string>& words, std::int32_t countLine, std::int32_t count,
               std::vector<std::string>& names, std::string& problem)
{
    const std::string countName = words[0] == ".ilb" ? ".i" : ".o";
    if (countLine == 0) {
        problem = words[0] + " before " + countName;
        return false;
    }
    const std::size_t given = words.size() - 1;
    if (given != static_cast<std::size_t>(count)) {
        problem = words[0] + " gives " + std::to_string(given) +
                  (given == 1 ? " name; " : " names; ") + countName + " is " +
                  std::to_string(count);
        return false;
    }
    names.assign(words.begin() + 1, words.end());
    return true;
}

// .ilb, one name per input.
bool readInputNames(const std::vector<std::string>& words, ReadState& state, PlaFile& pla,
                    std::string& problem)
{
    return givenOnce(state.inputNamesLine, state, words[0], problem) &&
           readNames(words, state.inputLine, pla.inputCount, pla.inputNames, problem);
}

// Output names select outputs on the command line, so each is given once.
bool readOutputNames(const std::vector<std::string>& words, ReadState& state, PlaFile& pla,
                     std::string& problem)
{
    if (!givenOnce(state.outputNamesLine, state, words[0], problem) ||
        !readNames(words, state.outputLine, pla.outputCount, pla.outputNames, problem)) {
        return false;
    }
    std::vector<std::string> sorted = pla.outputNames;
    std::sort(sorted.begin(), sorted.end());
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end()) {
        problem = "output name '" + *twice + "' given twice";
        return false;
    }
    return true;
}

// .type f, fd, fr or fdr.
bool readType(const std::vector<std::string>& words, ReadState& state, PlaFile& pla,
              std::string& problem)
{
    if (!givenOnce(pla.typeLine, state, words[0], problem)) {
        return false;
    }
    static const struct {
        const char* name;
        PlaType type;
    } types[] = {
        {"f", PlaType::f}, {"fd", PlaType::fd}, {"fr", PlaType::fr}, {"fdr", PlaType::fdr}};
    for (const auto& entry : types) {
        if (words.size() == 2 && words[1] == entry.name) {
            pla.type = entry.type;
            return true;
        }
    }
    problem = ".type needs one of f, fd, fr and fdr";
    return false;
}

// .p is a hint for readers that size their tables first; the count must be
// a number, but need not match.
bool readCubeCountHint(const std::vector<std::string>& words, ReadState&, PlaFile&,
                       std::string& problem)
{
    const bool digitsOnly =
        words.size() == 2 && words[1].find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly) {
        problem = ".p needs one number";
    }
    return digitsOnly;
}

// .e and .end: nothing after them is read.
bool readEnd(const std::vector<std::string>&, ReadState& state, PlaFile&, std::string&)
{
    state.ended = true;
    return true;
}

// Every directive; those of the header come before the first cube.
const struct {
    const char* name;
    bool header;
    DirectiveReader read;
} directives[] = {
    {".i", true, readInputCount},   {".o", true, readOutputCount}, {".ilb", true, readInputNames},
    {".ob", true, readOutputNames}, {".type", true, readType},     {".p", false, readCubeCountHint},
    {".e", false, readEnd},         {".end", false, readEnd},
};

// Looks the directive up in the table and reads it.
bool readDirective(const std::vector<std::string>& words, ReadState& state, PlaFile& pla,
                   std::string& problem)
{
    for (const auto& directive : directives) {
        if (words[0] != directive.name) {
            continue;
        }
        if (directive.header && state.firstCubeLine != 0) {
            problem = words[0] + " after the first cube (line " +
                      std::to_string(state.firstCubeLine) + ")";
            return false;
        }
        return directive.read(words, state, pla, problem);
    }
    problem = "unknown directive '" + words[0] + "'";
    return false;
}

// A character as messages show it: in quotes when it prints, else its code.
std::string shownCharacter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte > 0x20u && byte < 0x7Fu) {
        return std::string("'") + c + "'";
    }
    static const char hexDigits[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hexDigits[byte >> 4] + hexDigits[byte & 0xFu];
}

// Checks each character of a cube's part against the ones it may hold.
bool partChecked(const std::string& part, const char* allowed, const char* partName,
                 const char* allowedText, std::string& problem)
{
    const std::size_t wrong = part.find_first_not_of(allowed);
    if (wrong == std::string::npos) {
        return true;
    }
    problem = std::string(partName) + " " + std::to_string(wrong) + " is " +
              shownCharacter(part[wrong]) + ": " + partName + "s are " + allowedText;
    return false;
}

// A cube: its characters without blanks, inputCount of them for the inputs
// and outputCount for the outputs.
bool readCube(const std::vector<std::string>& words, ReadState& state, PlaFile& pla,
              std::string& problem)
{
    if (state.inputLine == 0 || state.outputLine == 0) {
        problem = std::string("a cube before ") + (state.inputLine == 0 ? ".i" : ".o");
        return false;
    }
    std::string text;
    for (const std::string& word : words) {
        text += word;
    }
    const std::size_t inputs = static_cast<std::size_t>(pla.inputCount);
    const std::size_t wanted = inputs + static_cast<std::size_t>(pla.outputCount);
    if (text.size() != wanted) {
        problem = "cube length " + std::to_string(text.size()) + "; .i " +
                  std::to_string(pla.inputCount) + " and .o " + std::to_string(pla.outputCount) +
                  " make " + std::to_string(wanted);
        return false;
    }
    PlaCube cube{text.substr(0, inputs), text.substr(inputs), state.line};
    if (!partChecked(cube.inputs, "01-", "input", "0, 1 or -", problem) ||
        !partChecked(cube.outputs, "01-2~", "output", "0, 1, -, 2 or ~", problem)) {
        return false;
    }
    std::replace(cube.outputs.begin(), cube.outputs.end(), '2', '-');
    if (state.firstCubeLine == 0) {
        state.firstCubeLine = state.line;
    }
    pla.cubes.push_back(std::move(cube));
    return true;
}

// One line: nothing, a directive or a cube.
bool readLine(const std::string& line, ReadState& state, PlaFile& pla, std::string& problem)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) {
        return true;
    }
    if (words[0][0] == '.') {
        return readDirective(words, state, pla, problem);
    }
    return readCube(words, state, pla, problem);
}

// The checks at .e or at the end of the input.
bool finish(const ReadState& state, std::string& problem)
{
    if (state.inputLine == 0 || state.outputLine == 0) {
        problem = std::string("the PLA ends without ") + (state.inputLine == 0 ? ".i" : ".o");
        return false;
    }
    return true;
}

} // namespace

bool readPla(std::FILE* input, PlaFile& pla, PlaError& error)
{
    pla = PlaFile{};
    ReadState state;
    std::string line;
    bool lineFeed = false;
    while (!state.ended && nextLine(input, line, lineFeed)) {
        state.line = state.lineFeeds + 1;
        state.lineFeeds += lineFeed ? 1 : 0;
        if (state.line == 1 && line.compare(0, 3, UTF8_BYTE_ORDER_MARK) == 0) {
            line.erase(0, 3);
        }
        if (state.line > MAX_LINE) {
            error = PlaError{state.line, "more than " + std::to_string(MAX_LINE) + " lines"};
            return false;
        }
        if (!readLine(line, state, pla, error.message)) {
            error.line = state.line;
            return false;
        }
    }
    if (std::ferror(input) != 0) {
        error = PlaError{0, std::string("read error: ") + std::strerror(errno)};
        return false;
    }
    if (!state.ended) {
        // The end of the input stands on the line after the last line feed.
        state.line = state.lineFeeds + 1;
    }
    if (!finish(state, error.message)) {
        error.line = state.line;
        return false;
    }
    return true;
}

std::string plaOutputName(const PlaFile& pla, std::int32_t output)
{
    if (pla.outputNames.empty()) {
        return DEFAULT_OUTPUT_NAME + std::to_string(output);
    }
    return pla.outputNames[static_cast<std::size_t>(output)];
}

std::int32_t plaOutputIndex(const PlaFile& pla, const std::string& name)
{
    if (pla.outputNames.empty()) {
        // out0, out1, ...: the number written as to_string writes it.
        const std::size_t prefix = std::strlen(DEFAULT_OUTPUT_NAME);
        std::int32_t output = 0;
        const bool named = name.compare(0, prefix, DEFAULT_OUTPUT_NAME) == 0 &&
                           countFrom(name.substr(prefix), 0, output) &&
                           name.substr(prefix) == std::to_string(output);
        return named && output < pla.outputCount ? output : -1;
    }
    const auto found = std::find(pla.outputNames.begin(), pla.outputNames.end(), name);
    if (found == pla.outputNames.end()) {
        return -1;
    }
    return static_cast<std::int32_t>(found - pla.outputNames.begin());
}
