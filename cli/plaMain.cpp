// pimgen-pla: reads a Berkeley PLA and writes its multi-output prime
// implicants as one PLA or one JSON document; or each output's own primes;
// or one output as a pimgen description.
//
// Exit status: 0 on success; 1 when the input cannot be read or used, the
// --max-primes limit is passed, or the output cannot be written; 2 for bad
// arguments. Messages go to standard error, each on one line that starts
// with "pimgen-pla: ". Every check that can refuse a run comes before the
// first byte of the answer, so a refused run leaves standard output empty.

#include "../api/plaPrimes.h"
#include "../pla/cubeFunction.h"
#include "../pla/pla.h"
#include "../report/output.h"
#include "commandLine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#ifndef PIMGEN_VERSION_TEXT
#error "PIMGEN_VERSION_TEXT must be defined: the build passes the project's version"
#endif

namespace
{

using commandLine::EXIT_BAD_INPUT;
using commandLine::EXIT_OK;
using commandLine::inputName;

// The name that starts every message.
const char* const COMMAND = "pimgen-pla";

// What --help prints.
const char* const HELP_TEXT =
    "Usage: pimgen-pla [OPTION]... FILE\n"
    "Writes every multi-output prime implicant of the Berkeley PLA FILE\n"
    "(- for standard input) as one PLA, rows sorted by their text.\n"
    "\n"
    "  --format pla|json   one PLA (the default) or one JSON document; with\n"
    "                      --each-output, a JSON object per output and line\n"
    "  --each-output       each output's own primes, one block per output\n"
    "  --output NAME|INDEX only these outputs (by name or index from 0); give it\n"
    "                      again or list them with commas for more\n"
    "  --max-primes N      stop, writing nothing, once more than N primes are found\n"
    "  --to-description    the one selected output as a pimgen description file\n"
    "  -h, --help          print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or used, the limit is\n"
    "passed or the output cannot be written, 2 for bad arguments. See pimgen-pla(1).\n";

// What is written.
enum class Format : std::uint8_t {
    pla,         // one PLA
    json,        // one JSON document, or a JSON line per output
    description, // the one output as a pimgen description
};

// What the command line asks for.
struct Arguments {
    Format format = Format::pla;
    bool formatGiven = false;         // --format or --to-description was given
    bool eachOutput = false;          // --each-output
    std::vector<std::string> outputs; // --output names and indices, in the order given
    std::int64_t maxPrimes = 0;       // --max-primes; 0 for no limit
    const char* path = nullptr;       // the input file; "-" for standard input
    bool help = false;                // --help: print the help and nothing else
    bool version = false;             // --version: print the version and nothing else
};

// --format and --to-description both choose what is written: one of them, once.
bool formatChosenOnce(Arguments& arguments, std::string& problem)
{
    if (arguments.formatGiven) {
        problem = "give --format or --to-description once";
        return false;
    }
    arguments.formatGiven = true;
    return true;
}

// --format pla|json
bool applyFormat(Arguments& arguments, const std::string& value, std::string& problem)
{
    if (!formatChosenOnce(arguments, problem)) {
        return false;
    }
    if (value == "pla" || value == "json") {
        arguments.format = value == "pla" ? Format::pla : Format::json;
        return true;
    }
    problem = "--format takes pla or json, not '" + value + "'";
    return false;
}

// --output NAME|INDEX, or several with commas between them.
bool applyOutput(Arguments& arguments, const std::string& value, std::string& problem)
{
    std::size_t start = 0;
    for (std::size_t comma = value.find(','); start <= value.size();
         comma = value.find(',', start)) {
        const std::size_t end = comma == std::string::npos ? value.size() : comma;
        if (end == start) {
            problem = "--output takes names or indices with commas between, not '" + value + "'";
            return false;
        }
        arguments.outputs.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// --each-output
bool applyEachOutput(Arguments& arguments, const std::string&, std::string&)
{
    arguments.eachOutput = true;
    return true;
}

// The largest --max-primes: beyond it no run fits in memory anyway, and
// the count stays far from the end of std::int64_t.
constexpr std::int64_t MAX_PRIMES_LIMIT = std::int64_t{1} << 48;

// --max-primes N, N from 1.
bool applyMaxPrimes(Arguments& arguments, const std::string& value, std::string& problem)
{
    std::int64_t count = 0;
    if (!commandLine::parseCount(value, MAX_PRIMES_LIMIT, count)) {
        problem = "--max-primes takes a number from 1 to " + std::to_string(MAX_PRIMES_LIMIT) +
                  ", not '" + value + "'";
        return false;
    }
    arguments.maxPrimes = count;
    return true;
}

// --to-description
bool applyToDescription(Arguments& arguments, const std::string&, std::string& problem)
{
    if (!formatChosenOnce(arguments, problem)) {
        return false;
    }
    arguments.format = Format::description;
    return true;
}

// Every option. One that takes a value has it as the next argument or
// after "=" in the same one.
const commandLine::Option<Arguments> optionTable[] = {
    {"--format", true, applyFormat},
    {"--each-output", false, applyEachOutput},
    {"--output", true, applyOutput},
    {"--max-primes", true, applyMaxPrimes},
    {"--to-description", false, applyToDescription},
    {"--help", false, commandLine::applyHelp<Arguments>},
    {"-h", false, commandLine::applyHelp<Arguments>},
    {"--version", false, commandLine::applyVersion<Arguments>},
};

// Reads the input file, printing its warnings; returns EXIT_OK or the
// status to end with.
int readInput(const char* path, PlaRead& read)
{
    const bool standardInput = std::strcmp(path, "-") == 0;
    std::FILE* const input = standardInput ? stdin : std::fopen(path, "rb");
    if (input == nullptr) {
        return commandLine::badInput(COMMAND, inputName(path), 0, std::strerror(errno));
    }
    PlaSource source{input, nullptr, 0, 0};
    pimgen::PlaDiagnostics diagnostics;
    const pimgen::Status status = readPla(source, read, diagnostics);
    if (!standardInput) {
        std::fclose(input);
    }
    for (const pimgen::PlaDiagnostics::Message& warning : diagnostics.warnings) {
        commandLine::printInputMessage(COMMAND, inputName(path), warning.line,
                                       "warning: " + warning.text);
    }
    if (status != pimgen::Status::ok) {
        return commandLine::badInput(COMMAND, inputName(path), diagnostics.error.line,
                                     diagnostics.error.text);
    }
    return EXIT_OK;
}

// The most output names a message lists: it stays a line one can read.
constexpr std::int32_t MOST_LISTED_NAMES = 32;

// The names of the outputs, comma-separated, for a message; past
// MOST_LISTED_NAMES, the first of them and the count.
std::string outputNameList(const pimgen::Cover& cover)
{
    std::string list;
    const std::int32_t listed = std::min(cover.outputs, MOST_LISTED_NAMES);
    for (std::int32_t output = 0; output < listed; ++output) {
        list += (output == 0 ? "" : ", ") + plaOutputName(cover, output);
    }
    if (listed < cover.outputs) {
        list += ", ... (" + std::to_string(cover.outputs) + " in all)";
    }
    return list;
}

// Fills selected with the outputs to write: the --output ones in file
// order, once each, or every output. Returns EXIT_OK or the status to end
// with.
int selectOutputs(const Arguments& arguments, const pimgen::Cover& cover,
                  std::vector<std::int32_t>& selected)
{
    for (const std::string& name : arguments.outputs) {
        const std::int32_t index = plaOutputIndex(cover, name);
        if (index < 0) {
            return commandLine::badArguments(COMMAND,
                                             inputName(arguments.path) + " has no output '" + name +
                                                 "'; its outputs are " + outputNameList(cover));
        }
        selected.push_back(index);
    }
    if (arguments.outputs.empty()) {
        for (std::int32_t output = 0; output < cover.outputs; ++output) {
            selected.push_back(output);
        }
    }
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (arguments.format == Format::description && selected.size() != 1) {
        return commandLine::badArguments(
            COMMAND, "--to-description writes one output; " + inputName(arguments.path) + " has " +
                         std::to_string(selected.size()) + ": choose one with --output");
    }
    return EXIT_OK;
}

// The answer on its way to standard output. Everything that can refuse a
// run is done before the first byte goes in; the text is then handed on a
// block at a time, so that a long answer is never held whole as text.
struct AnswerOutput {
    OutputSink sink;  // standard output
    std::string text; // what is not written yet
};

// A block of the answer: a few writes a megabyte, and little to hold.
constexpr std::size_t ANSWER_BLOCK = std::size_t{1} << 20;

// Rows made between two looks at the block's size: 8192 rows of 130 inputs
// are about a block.
constexpr std::size_t ROWS_AT_ONCE = 8192;

// Writes the text once it holds a block (or, with whole, whatever it holds).
void passAnswer(AnswerOutput& out, bool whole)
{
    if (out.text.size() >= ANSWER_BLOCK || whole) {
        writeBytes(out.sink, out.text.data(), out.text.size());
        out.text.clear();
    }
}

// Calls appendRows(first, last) over count rows a slice at a time, handing
// the text on as it grows.
template <typename AppendRows>
void passRows(AnswerOutput& out, std::size_t count, AppendRows appendRows)
{
    for (std::size_t first = 0; first < count; first += ROWS_AT_ONCE) {
        appendRows(first, std::min(count, first + ROWS_AT_ONCE));
        passAnswer(out, false);
    }
}

// The message of a call that found no primes to write.
int failedCall(const Arguments& arguments, pimgen::Status status, const std::string& message)
{
    const std::string name = inputName(arguments.path);
    if (status == pimgen::Status::limitReached) {
        return commandLine::badInput(COMMAND, name, 0,
                                     "more than " + std::to_string(arguments.maxPrimes) +
                                         " primes (--max-primes); nothing written");
    }
    return commandLine::badInput(COMMAND, name, 0,
                                 message.empty() ? pimgen::statusText(status) : message);
}

// Whether selected is every output of cover, in order.
bool selectsAll(const pimgen::Cover& cover, const std::vector<std::int32_t>& selected)
{
    return selected.size() == static_cast<std::size_t>(cover.outputs);
}

// The header of the answer: the selected outputs' names, type fd (the
// primes are written as ON-set cubes) and no phase.
pimgen::Cover answerHeader(const pimgen::Cover& cover, const std::vector<std::int32_t>& selected)
{
    pimgen::Cover header = coverOfOutputs(cover, selected, false);
    header.type = pimgen::PlaType::fd;
    header.phase.clear();
    return header;
}

// The multi-output primes of the selected outputs, as one PLA or one JSON
// document.
int multiOutputAnswer(const Arguments& arguments, const pimgen::Cover& cover,
                      const std::vector<std::int32_t>& selected, AnswerOutput& out)
{
    pimgen::Options options;
    options.maxPrimes = arguments.maxPrimes;
    cubes::CubeList primes;
    std::string message;
    const pimgen::Status status =
        selectsAll(cover, selected)
            ? multiOutputPrimeCubes(cover, options, primes, message)
            : multiOutputPrimeCubes(coverOfOutputs(cover, selected), options, primes, message);
    if (status != pimgen::Status::ok) {
        return failedCall(arguments, status, message);
    }
    const pimgen::Cover header = answerHeader(cover, selected);
    const std::size_t count = cubes::cubeCount(primes);
    const bool json = arguments.format == Format::json;
    if (json) {
        appendPrimesJsonHead(header, count, out.text);
    } else {
        appendPlaHeader(header, count, out.text);
    }
    passRows(out, count, [&](std::size_t first, std::size_t last) {
        if (json) {
            appendPrimesJsonRows(primes, first, last, out.text);
        } else {
            appendPrimeRows(primes, first, last, out.text);
        }
    });
    if (json) {
        appendPrimesJsonTail(out.text);
    } else {
        out.text += ".e\n";
    }
    return EXIT_OK;
}

// Each selected output's own primes: one PLA with a block of rows per
// output, or a JSON line per output.
int eachOutputAnswer(const Arguments& arguments, const pimgen::Cover& cover,
                     const std::vector<std::int32_t>& selected, AnswerOutput& out)
{
    pimgen::Options options;
    options.maxPrimes = arguments.maxPrimes;
    std::vector<cubes::CubeList> primes;
    std::string message;
    const pimgen::Status status = eachOutputPrimeCubes(cover, selected, options, primes, message);
    if (status != pimgen::Status::ok) {
        return failedCall(arguments, status, message);
    }
    if (arguments.format == Format::json) {
        for (std::size_t index = 0; index < selected.size(); ++index) {
            appendOutputJsonLine(plaOutputName(cover, selected[index]), primes[index], out.text);
            passAnswer(out, false);
        }
        return EXIT_OK;
    }
    const pimgen::Cover header = answerHeader(cover, selected);
    std::size_t count = 0;
    for (const cubes::CubeList& own : primes) {
        count += cubes::cubeCount(own);
    }
    appendPlaHeader(header, count, out.text);
    for (std::size_t index = 0; index < primes.size(); ++index) {
        // The row's output part: 1 for this output alone.
        const std::string outputPart = (cover.inputs > 0 ? " " : "") + std::string(index, '0') +
                                       '1' + std::string(selected.size() - index - 1, '0') + '\n';
        const cubes::CubeList& own = primes[index];
        passRows(out, cubes::cubeCount(own), [&](std::size_t first, std::size_t last) {
            for (std::size_t row = first; row < last; ++row) {
                out.text += inputText(own.shape, cubes::cubeAt(own, row)) + outputPart;
            }
        });
    }
    out.text += ".e\n";
    return EXIT_OK;
}

// The one selected output as a pimgen description.
int descriptionAnswer(const Arguments& arguments, const PlaRead& read, std::int32_t output,
                      AnswerOutput& out)
{
    pimgen::Function function;
    PlaError error;
    if (!functionFromPla(read, output, function, error)) {
        return commandLine::badInput(COMMAND, inputName(arguments.path), error.line, error.message);
    }
    appendDescription(function, out.text);
    return EXIT_OK;
}

// Writes what is left of the answer, waiting on a full pipe; returns the
// exit status, EXIT_BAD_INPUT with a message when a write failed.
int finishAnswer(AnswerOutput& out)
{
    passAnswer(out, true);
    if (out.sink.failed || !flushOutput(out.sink)) {
        std::fprintf(stderr, "pimgen-pla: write error: %s\n", std::strerror(errno));
        return EXIT_BAD_INPUT;
    }
    return EXIT_OK;
}

// Writes text whole; returns the exit status.
int writeAnswer(const std::string& text)
{
    AnswerOutput out{streamSink(stdout), text};
    return finishAnswer(out);
}

// Reads the input, makes the answer's primes and then writes it; returns
// the exit status.
int run(const Arguments& arguments)
{
    PlaRead read;
    const int readStatus = readInput(arguments.path, read);
    if (readStatus != EXIT_OK) {
        return readStatus;
    }
    std::vector<std::int32_t> selected;
    const int selectStatus = selectOutputs(arguments, read.cover, selected);
    if (selectStatus != EXIT_OK) {
        return selectStatus;
    }
    AnswerOutput out{streamSink(stdout), std::string()};
    const int made = arguments.format == Format::description
                         ? descriptionAnswer(arguments, read, selected[0], out)
                     : arguments.eachOutput
                         ? eachOutputAnswer(arguments, read.cover, selected, out)
                         : multiOutputAnswer(arguments, read.cover, selected, out);
    return made != EXIT_OK ? made : finishAnswer(out);
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
#ifdef SIGPIPE
    // A reader that closes the pipe makes writes fail instead of ending the
    // process, so the run ends with its message and status.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // The answer goes out in one block; without a buffer in between, a write
    // that fails leaves exactly the bytes before it.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Arguments arguments;
    std::string problem;
    if (!commandLine::parseArguments(optionTable, argumentCount, argumentVector, arguments,
                                     problem)) {
        return commandLine::badArguments(COMMAND, problem);
    }
    if (arguments.help) {
        return writeAnswer(HELP_TEXT);
    }
    if (arguments.version) {
        return writeAnswer("pimgen-pla " PIMGEN_VERSION_TEXT "\n");
    }
    try {
        return run(arguments);
    } catch (const std::bad_alloc&) {
        std::fputs("pimgen-pla: out of memory\n", stderr);
        return EXIT_BAD_INPUT;
    }
}
