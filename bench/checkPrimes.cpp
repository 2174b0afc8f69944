// pimgen-check-primes PLA_FILE PRIMES_FILE: checks that the rows of
// PRIMES_FILE (a PLA as pimgen-pla writes it, or the rows alone; - for
// standard input) are the multi-output primes of the function PLA_FILE
// gives, without an expected list (the checks are in primeChecks.h).
//
// Prints one line per check with its counts and its verdict; stops at the
// first check that fails, naming the row on standard error. Exit status: 0
// when every check passes, 1 when one fails or a file cannot be read, 2 for
// bad arguments.
//
// One thread checks ti's 836,287 rows in about two and a half minutes
// (check 6 two of them), so the checks run on one.

#include "../cli/commandLine.h"
#include "../reference/cubeText.h"
#include "primeChecks.h"

#include <cerrno>
#include <chrono>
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

const char* const COMMAND = "pimgen-check-primes";

const char* const HELP_TEXT =
    "Usage: pimgen-check-primes [OPTION]... PLA_FILE PRIMES_FILE\n"
    "Checks that the rows of PRIMES_FILE (as pimgen-pla writes them; - for\n"
    "standard input) are the multi-output primes of the function of PLA_FILE:\n"
    "  1 every row is an implicant of each output it lists;\n"
    "  2 every row is prime: freeing an input or adding an output breaks 1;\n"
    "  3 no row is twice or inside another;\n"
    "  4 the rows that list an output cover its ON and don't-care cubes;\n"
    "  5 every prime of one output alone is a row that lists it;\n"
    "  6 the rows are closed: a row and a prime of an output it does not list\n"
    "    meet inside a row (with 5, every prime is a row).\n"
    "\n"
    "  --consensus-budget N  work for one output's primes by consensus, above\n"
    "                        16 inputs, in units of 2^16 steps (default 4096);\n"
    "                        past it the output is skipped, and so is check 6\n"
    "  -h, --help            print this help and exit\n"
    "  --version             print the version and exit\n"
    "\n"
    "Exit status: 0 when every check passes, 1 when one fails or a file cannot\n"
    "be read, 2 for bad arguments.\n";

struct Arguments {
    std::int64_t budget = CONSENSUS_BUDGET; // --consensus-budget
    std::vector<const char*> paths;         // PLA_FILE and PRIMES_FILE
    bool help = false;
    bool version = false;
};

static_assert(CONSENSUS_BUDGET == 4096 && DENSE_ROUTE_MAX_INPUTS == 16,
              "the help text gives the default budget and the dense route's inputs");

// The largest --consensus-budget: 2^40 looks are years of work.
constexpr std::int64_t MAX_BUDGET = std::int64_t{1} << 40;

// --consensus-budget N, N from 1.
bool applyBudget(Arguments& arguments, const std::string& value, std::string& problem)
{
    std::int64_t count = 0;
    if (!commandLine::parseCount(value, MAX_BUDGET, count)) {
        problem = "--consensus-budget takes a number from 1 to " + std::to_string(MAX_BUDGET) +
                  ", not '" + value + "'";
        return false;
    }
    arguments.budget = count;
    return true;
}

const commandLine::Option<Arguments> optionTable[] = {
    {"--consensus-budget", true, applyBudget},
    {"--help", false, commandLine::applyHelp<Arguments>},
    {"-h", false, commandLine::applyHelp<Arguments>},
    {"--version", false, commandLine::applyVersion<Arguments>},
};

// Reads the command line: options by the table, then the two files.
bool parseArguments(int count, char** vector, Arguments& arguments, std::string& problem)
{
    const auto takePath = [&arguments](const char* argument, std::string&) {
        arguments.paths.push_back(argument);
        return true;
    };
    if (!commandLine::readCommandLine(optionTable, count, vector, arguments, problem, takePath)) {
        return false;
    }
    if (arguments.help || arguments.version || arguments.paths.size() == 2) {
        return true;
    }
    problem = "give a PLA file and a primes file (- reads standard input)";
    return false;
}

// Opens path for reading ("-" is standard input); null with errno set.
std::FILE* openInput(const char* path)
{
    return std::strcmp(path, "-") == 0 ? stdin : std::fopen(path, "rb");
}

void closeInput(std::FILE* input)
{
    if (input != stdin) {
        std::fclose(input);
    }
}

// Reads the PLA file; returns EXIT_OK or the status to end with.
int readFunctionFile(const char* path, PlaRead& read)
{
    std::FILE* const input = openInput(path);
    if (input == nullptr) {
        return commandLine::badInput(COMMAND, inputName(path), 0, std::strerror(errno));
    }
    PlaSource source{input, nullptr, 0, 0};
    pimgen::PlaDiagnostics diagnostics;
    const pimgen::Status status = readPla(source, read, diagnostics);
    closeInput(input);
    if (status != pimgen::Status::ok) {
        return commandLine::badInput(COMMAND, inputName(path), diagnostics.error.line,
                                     diagnostics.error.text);
    }
    return EXIT_OK;
}

// Whether every character of text is one of allowed.
bool madeOf(const std::string& text, const char* allowed)
{
    return text.find_first_not_of(allowed) == std::string::npos;
}

// The blank-separated words of line.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = line.find_first_not_of(" \t");
    while (at != std::string::npos) {
        const std::size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
    }
    return words;
}

// Appends the row of words (input part, output part) to rows, or says why
// it is no row of the function's shape.
bool appendRow(const std::vector<std::string>& words, PrimeRows& rows, std::string& problem)
{
    const cubes::CubeShape& shape = rows.rows.shape;
    const std::string inputs = shape.inputs > 0 && !words.empty() ? words[0] : std::string();
    const std::size_t expected = shape.inputs > 0 ? 2 : 1;
    if (words.size() != expected || inputs.size() != static_cast<std::size_t>(shape.inputs) ||
        words.back().size() != static_cast<std::size_t>(shape.outputs) || !madeOf(inputs, "01-") ||
        !madeOf(words.back(), "01")) {
        problem = "not a row of " + std::to_string(shape.inputs) + " inputs (0, 1, -) and " +
                  std::to_string(shape.outputs) + " outputs (0, 1)";
        return false;
    }
    std::uint64_t* cube = cubes::appendInputUniverse(rows.rows);
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        const char c = inputs[static_cast<std::size_t>(input)];
        cubes::setInputCode(cube, input,
                            c == '0' ? cubes::CODE_ZERO
                                     : (c == '1' ? cubes::CODE_ONE : cubes::CODE_DASH));
    }
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        if (words.back()[static_cast<std::size_t>(output)] == '1') {
            cubes::addOutput(shape, cube, output);
        }
    }
    return true;
}

// Reads the rows of the primes file: every line but blank ones, comments
// (#) and keywords (.i, .p, ...) up to .e or .end is a row.
int readRowsFile(const char* path, PrimeRows& rows)
{
    std::FILE* const input = openInput(path);
    if (input == nullptr) {
        return commandLine::badInput(COMMAND, inputName(path), 0, std::strerror(errno));
    }
    std::string line;
    std::int32_t lineNumber = 0;
    int status = EXIT_OK;
    for (int c = std::getc(input); c != EOF && status == EXIT_OK; c = std::getc(input)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> words = wordsOf(line);
        line.clear();
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (words[0] == ".e" || words[0] == ".end") {
            break;
        }
        if (words[0][0] == '.') {
            continue;
        }
        std::string problem;
        if (!appendRow(words, rows, problem)) {
            status = commandLine::badInput(COMMAND, inputName(path), lineNumber, problem);
        }
        rows.lines.push_back(lineNumber);
    }
    const bool failed = std::ferror(input) != 0;
    closeInput(input);
    if (status == EXIT_OK && (failed || !line.empty())) {
        return commandLine::badInput(COMMAND, inputName(path), lineNumber + 1,
                                     failed ? "read error" : "the last line has no line end");
    }
    return status;
}

// Runs one check and prints its line; on a fault, names it on standard
// error. Returns whether it passed.
template <typename Check>
bool runCheck(const char* title, const PrimeRows& rows, const char* rowsPath, const Check& check,
              bool* ran = nullptr)
{
    const auto started = std::chrono::steady_clock::now();
    const CheckOutcome outcome = check();
    if (ran != nullptr) {
        *ran = outcome.ran;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("%s: %s: %s (%.2f s)\n", title, outcome.counts.c_str(),
                outcome.passed ? (outcome.ran ? "passed" : "skipped") : "FAILED", took.count());
    std::fflush(stdout);
    if (outcome.passed) {
        return true;
    }
    if (outcome.row < 0) {
        commandLine::printInputMessage(COMMAND, inputName(rowsPath), 0, outcome.fault);
        return false;
    }
    const auto row = static_cast<std::size_t>(outcome.row);
    commandLine::printInputMessage(
        COMMAND, inputName(rowsPath), rows.lines[row],
        "row " + oracles::cubeText(rows.rows.shape, cubes::cubeAt(rows.rows, row)) + " " +
            outcome.fault);
    return false;
}

// Every check in order, up to the first that fails.
int runChecks(const CheckedFunction& function, const PlaRead& read, const PrimeRows& rows,
              const char* rowsPath, std::int64_t budget)
{
    std::size_t cubeTotal = 0;
    for (const cubes::CubeList& own : function.onAndDontCare) {
        cubeTotal += cubes::cubeCount(own);
    }
    const std::string head = "function: " + std::to_string(function.inputs) + " inputs, " +
                             std::to_string(function.outputs) + " outputs, " +
                             std::to_string(cubeTotal) + " ON u DC cubes; " +
                             std::to_string(rows.lines.size()) + " rows";
    std::printf("%s\n", head.c_str());
    const RowIndex index = makeRowIndex(rows);
    OutputPrimes own;
    bool whole = false;
    const bool passed =
        runCheck("check 1, implicants", rows, rowsPath,
                 [&] { return checkImplicants(function, rows); }) &&
        runCheck("check 2, primes", rows, rowsPath, [&] { return checkPrime(function, rows); }) &&
        runCheck("check 3, distinct", rows, rowsPath, [&] { return checkDistinct(rows, index); }) &&
        runCheck("check 4, coverage", rows, rowsPath,
                 [&] { return checkCoverage(function, rows); }) &&
        runCheck("check 5, per-output primes", rows, rowsPath,
                 [&] {
                     own = outputPrimesOf(function, read, budget);
                     return checkPerOutputPrimes(function, own, rows, index);
                 }) &&
        runCheck(
            "check 6, closed", rows, rowsPath,
            [&] { return checkClosure(function, own, rows, index); }, &whole);
    std::printf("verdict: %s\n",
                !passed ? "a check failed"
                        : (whole ? "every check passed: the rows are the multi-output primes"
                                 : "checks 1 to 5 passed; the list is not shown to be whole"));
    return passed ? EXIT_OK : EXIT_BAD_INPUT;
}

int run(const Arguments& arguments)
{
    PlaRead read;
    const int readStatus = readFunctionFile(arguments.paths[0], read);
    if (readStatus != EXIT_OK) {
        return readStatus;
    }
    CheckedFunction function;
    std::string message;
    if (!checkedFunctionFrom(read, function, message)) {
        return commandLine::badInput(COMMAND, inputName(arguments.paths[0]), 0, message);
    }
    PrimeRows rows;
    rows.rows.shape = cubes::makeCubeShape(read.cover.inputs, read.cover.outputs);
    const int rowsStatus = readRowsFile(arguments.paths[1], rows);
    if (rowsStatus != EXIT_OK) {
        return rowsStatus;
    }
    return runChecks(function, read, rows, arguments.paths[1], arguments.budget);
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    std::string problem;
    if (!parseArguments(argc, argv, arguments, problem)) {
        return commandLine::badArguments(COMMAND, problem);
    }
    if (arguments.help) {
        std::fputs(HELP_TEXT, stdout);
        return EXIT_OK;
    }
    if (arguments.version) {
        std::printf("%s %s\n", COMMAND, PIMGEN_VERSION_TEXT);
        return EXIT_OK;
    }
    try {
        return run(arguments);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", COMMAND);
        return EXIT_BAD_INPUT;
    }
}
