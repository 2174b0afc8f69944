#pragma once

// Internal to cli/: what pimgen-pla and pimgen-cover share. Their exit
// statuses, reading a command line through the command's own table of
// options (a value as the next argument or after "=", "--" ends the
// options, one input file with "-" for standard input), and the messages
// about bad arguments and a bad input, each one line on standard error that
// starts with the command's name.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace commandLine
{

constexpr int EXIT_OK = 0;            // the answer written
constexpr int EXIT_BAD_INPUT = 1;     // the input cannot be read or used, or the output written
constexpr int EXIT_BAD_ARGUMENTS = 2; // the command line is wrong

// The whole number that value writes in decimal digits alone, from 1 to
// most; false for anything else (a sign, a space, an empty value, more).
inline bool parseCount(const std::string& value, std::int64_t most, std::int64_t& count)
{
    if (value.empty()) {
        return false;
    }
    std::int64_t made = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return false;
        }
        const std::int64_t digit = c - '0';
        if (made > (most - digit) / 10) {
            return false;
        }
        made = made * 10 + digit;
    }
    if (made < 1) {
        return false;
    }
    count = made;
    return true;
}

// One row of a command's table of options. apply takes the value ("" for an
// option without one); it fills problem and returns false when the value is
// wrong. Arguments has the fields path, help and version.
template <typename Arguments> struct Option {
    const char* name;
    bool takesValue;
    bool (*apply)(Arguments& arguments, const std::string& value, std::string& problem);
};

// --help and -h
template <typename Arguments> bool applyHelp(Arguments& arguments, const std::string&, std::string&)
{
    arguments.help = true;
    return true;
}

// --version
template <typename Arguments>
bool applyVersion(Arguments& arguments, const std::string&, std::string&)
{
    arguments.version = true;
    return true;
}

// Applies the option argument vector[index] by table, taking its value from
// the next argument when it needs one (index then moves past it).
template <typename Arguments, std::size_t COUNT>
bool applyOption(const Option<Arguments> (&table)[COUNT], int count, char** vector, int& index,
                 Arguments& arguments, std::string& problem)
{
    const std::string argument = vector[index];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    for (const Option<Arguments>& option : table) {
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

// Reads the command line by table, handing each argument that is not an
// option to takeOperand(argument, problem), which returns false to stop with
// problem. Stops at --help or --version.
template <typename Arguments, std::size_t COUNT, typename TakeOperand>
bool readCommandLine(const Option<Arguments> (&table)[COUNT], int count, char** vector,
                     Arguments& arguments, std::string& problem, TakeOperand takeOperand)
{
    bool optionsEnded = false;
    for (int index = 1; index < count && !arguments.help && !arguments.version; ++index) {
        const std::string argument = vector[index];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption) {
            if (!applyOption(table, count, vector, index, arguments, problem)) {
                return false;
            }
        } else if (!takeOperand(vector[index], problem)) {
            return false;
        }
    }
    return true;
}

// Reads the command line into arguments by table, with one input file.
// Stops at --help or --version.
template <typename Arguments, std::size_t COUNT>
bool parseArguments(const Option<Arguments> (&table)[COUNT], int count, char** vector,
                    Arguments& arguments, std::string& problem)
{
    const auto takePath = [&arguments](const char* argument, std::string& why) {
        if (arguments.path != nullptr) {
            why = std::string("one input file only, not '") + argument + "' as well";
            return false;
        }
        arguments.path = argument;
        return true;
    };
    if (!readCommandLine(table, count, vector, arguments, problem, takePath)) {
        return false;
    }
    if (arguments.path == nullptr && !arguments.help && !arguments.version) {
        problem = "no input file (- reads standard input)";
        return false;
    }
    return true;
}

// Prints "COMMAND: problem" and the hint to --help; returns
// EXIT_BAD_ARGUMENTS.
inline int badArguments(const char* command, const std::string& problem)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", command,
                 problem.c_str(), command);
    return EXIT_BAD_ARGUMENTS;
}

// The file name as messages give it.
inline std::string inputName(const char* path)
{
    return std::strcmp(path, "-") == 0 ? "<stdin>" : path;
}

// Prints "COMMAND: NAME:LINE: text", or without the line when it is 0.
inline void printInputMessage(const char* command, const std::string& name, std::int32_t line,
                              const std::string& text)
{
    const std::string where = line > 0 ? name + ":" + std::to_string(line) : name;
    std::fprintf(stderr, "%s: %s: %s\n", command, where.c_str(), text.c_str());
}

// Prints the message of a bad input as printInputMessage does; returns
// EXIT_BAD_INPUT.
inline int badInput(const char* command, const std::string& name, std::int32_t line,
                    const std::string& text)
{
    printInputMessage(command, name, line, text);
    return EXIT_BAD_INPUT;
}

} // namespace commandLine
