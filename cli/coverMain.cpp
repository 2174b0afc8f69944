// pimgen-cover: reads a function, as a pimgen description or a Berkeley
// PLA, and writes a minimum cover of it (the fewest prime implicants whose
// union is the function) as a PLA or a JSON line, or its primes by role.
//
// Exit status: 0 on success; 1 when the input cannot be read or used, the
// output cannot be written, or a cover failed its check; 2 for bad
// arguments. Messages go to standard error, each on one line that starts
// with "pimgen-cover: ".

#include "../include/pimgen/cover.hpp"
#include "commandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
const char* const COMMAND = "pimgen-cover";

// The longest budget taken: a year of seconds, far past any run.
constexpr double MAX_BUDGET = 365.0 * 24 * 3600;

// Printed to standard output by main. The option list is not built from optionTable, so an option
// added or changed there must be edited here by hand as well.
const char* const HELP_TEXT =
    "Usage: pimgen-cover [OPTION]... FILE\n"
    "Writes a minimum cover of the function in FILE (- for standard input): the\n"
    "fewest prime implicants that cover every ON point of every output.\n"
    "FILE is a Berkeley PLA when it has a .o, .ilb, .ob, .type, .phase or .e\n"
    "line, and a pimgen description otherwise.\n"
    "\n"
    "  --format pla|json   the cover as a PLA (the default) or one JSON line\n"
    "  --budget SECONDS    stop the search then and write the best cover found\n"
    "                      with its proven lower bound\n"
    "  --essential         list the primes instead: essential, totally redundant\n"
    "                      and partially redundant\n"
    "  --pla               read FILE as a PLA whatever it holds\n"
    "  --description       read FILE as a pimgen description whatever it holds\n"
    "  -h, --help          print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "The PLA's first line is a comment with the cost: cubes, input literals,\n"
    "output ones, and 'optimal' or 'best found' with the lower bound.\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or used, the output\n"
    "cannot be written or a cover fails its check, 2 for bad arguments.\n"
    "See pimgen-cover(1).\n";

// How FILE is read.
enum class InputKind : std::uint8_t {
    // Settled in readInput, once the bytes are there to be scanned by looksLikePla.
    byContent,   // a PLA when it has a PLA keyword
    pla,         // --pla
    description, // --description
};

// What the command line asks for. The templates of commandLine.h set path, help and version by
// these names, so the three must keep them.
struct Arguments {
    bool json = false;                     // --format json
    // Kept apart from json, whose default false cannot tell "--format pla" from no option at all.
    bool formatGiven = false;              // --format was given
    // applyBudget takes only values above 0, so 0 can only mean that the option was not given.
    double budget = 0.0;                   // --budget; 0 for none
    bool essential = false;                // --essential
    InputKind kind = InputKind::byContent; // --pla or --description
    // Points into the argument vector and is not owned. It is null only until parseArguments
    // succeeds, unless the run is for help or version.
    const char* path = nullptr;            // the input file; "-" for standard input
    bool help = false;                     // --help
    bool version = false;                  // --version
};

// Handles --format pla|json, allowed once: a second one is refused even when it repeats the first
// value.
bool applyFormat(Arguments& arguments, const std::string& value, std::string& problem)
{
    if (arguments.formatGiven) {
        problem = "give --format once";
        return false;
    }
    arguments.formatGiven = true;
    if (value == "pla" || value == "json") {
        arguments.json = value == "json";
        return true;
    }
    problem = "--format takes pla or json, not '" + value + "'";
    return false;
}

// Handles --budget SECONDS. Fractions are taken, as in "0.5", since strtod does the reading.
bool applyBudget(Arguments& arguments, const std::string& value, std::string& problem)
{
    char* end = nullptr;
    const double seconds = std::strtod(value.c_str(), &end);
    // A character left at end means trailing text, so "10s" is refused. The test is written as
    // !(seconds > 0.0) because strtod also reads "nan", for which every ordered comparison is
    // false: seconds <= 0.0 would let it through. "inf" is stopped by MAX_BUDGET.
    if (value.empty() || *end != '\0' || !(seconds > 0.0) || seconds > MAX_BUDGET) {
        problem = "--budget takes seconds above 0, not '" + value + "'";
        return false;
    }
    arguments.budget = seconds;
    return true;
}

// Handles --essential. Giving it again changes nothing, so there is no check for a repeat.
bool applyEssential(Arguments& arguments, const std::string&, std::string&)
{
    arguments.essential = true;
    return true;
}

// Shared by --pla and --description, and keeps the two exclusive in either order.
bool applyKind(Arguments& arguments, InputKind kind, std::string& problem)
{
    // Only a different earlier choice is a conflict: "--pla --pla" passes, "--pla --description"
    // does not.
    if (arguments.kind != InputKind::byContent && arguments.kind != kind) {
        problem = "give --pla or --description, not both";
        return false;
    }
    arguments.kind = kind;
    return true;
}

// Handles --pla. The option table holds plain function pointers without a kind argument, so each
// kind needs its own small function.
bool applyPla(Arguments& arguments, const std::string&, std::string& problem)
{
    return applyKind(arguments, InputKind::pla, problem);
}

// Handles --description, the counterpart of applyPla.
bool applyDescription(Arguments& arguments, const std::string&, std::string& problem)
{
    return applyKind(arguments, InputKind::description, problem);
}

// Every option. One that takes a value has it as the next argument or
// after "=" in the same one.
const commandLine::Option<Arguments> optionTable[] = {
    {"--format", true, applyFormat},
    {"--budget", true, applyBudget},
    {"--essential", false, applyEssential},
    {"--pla", false, applyPla},
    {"--description", false, applyDescription},
    {"--help", false, commandLine::applyHelp<Arguments>},
    {"-h", false, commandLine::applyHelp<Arguments>},
    {"--version", false, commandLine::applyVersion<Arguments>},
};

// Reads all of the input into bytes; false with message when it cannot.
bool readBytes(const char* path, std::string& bytes, std::string& message)
{
    const bool standardInput = std::strcmp(path, "-") == 0;
    // Binary mode hands the bytes on untranslated, so line ends may arrive as "\r\n"; plaKeywordAt
    // allows for that.
    std::FILE* const input = standardInput ? stdin : std::fopen(path, "rb");
    if (input == nullptr) {
        message = std::strerror(errno);
        return false;
    }
    char block[1 << 16];
    std::size_t got = 0;
    // A short count does not end the loop, only a count of 0 does. That happens both at the end of
    // the input and on an error, which ferror tells apart below.
    while ((got = std::fread(block, 1, sizeof block, input)) > 0) {
        bytes.append(block, got);
    }
    const bool failed = std::ferror(input) != 0;
    // The error text is taken before fclose, which may change errno. After a failure bytes can
    // hold the part read so far, so the caller must not use it.
    message = failed ? std::strerror(errno) : "";
    // Standard input was not opened here, so it is left open.
    if (!standardInput) {
        std::fclose(input);
    }
    return !failed;
}

// Whether the line starting at bytes[start] is a keyword that only a PLA has.
bool plaKeywordAt(const std::string& bytes, std::size_t start)
{
    static const char* const KEYWORDS[] = {".o", ".ilb", ".ob", ".type", ".phase", ".e", ".end"};
    // "\r" is among the ends so that ".e\r\n" still gives the word ".e".
    const std::size_t end = bytes.find_first_of(" \t\r\n", start);
    // With no blank or line end after the word, end is npos, and substr then takes the rest of the
    // bytes: a final ".e" without a newline is still found. Whole words are compared, so ".output"
    // does not count as ".o".
    const std::string word = bytes.substr(start, end == std::string::npos ? end : end - start);
    for (const char* keyword : KEYWORDS) {
        if (word == keyword) {
            return true;
        }
    }
    return false;
}

// Whether bytes read as a PLA: some line starts with a PLA keyword.
bool looksLikePla(const std::string& bytes)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        // The search skips blanks and tabs but not newlines, so it cannot run past a line's end:
        // on an empty line it stops at the "\n", which is not a dot. A comment such as "# .o 2" is
        // passed over too, as its first character is "#".
        const std::size_t first = bytes.find_first_not_of(" \t", start);
        if (first != std::string::npos && bytes[first] == '.' && plaKeywordAt(bytes, first)) {
            return true;
        }
        const std::size_t end = bytes.find('\n', start);
        // A last line without a newline moves start to the size, which ends the loop; otherwise
        // start advances by at least one byte each round.
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return false;
}

// The cover's PLA header: .i, .o, and the names when given.
void appendHeader(const pimgen::Cover& header, std::string& text)
{
    text += ".i " + std::to_string(header.inputs) + "\n.o " + std::to_string(header.outputs) + "\n";
    // The two arrays run in parallel: names[0] goes with keywords[0], and so on. Keep their order,
    // and the bound of the loop, in step.
    const std::vector<std::string>* const names[] = {&header.inputNames, &header.outputNames};
    const char* const keywords[] = {".ilb", ".ob"};
    for (std::size_t list = 0; list < 2; ++list) {
        // A keyword without names is left out altogether. This is the usual case for a
        // description, where readInput fills in only the two counts.
        if (names[list]->empty()) {
            continue;
        }
        text += keywords[list];
        for (const std::string& name : *names[list]) {
            text += " " + name;
        }
        text += "\n";
    }
}

// The cost as one phrase without a line end, for instance "cubes 3, input literals 7, output ones
// 4: optimal", or with "best found, lower bound 2" at its end when the search did not prove the
// cover minimum.
std::string costText(const pimgen::MinimumCover& cover)
{
    std::string text = "cubes " + std::to_string(cover.cost.cubes) + ", input literals " +
                       std::to_string(cover.cost.inputLiterals) + ", output ones " +
                       std::to_string(cover.cost.outputOnes) + ": ";
    if (cover.status == pimgen::CoverStatus::optimal) {
        return text + "optimal";
    }
    return text + "best found, lower bound " + std::to_string(cover.lowerBound);
}

// Writes the cover as a PLA. The cost goes in front of the header because the help promises it as
// the first line; as a "#" comment it leaves the rows as they are.
void appendCoverPla(const pimgen::Cover& header, const pimgen::MinimumCover& cover,
                    std::string& text)
{
    text += "# " + costText(cover) + "\n";
    appendHeader(header, text);
    text += ".p " + std::to_string(cover.cubes.size()) + "\n";
    for (const pimgen::Cube& cube : cover.cubes) {
        text += cube.inputs + " " + cube.outputs + "\n";
    }
    text += ".e\n";
}

// A list of cubes as a JSON array of "INPUTS OUTPUTS" strings.
std::string jsonCubes(const std::vector<const pimgen::Cube*>& cubes)
{
    // The list holds pointers so that a whole cover and the primes picked for one role can both be
    // written without copying cubes. An empty list gives "[]".
    std::string text = "[";
    for (std::size_t index = 0; index < cubes.size(); ++index) {
        // The comma goes before each item but the first. The cube texts are put in unescaped,
        // which relies on their holding no quote or backslash.
        text +=
            (index == 0 ? "\"" : ",\"") + cubes[index]->inputs + " " + cubes[index]->outputs + "\"";
    }
    return text + "]";
}

// Writes the cover as one JSON object on one line. Of header only the two counts are used; input
// and output names do not appear in this format.
void appendCoverJson(const pimgen::Cover& header, const pimgen::MinimumCover& cover,
                     std::string& text)
{
    // The pointers lead into cover.cubes, which outlives this call and is not changed during it.
    std::vector<const pimgen::Cube*> cubes;
    for (const pimgen::Cube& cube : cover.cubes) {
        cubes.push_back(&cube);
    }
    const bool optimal = cover.status == pimgen::CoverStatus::optimal;
    text += "{\"inputs\":" + std::to_string(header.inputs) +
            ",\"outputs\":" + std::to_string(header.outputs) +
            ",\"primes\":" + std::to_string(cover.primes) +
            ",\"cubes\":" + std::to_string(cover.cost.cubes) +
            ",\"inputLiterals\":" + std::to_string(cover.cost.inputLiterals) +
            ",\"outputOnes\":" + std::to_string(cover.cost.outputOnes) + ",\"result\":\"" +
            (optimal ? "optimal" : "best found") +
            "\",\"lowerBound\":" + std::to_string(cover.lowerBound) +
            ",\"cover\":" + jsonCubes(cubes) + "}\n";
}

// The roles in the order they are listed, with their names.
const struct {
    pimgen::PrimeRole role;
    // The wording for the comments of the PLA form; the field after it is the key in the JSON
    // form, which programs may read, so changing it changes the output format.
    const char* text;
    const char* json;
} ROLES[] = {
    {pimgen::PrimeRole::essential, "essential", "essential"},
    {pimgen::PrimeRole::totallyRedundant, "totally redundant", "totallyRedundant"},
    {pimgen::PrimeRole::partiallyRedundant, "partially redundant", "partiallyRedundant"},
};

// The primes of one role, in the order they have in primes. The result points into primes, so it
// must not outlive that vector or be used after the vector has grown.
std::vector<const pimgen::Cube*> primesOfRole(const std::vector<pimgen::ClassifiedPrime>& primes,
                                              pimgen::PrimeRole role)
{
    std::vector<const pimgen::Cube*> picked;
    for (const pimgen::ClassifiedPrime& prime : primes) {
        if (prime.role == role) {
            picked.push_back(&prime.prime);
        }
    }
    return picked;
}

// Writes the primes as a PLA grouped by role, under a first line of counts such as "# primes 5,
// essential 2, totally redundant 0, partially redundant 3".
void appendRolesPla(const pimgen::Cover& header, const std::vector<pimgen::ClassifiedPrime>& primes,
                    std::string& text)
{
    text += "# primes " + std::to_string(primes.size());
    for (const auto& entry : ROLES) {
        text += std::string(", ") + entry.text + " " +
                std::to_string(primesOfRole(primes, entry.role).size());
    }
    text += "\n";
    appendHeader(header, text);
    // This counts all primes, while the rows below come from the roles in ROLES. The two agree
    // only as long as ROLES lists each role a prime can have, once.
    text += ".p " + std::to_string(primes.size()) + "\n";
    for (const auto& entry : ROLES) {
        // Written for a role without primes too, so the three headings are there in any answer.
        text += std::string("# ") + entry.text + "\n";
        for (const pimgen::Cube* prime : primesOfRole(primes, entry.role)) {
            text += prime->inputs + " " + prime->outputs + "\n";
        }
    }
    text += ".e\n";
}

// Writes the primes as one JSON line with an array per role. A role without primes still has its
// key, with "[]" as the value.
void appendRolesJson(const pimgen::Cover& header,
                     const std::vector<pimgen::ClassifiedPrime>& primes, std::string& text)
{
    text += "{\"inputs\":" + std::to_string(header.inputs) +
            ",\"outputs\":" + std::to_string(header.outputs) +
            ",\"primes\":" + std::to_string(primes.size());
    for (const auto& entry : ROLES) {
        text +=
            std::string(",\"") + entry.json + "\":" + jsonCubes(primesOfRole(primes, entry.role));
    }
    text += "}\n";
}

// The message of a call's failure.
std::string failureText(pimgen::Status status)
{
    // This status comes from the cover calls, made after the input was read in full; errors found
    // while reading are reported by readInput in its own words.
    if (status == pimgen::Status::formatError) {
        return "a point is both ON and OFF";
    }
    return pimgen::statusText(status);
}

// The function the run covers: a cover for a PLA, a Function for a
// description.
struct Input {
    // Tells coverText which of the two members below to hand to the library.
    bool isPla = false;
    pimgen::Cover cover;       // the PLA; for a description, its .i and .o 1 for the output
    pimgen::Function function; // the description
};

// Fills input from the file. Returns EXIT_OK, or the exit status to end with once the message has
// been printed.
int readInput(const Arguments& arguments, Input& input)
{
    std::string bytes;
    std::string message;
    const std::string name = inputName(arguments.path);
    if (!readBytes(arguments.path, bytes, message)) {
        return commandLine::badInput(COMMAND, name, 0, message);
    }
    // An explicit --pla or --description wins over the content, which is scanned only when neither
    // was given.
    input.isPla = arguments.kind == InputKind::pla ||
                  (arguments.kind == InputKind::byContent && looksLikePla(bytes));
    if (input.isPla) {
        pimgen::PlaDiagnostics diagnostics;
        const pimgen::Status status =
            pimgen::readPlaText(bytes.data(), bytes.size(), input.cover, diagnostics);
        // Warnings are printed before the status is looked at, so they also show when the reading
        // fails. They do not change the exit status.
        for (const pimgen::PlaDiagnostics::Message& warning : diagnostics.warnings) {
            commandLine::printInputMessage(COMMAND, name, warning.line, "warning: " + warning.text);
        }
        if (status != pimgen::Status::ok) {
            return commandLine::badInput(COMMAND, name, diagnostics.error.line,
                                         diagnostics.error.text);
        }
        return EXIT_OK;
    }
    const pimgen::Status status =
        pimgen::readDescriptionText(bytes.data(), bytes.size(), input.function);
    if (status != pimgen::Status::ok) {
        return commandLine::badInput(COMMAND, name, 0, pimgen::statusText(status));
    }
    // The writers take their header from input.cover for both kinds of input, so a description
    // needs its counts here. The cover has no cubes from the description and must not be given to
    // the library in place of the function.
    input.cover.inputs = input.function.variables;
    input.cover.outputs = 1;
    return EXIT_OK;
}

// Runs the call of the arguments and appends its output to text.
pimgen::Status coverText(const Arguments& arguments, const Input& input, std::string& text)
{
    pimgen::CoverOptions options;
    options.budgetSeconds = arguments.budget;
    if (arguments.essential) {
        std::vector<pimgen::ClassifiedPrime> primes;
        // isPla picks the overload: the cover for a PLA, the function for a description.
        const pimgen::Status status = input.isPla
                                          ? pimgen::classifyPrimes(input.cover, options, primes)
                                          : pimgen::classifyPrimes(input.function, options, primes);
        // Both writers have the same signature, so the choice is made between the functions and
        // the arguments are written once. On a failure text stays as it was.
        if (status == pimgen::Status::ok) {
            (arguments.json ? appendRolesJson : appendRolesPla)(input.cover, primes, text);
        }
        return status;
    }
    pimgen::MinimumCover cover;
    const pimgen::Status status = input.isPla
                                      ? pimgen::findMinimumCover(input.cover, options, cover)
                                      : pimgen::findMinimumCover(input.function, options, cover);
    if (status == pimgen::Status::ok) {
        (arguments.json ? appendCoverJson : appendCoverPla)(input.cover, cover, text);
    }
    return status;
}

// Reads the input, makes the answer and writes it; returns the exit status.
int run(const Arguments& arguments)
{
    Input input;
    const int read = readInput(arguments, input);
    if (read != EXIT_OK) {
        return read;
    }
    // The answer is built whole before the first byte is written, so a call that fails leaves
    // standard output empty.
    std::string text;
    const pimgen::Status status = coverText(arguments, input, text);
    if (status != pimgen::Status::ok) {
        return commandLine::badInput(COMMAND, inputName(arguments.path), 0, failureText(status));
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The result of fwrite is not looked at because a failed write sets the stream's error flag,
    // which ferror finds here. The flush is needed first: text still in the buffer could otherwise
    // fail to go out after the status was chosen.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "pimgen-cover: write error: %s\n", std::strerror(errno));
        return EXIT_BAD_INPUT;
    }
    return EXIT_OK;
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
    Arguments arguments;
    std::string problem;
    // Parsing stops at --help or --version, so "--help --bogus" prints the help while "--bogus
    // --help" is an error. Success without either of them means that path is set, which run relies
    // on.
    if (!commandLine::parseArguments(optionTable, argumentCount, argumentVector, arguments,
                                     problem)) {
        return commandLine::badArguments(COMMAND, problem);
    }
    if (arguments.help) {
        std::fputs(HELP_TEXT, stdout);
        return EXIT_OK;
    }
    if (arguments.version) {
        // The two literals are joined by the preprocessor's output as one string, so
        // PIMGEN_VERSION_TEXT must be defined as a quoted literal. puts adds the line end.
        std::puts("pimgen-cover " PIMGEN_VERSION_TEXT);
        return EXIT_OK;
    }
    try {
        return run(arguments);
    } catch (const std::bad_alloc&) {
        // A fixed text is used here, as building a message in a std::string could need memory
        // again.
        std::fputs("pimgen-cover: out of memory\n", stderr);
        return EXIT_BAD_INPUT;
    }
}
