// Reading a PLA as the field's tools read it: lines, words, keywords and
// cubes.
//
// A line ends at a line feed. A # starts a comment that runs to the end of
// its line. Blanks (space, tab, carriage return, vertical tab, form feed)
// and | separate words; a line without words is skipped. A line whose first
// word starts with a full stop holds a keyword. Every other line before .i
// is a title and skipped with a warning; after .i and .o its characters,
// blanks dropped, are gathered into cubes of .i + .o characters each, so
// that a cube may run over several lines and a line may hold several
// cubes. A UTF-8 byte-order mark at the start of the input is skipped.

#include "cubeFunction.h"
#include "pla.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{

// Outputs without .ob are called out0, out1, ..., inputs in0, in1, ...
const char* const DEFAULT_OUTPUT_NAME = "out";
const char* const DEFAULT_INPUT_NAME = "in";

// Editors on Windows may start a UTF-8 file with it; it is skipped.
const char* const UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The highest line number kept: a line count above it would wrap.
constexpr std::int32_t MAX_LINE = 0x7FFFFFFE;

// Where the reader stands.
struct ReadState {
    std::int32_t line = 0;            // the line being read, from 1
    std::int32_t lineFeeds = 0;       // line feeds read so far
    std::int32_t inputLine = 0;       // .i; 0 until given
    std::int32_t outputLine = 0;      // .o
    std::int32_t inputNamesLine = 0;  // .ilb
    std::int32_t outputNamesLine = 0; // .ob
    std::string pending;              // the characters of the cube being gathered
    std::int32_t pendingLine = 0;     // the line that cube started on
    bool ended = false;               // .e or .end was read
};

// Reads one keyword line's words (the keyword first); fills problem and
// returns false when they are wrong.
using KeywordReader = bool (*)(const std::vector<std::string>& words, ReadState& state,
                               PlaRead& read, std::string& problem);

// The characters that separate words, besides the line feed.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '|';
}

// Takes the next byte of source; EOF at its end.
int nextByte(PlaSource& source)
{
    if (source.stream != nullptr) {
        return std::getc(source.stream);
    }
    if (source.next == source.size) {
        return EOF;
    }
    return static_cast<unsigned char>(source.bytes[source.next++]);
}

// Replaces line with the next line of source, without its line feed; sets
// lineFeed when one ended it. False at the end of the input, with nothing
// read. Reads no byte past the line feed, so that a writer that keeps a pipe
// open after .e has its answer at once.
bool nextLine(PlaSource& source, std::string& line, bool& lineFeed)
{
    line.clear();
    lineFeed = false;
    for (int c = nextByte(source); c != EOF; c = nextByte(source)) {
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
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != word.npos) {
        return false;
    }
    std::int64_t value = 0;
    for (const char c : word) {
        value = value * 10 + (c - '0');
    }
    if (value < lowest || value > PLA_MAX_COUNT) {
        return false;
    }
    count = static_cast<std::int32_t>(value);
    return true;
}

// False, with problem filled, when the keyword was given before.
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

// .i and .o set the length of a cube, so they come before the first one.
bool beforeCubes(const std::string& keyword, const PlaRead& read, std::string& problem)
{
    if (read.cubeLines.empty()) {
        return true;
    }
    problem = keyword + " after the first cube (line " + std::to_string(read.cubeLines[0]) + ")";
    return false;
}

// Reads the one number after the keyword, from lowest to PLA_MAX_COUNT.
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
bool readInputCount(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
                    std::string& problem)
{
    return beforeCubes(words[0], read, problem) &&
           givenOnce(state.inputLine, state, words[0], problem) &&
           readCount(words, 0, read.cover.inputs, problem);
}

// .o m
bool readOutputCount(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
                     std::string& problem)
{
    return beforeCubes(words[0], read, problem) &&
           givenOnce(state.outputLine, state, words[0], problem) &&
           readCount(words, 1, read.cover.outputs, problem);
}

// Takes the words after the keyword, one per counted input or output.
bool readNames(const std::vector<std::string>& words, std::int32_t countLine, std::int32_t count,
               const char* countName, std::vector<std::string>& names, std::string& problem)
{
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
bool readInputNames(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
                    std::string& problem)
{
    return givenOnce(state.inputNamesLine, state, words[0], problem) &&
           readNames(words, state.inputLine, read.cover.inputs, ".i", read.cover.inputNames,
                     problem);
}

// .ob, one name per output. Names select outputs on the command line, so
// each is given once.
bool readOutputNames(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
                     std::string& problem)
{
    if (!givenOnce(state.outputNamesLine, state, words[0], problem) ||
        !readNames(words, state.outputLine, read.cover.outputs, ".o", read.cover.outputNames,
                   problem)) {
        return false;
    }
    std::vector<std::string> sorted = read.cover.outputNames;
    std::sort(sorted.begin(), sorted.end());
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end()) {
        problem = "output name '" + *twice + "' given twice";
        return false;
    }
    return true;
}

// .type and its names; PlaType's values in order.
const char* const TYPE_NAMES[] = {"f", "fd", "fr", "fdr", "r", "dr"};
static_assert(static_cast<int>(pimgen::PlaType::dr) == 5, "TYPE_NAMES follows PlaType");

// .type f, fd, fr, fdr, r or dr.
bool readType(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
              std::string& problem)
{
    if (!givenOnce(read.typeLine, state, words[0], problem)) {
        return false;
    }
    for (std::int32_t type = 0; type < 6; ++type) {
        if (words.size() == 2 && words[1] == TYPE_NAMES[type]) {
            read.cover.type = static_cast<pimgen::PlaType>(type);
            return true;
        }
    }
    problem = ".type needs one of f, fd, fr, fdr, r and dr";
    return false;
}

// .phase: one 0 or 1 per output.
bool readPhase(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
               std::string& problem)
{
    if (!givenOnce(read.phaseLine, state, words[0], problem)) {
        return false;
    }
    if (state.outputLine == 0) {
        problem = ".phase before .o";
        return false;
    }
    const bool fits = words.size() == 2 && words[1].find_first_not_of("01") == std::string::npos &&
                      words[1].size() == static_cast<std::size_t>(read.cover.outputs);
    if (!fits) {
        problem = ".phase needs one 0 or 1 per output: " + std::to_string(read.cover.outputs);
        return false;
    }
    read.cover.phase = words[1];
    return true;
}

// .p is a count for readers that size their tables first; it must be a
// number, but the cubes end at .e or the end of the input.
bool readCubeCount(const std::vector<std::string>& words, ReadState&, PlaRead&,
                   std::string& problem)
{
    const bool digitsOnly = words.size() == 2 && !words[1].empty() &&
                            words[1].find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly) {
        problem = ".p needs one number";
    }
    return digitsOnly;
}

// .e and .end: nothing after them is read.
bool readEnd(const std::vector<std::string>&, ReadState& state, PlaRead&, std::string&)
{
    state.ended = true;
    return true;
}

// Keywords of multiple-valued and symbolic PLAs and of state machines.
bool refuse(const std::vector<std::string>& words, ReadState&, PlaRead&, std::string& problem)
{
    problem = words[0] + " is not supported: only PLAs of binary inputs are read";
    return false;
}

// Every keyword that is read; any other is skipped with a warning.
const struct {
    const char* name;
    KeywordReader read;
} keywords[] = {
    {".i", readInputCount},
    {".o", readOutputCount},
    {".ilb", readInputNames},
    {".ob", readOutputNames},
    {".type", readType},
    {".phase", readPhase},
    {".p", readCubeCount},
    {".e", readEnd},
    {".end", readEnd},
    {".mv", refuse},
    {".kiss", refuse},
    {".symbolic", refuse},
    {".symbolic-output", refuse},
    {".pair", refuse},
    {".label", refuse},
};

// A cube half gathered when a keyword or the end of the input comes.
bool noCubePending(const ReadState& state, const PlaRead& read, std::string& problem)
{
    if (state.pending.empty()) {
        return true;
    }
    const std::int64_t wanted = std::int64_t{read.cover.inputs} + read.cover.outputs;
    problem = "the cube of line " + std::to_string(state.pendingLine) + " ends after " +
              std::to_string(state.pending.size()) + " of its " + std::to_string(wanted) +
              " characters";
    return false;
}

// Looks the keyword up in the table and reads it.
bool readKeyword(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
                 pimgen::PlaDiagnostics& diagnostics, std::string& problem)
{
    if (!noCubePending(state, read, problem)) {
        return false;
    }
    for (const auto& keyword : keywords) {
        if (words[0] == keyword.name) {
            return keyword.read(words, state, read, problem);
        }
    }
    diagnostics.warnings.push_back({state.line, "unknown keyword '" + words[0] + "' skipped"});
    return true;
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

// The character a cube keeps for c at input or output position, or 0 when
// c may not stand there: 2 is - in inputs; in outputs 4 is 1, 2 is - and 3
// is ~.
char storedCharacter(char c, bool input)
{
    switch (c) {
    case '0':
    case '1':
    case '-':
        return c;
    case '2':
        return '-';
    case '4':
        return input ? '\0' : '1';
    case '3':
    case '~':
        return input ? '\0' : '~';
    default:
        return '\0';
    }
}

// Hands the gathered characters to the cover as a cube.
void completeCube(ReadState& state, PlaRead& read)
{
    const auto inputs = static_cast<std::size_t>(read.cover.inputs);
    read.cover.cubes.push_back({state.pending.substr(0, inputs), state.pending.substr(inputs)});
    read.cubeLines.push_back(state.pendingLine);
    state.pending.clear();
}

// Adds one character to the cube being gathered.
bool gatherCharacter(char c, ReadState& state, PlaRead& read, std::string& problem)
{
    const auto inputs = static_cast<std::size_t>(read.cover.inputs);
    const std::size_t position = state.pending.size();
    const bool input = position < inputs;
    const char stored = storedCharacter(c, input);
    if (stored == '\0') {
        const std::size_t index = input ? position : position - inputs;
        problem = std::string(input ? "input " : "output ") + std::to_string(index) + " is " +
                  shownCharacter(c) +
                  (input ? ": inputs are 0, 1, - and 2" : ": outputs are 0, 1, -, ~, 2, 3 and 4");
        return false;
    }
    if (position == 0) {
        state.pendingLine = state.line;
    }
    state.pending += stored;
    if (state.pending.size() == inputs + static_cast<std::size_t>(read.cover.outputs)) {
        completeCube(state, read);
    }
    return true;
}

// A line of cube characters, or a title before .i.
bool readCubeLine(const std::vector<std::string>& words, ReadState& state, PlaRead& read,
                  pimgen::PlaDiagnostics& diagnostics, std::string& problem)
{
    if (state.inputLine == 0) {
        diagnostics.warnings.push_back({state.line, "line before .i without a keyword skipped"});
        return true;
    }
    if (state.outputLine == 0) {
        problem = "a cube before .o";
        return false;
    }
    for (const std::string& word : words) {
        for (const char c : word) {
            if (!gatherCharacter(c, state, read, problem)) {
                return false;
            }
        }
    }
    return true;
}

// One line: nothing, a keyword or cube characters.
bool readLine(const std::string& line, ReadState& state, PlaRead& read,
              pimgen::PlaDiagnostics& diagnostics, std::string& problem)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) {
        return true;
    }
    if (words[0][0] == '.') {
        return readKeyword(words, state, read, diagnostics, problem);
    }
    return readCubeLine(words, state, read, diagnostics, problem);
}

// The checks at .e or at the end of the input.
bool finish(const ReadState& state, const PlaRead& read, std::string& problem)
{
    if (state.inputLine == 0 || state.outputLine == 0) {
        problem = std::string("the PLA ends without ") + (state.inputLine == 0 ? ".i" : ".o");
        return false;
    }
    return noCubePending(state, read, problem);
}

// The clash of a point both ON and OFF, on the later cube's line.
bool consistent(const PlaRead& read, pimgen::PlaDiagnostics::Message& error)
{
    const OnOffClash clash = findOnOffClash(read.cover);
    if (!clash.found) {
        return true;
    }
    const bool laterOn =
        read.cover.cubes[clash.later].outputs[static_cast<std::size_t>(clash.output)] == '1';
    error.line = read.cubeLines[clash.later];
    error.text = "output " + plaOutputName(read.cover, clash.output) + " is " +
                 (laterOn ? "1" : "0") + " here and " + (laterOn ? "0" : "1") +
                 " in the cube of line " + std::to_string(read.cubeLines[clash.earlier]) +
                 ", at a point of both";
    return false;
}

// Reads every line; fills error and returns the status of a failure.
pimgen::Status readLines(PlaSource& source, PlaRead& read, pimgen::PlaDiagnostics& diagnostics)
{
    ReadState state;
    std::string line;
    bool lineFeed = false;
    pimgen::PlaDiagnostics::Message& error = diagnostics.error;
    while (!state.ended && nextLine(source, line, lineFeed)) {
        state.line = state.lineFeeds + 1;
        state.lineFeeds += lineFeed ? 1 : 0;
        if (state.line == 1 && line.compare(0, 3, UTF8_BYTE_ORDER_MARK) == 0) {
            line.erase(0, 3);
        }
        if (state.line > MAX_LINE) {
            error = {state.line, "more than " + std::to_string(MAX_LINE) + " lines"};
            return pimgen::Status::formatError;
        }
        if (!readLine(line, state, read, diagnostics, error.text)) {
            error.line = state.line;
            return pimgen::Status::formatError;
        }
    }
    if (source.stream != nullptr && std::ferror(source.stream) != 0) {
        error = {0, std::string("read error: ") + std::strerror(errno)};
        return pimgen::Status::readFailed;
    }
    if (!state.ended) {
        // The end of the input stands on the line after the last line feed.
        state.line = state.lineFeeds + 1;
    }
    if (!finish(state, read, error.text)) {
        error.line = state.line;
        return pimgen::Status::formatError;
    }
    return consistent(read, error) ? pimgen::Status::ok : pimgen::Status::formatError;
}

} // namespace

pimgen::Status readPla(PlaSource& source, PlaRead& read, pimgen::PlaDiagnostics& diagnostics)
{
    read = PlaRead{};
    diagnostics = pimgen::PlaDiagnostics{};
    const pimgen::Status status = readLines(source, read, diagnostics);
    if (status != pimgen::Status::ok) {
        read = PlaRead{};
    }
    return status;
}

const char* plaTypeName(pimgen::PlaType type)
{
    return TYPE_NAMES[static_cast<std::int32_t>(type)];
}

std::string plaOutputName(const pimgen::Cover& cover, std::int32_t output)
{
    if (cover.outputNames.empty()) {
        return DEFAULT_OUTPUT_NAME + std::to_string(output);
    }
    return cover.outputNames[static_cast<std::size_t>(output)];
}

std::string plaInputName(const pimgen::Cover& cover, std::int32_t input)
{
    if (cover.inputNames.empty()) {
        return DEFAULT_INPUT_NAME + std::to_string(input);
    }
    return cover.inputNames[static_cast<std::size_t>(input)];
}

std::int32_t plaOutputIndex(const pimgen::Cover& cover, const std::string& name)
{
    const auto found = std::find(cover.outputNames.begin(), cover.outputNames.end(), name);
    if (found != cover.outputNames.end()) {
        return static_cast<std::int32_t>(found - cover.outputNames.begin());
    }
    // out0, out1, ... without .ob, and an index in decimal as to_string
    // writes it either way.
    const std::size_t prefix = std::strlen(DEFAULT_OUTPUT_NAME);
    const bool defaultName =
        cover.outputNames.empty() && name.compare(0, prefix, DEFAULT_OUTPUT_NAME) == 0;
    const std::string number = defaultName ? name.substr(prefix) : name;
    std::int32_t output = 0;
    const bool named = countFrom(number, 0, output) && number == std::to_string(output);
    return named && output < cover.outputs ? output : -1;
}
