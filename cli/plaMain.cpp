// pimgen-pla: reads a Berkeley PLA and writes every prime implicant of each
// of its outputs, as PLA blocks or JSON lines, or one output as a pimgen
// description.
//
// Exit status: 0 on success; 1 when the input cannot be read or used, or
// the output cannot be written; 2 for bad arguments. Messages go to
// standard error, each on one line that starts with "pimgen-pla: ".

#include "../pla/pla.h"

#include <algorithm>
#include <cerrno>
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

constexpr int EXIT_OK = 0;            // every selected output written
constexpr int EXIT_BAD_INPUT = 1;     // the input cannot be read or used, or the output written
constexpr int EXIT_BAD_ARGUMENTS = 2; // the command line is wrong

// The line after the message of a bad argument.
const char* const USAGE_HINT = "Try 'pimgen-pla --help' for more information.\n";

// What --help prints.
const char* const HELP_TEXT =
    "Usage: pimgen-pla [OPTION]... FILE\n"
    "Writes every prime implicant of each output of the Berkeley PLA FILE\n"
    "(- for standard input), in the order of pimgen's report.\n"
    "\n"
    "  --format pla|json   a PLA block per output (the default), or a JSON\n"
    "                      object per output and line\n"
    "  --output NAME       only the output NAME; give it again for more outputs\n"
    "  --to-description    the one selected output as a pimgen description file\n"
    "  -h, --help          print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or used or the output\n"
    "cannot be written, 2 for bad arguments. See pimgen-pla(1).\n";

// What is written for the selected outputs.
enum class Format : std::uint8_t {
    pla,         // a PLA block per output
    json,        // a JSON line per output
    description, // the one output as a pimgen description
};

// What the command line asks for.
struct Arguments {
    Format format = Format::pla;
    bool formatGiven = false;         // --format or --to-description was given
    std::vector<std::string> outputs; // --output names, in the order given
    const char* path = nullptr;       // the input file; "-" for standard input
    bool help = false;                // --help: print the help and nothing else
    bool version = false;             // --version: print the version and nothing else
};

// Applies one option; fills problem and returns false when its value is wrong.
using OptionApply = bool (*)(Arguments& arguments, const std::string& value, std::string& problem);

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

// --output NAME, once per name.
bool applyOutput(Arguments& arguments, const std::string& value, std::string&)
{
    arguments.outputs.push_back(value);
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

// --help and -h
bool applyHelp(Arguments& arguments, const std::string&, std::string&)
{
    arguments.help = true;
    return true;
}

// --version
bool applyVersion(Arguments& arguments, const std::string&, std::string&)
{
    arguments.version = true;
    return true;
}

// Every option. One that takes a value has it as the next argument or
// after "=" in the same one.
const struct {
    const char* name;
    bool takesValue;
    OptionApply apply;
} optionTable[] = {
    {"--format", true, applyFormat},
    {"--output", true, applyOutput},
    {"--to-description", false, applyToDescription},
    {"--help", false, applyHelp},
    {"-h", false, applyHelp},
    {"--version", false, applyVersion},
};

// Applies the option argument, taking its value from the next argument when
// it needs one (index then moves past it).
bool applyOption(int count, char** vector, int& index, Arguments& arguments, std::string& problem)
{
    const std::string argument = vector[index];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    for (const auto& option : optionTable) {
        if (name != option.name) {
            continue;
        }
        if (!option.takesValue) {
            problem = name + " takes no value";
            return equals == std::string::npos && option.apply(arguments, "", problem);
        }
        if (equals != std::string::npos) {
            return option.apply(arguments, argument.substr(equals + 1), problem);
        }
        if (index + 1 == count) {
            problem = name + " needs a value";
            return false;
        }
        return option.apply(arguments, vector[++index], problem);
    }
    problem = "unknown option '" + argument + "'";
    return false;
}

// Reads the command line into arguments. Stops at --help or --version.
bool parseArguments(int count, char** vector, Arguments& arguments, std::string& problem)
{
    bool optionsEnded = false;
    for (int index = 1; index < count && !arguments.help && !arguments.version; ++index) {
        const std::string argument = vector[index];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption) {
            if (!applyOption(count, vector, index, arguments, problem)) {
                return false;
            }
        } else if (arguments.path != nullptr) {
            problem = "one input file only, not '" + argument + "' as well";
            return false;
        } else {
            arguments.path = vector[index];
        }
    }
    if (arguments.path == nullptr && !arguments.help && !arguments.version) {
        problem = "no input file (- reads standard input)";
        return false;
    }
    return true;
}

// Prints the message of a bad argument and the hint; returns
// EXIT_BAD_ARGUMENTS.
int badArguments(const std::string& problem)
{
    std::fprintf(stderr, "pimgen-pla: %s\n%s", problem.c_str(), USAGE_HINT);
    return EXIT_BAD_ARGUMENTS;
}

// The file name as messages give it.
std::string inputName(const char* path)
{
    return std::strcmp(path, "-") == 0 ? "<stdin>" : path;
}

// Prints the message of a bad input, with its line where it has one;
// returns EXIT_BAD_INPUT.
int badInput(const std::string& name, const PlaError& error)
{
    const std::string where = error.line > 0 ? name + ":" + std::to_string(error.line) : name;
    std::fprintf(stderr, "pimgen-pla: %s: %s\n", where.c_str(), error.message.c_str());
    return EXIT_BAD_INPUT;
}

// Reads the input file; returns EXIT_OK or the status to end with.
int readInput(const char* path, PlaFile& pla)
{
    const bool standardInput = std::strcmp(path, "-") == 0;
    std::FILE* const input = standardInput ? stdin : std::fopen(path, "rb");
    if (input == nullptr) {
        return badInput(inputName(path), PlaError{0, std::strerror(errno)});
    }
    PlaError error;
    const bool read = readPla(input, pla, error);
    if (!standardInput) {
        std::fclose(input);
    }
    return read ? EXIT_OK : badInput(inputName(path), error);
}

// The outputs to write, in file order.
struct Selection {
    bool all = true;                  // every output; no --output was given
    std::vector<std::int32_t> chosen; // the indices of the --output names, ascending, once each
};

// How many outputs the selection writes.
std::int32_t selectedCount(const Selection& selection, const PlaFile& pla)
{
    return selection.all ? pla.outputCount : static_cast<std::int32_t>(selection.chosen.size());
}

// Fills selection from the --output names; returns EXIT_OK or the status to
// end with.
int selectOutputs(const Arguments& arguments, const PlaFile& pla, Selection& selection)
{
    selection.all = arguments.outputs.empty();
    for (const std::string& name : arguments.outputs) {
        const std::int32_t index = plaOutputIndex(pla, name);
        if (index < 0) {
            return badArguments(inputName(arguments.path) + " has no output '" + name + "'");
        }
        selection.chosen.push_back(index);
    }
    std::sort(selection.chosen.begin(), selection.chosen.end());
    selection.chosen.erase(std::unique(selection.chosen.begin(), selection.chosen.end()),
                           selection.chosen.end());
    const std::int32_t count = selectedCount(selection, pla);
    if (arguments.format == Format::description && count != 1) {
        return badArguments("--to-description writes one output; " + inputName(arguments.path) +
                            " has " + std::to_string(count) + ": choose one with --output");
    }
    return EXIT_OK;
}

// Appends what the format makes of one output to text.
bool appendOutput(const PlaFile& pla, std::int32_t output, Format format, std::string& text,
                  PlaError& error)
{
    if (format == Format::description) {
        pimgen::Function function;
        const bool made = functionFromPla(pla, output, function, error);
        if (made) {
            appendDescription(function, text);
        }
        return made;
    }
    std::vector<pimgen::Prime> primes;
    if (!primesFromPla(pla, output, primes, error)) {
        return false;
    }
    if (format == Format::pla) {
        appendPlaBlock(pla, output, primes, text);
    } else {
        appendJsonLine(pla, output, primes, text);
    }
    return true;
}

// Writes each selected output as soon as it is made; an output that cannot
// be made ends the run after the ones before it.
int writeOutputs(const Arguments& arguments, const PlaFile& pla)
{
    Selection selection;
    const int selected = selectOutputs(arguments, pla, selection);
    if (selected != EXIT_OK) {
        return selected;
    }
    for (std::int32_t index = 0; index < selectedCount(selection, pla); ++index) {
        const std::int32_t output =
            selection.all ? index : selection.chosen[static_cast<std::size_t>(index)];
        std::string text;
        PlaError error;
        if (!appendOutput(pla, output, arguments.format, text, error)) {
            return badInput(inputName(arguments.path), error);
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "pimgen-pla: write error: %s\n", std::strerror(errno));
        return EXIT_BAD_INPUT;
    }
    return EXIT_OK;
}

// Reads the input and writes its outputs; returns the exit status.
int run(const Arguments& arguments)
{
    PlaFile pla;
    const int read = readInput(arguments.path, pla);
    return read != EXIT_OK ? read : writeOutputs(arguments, pla);
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
    Arguments arguments;
    std::string problem;
    if (!parseArguments(argumentCount, argumentVector, arguments, problem)) {
        return badArguments(problem);
    }
    if (arguments.help) {
        std::fputs(HELP_TEXT, stdout);
        return EXIT_OK;
    }
    if (arguments.version) {
        std::puts("pimgen-pla " PIMGEN_VERSION_TEXT);
        return EXIT_OK;
    }
    try {
        return run(arguments);
    } catch (const std::bad_alloc&) {
        std::fputs("pimgen-pla: out of memory\n", stderr);
        return EXIT_BAD_INPUT;
    }
}
