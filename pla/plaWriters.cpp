// Writing primes as PLA rows or JSON, and a function as a pimgen
// description.

#include "cubeFunction.h"
#include "pla.h"

namespace
{

// The longest number line that pimgen takes: it reads 255 characters at a
// time, the line feed among them.
constexpr std::size_t DESCRIPTION_LINE_LIMIT = 254;

// Appends a directive line: the directive and the words after it.
void appendWords(const char* directive, const std::vector<std::string>& words, std::string& text)
{
    text += directive;
    for (const std::string& word : words) {
        // The blank goes before each word, so an empty list leaves the directive alone on its
        // line. Words are written as they are: one holding a blank, | or # would not come back
        // whole through wordsOf.
        text += ' ';
        text += word;
    }
    text += '\n';
}

// Appends a JSON array of the names of count inputs or outputs (name
// makes each).
template <typename Name> void appendJsonNames(std::int32_t count, Name name, std::string& text)
{
    text += '[';
    for (std::int32_t index = 0; index < count; ++index) {
        // The comma goes before every name but the first, so a count of 0 gives [].
        text += index == 0 ? "" : ",";
        appendJsonString(name(index), text);
    }
    text += ']';
}

// One block of the directive per line of numbers, each line as long as
// pimgen reads at once.
void appendNumberBlocks(const char* directive, const std::vector<std::int32_t>& numbers,
                        std::string& text)
{
    std::string line;
    for (const std::int32_t number : numbers) {
        // pimgen skips a token that starts with a sign: the unsigned value
        // carries the same 32 bits.
        const std::string digits = std::to_string(static_cast<std::uint32_t>(number));
        // The 1 is the blank before the number. With ten-digit numbers, 23 of them take 23 * 10 +
        // 22 = 252 characters; the next would make 263, so the line is closed as a block and that
        // number starts a new one.
        if (!line.empty() && line.size() + 1u + digits.size() > DESCRIPTION_LINE_LIMIT) {
            text += directive + ("\n" + line) + '\n';
            line.clear();
        }
        line += line.empty() ? digits : ' ' + digits;
    }
    // Writes the last, partly filled line. Without numbers nothing is written, not even the
    // directive.
    if (!line.empty()) {
        text += directive + ("\n" + line) + '\n';
    }
}

} // namespace

// Appends name as a quoted JSON string, escaping quotes, backslashes and control bytes. Bytes from
// 0x80 up pass unchanged, so the result is valid UTF-8 only if name is.
void appendJsonString(const std::string& name, std::string& text)
{
    static const char hexDigits[] = "0123456789abcdef";
    text += '"';
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20u) {
            text += "\\u00";
            text += hexDigits[byte >> 4];
            text += hexDigits[byte & 0xFu];
        } else {
            text += c;
        }
    }
    text += '"';
}

// Appends the primes from first up to but not including last, so a long list can be written in
// slices. The caller keeps last within the list.
void appendPrimeRows(const cubes::CubeList& primes, std::size_t first, std::size_t last,
                     std::string& text)
{
    const cubes::CubeShape& shape = primes.shape;
    for (std::size_t index = first; index < last; ++index) {
        const std::uint64_t* prime = cubes::cubeAt(primes, index);
        text += inputText(shape, prime);
        // Without inputs the row starts directly with its outputs.
        text += shape.inputs > 0 ? " " : "";
        text += outputText(shape, prime);
        text += '\n';
    }
}

// The order matters to readPla: it refuses .ilb before .i, and .ob or .phase before .o. The count
// must match the rows written afterwards, since nothing here checks it.
void appendPlaHeader(const pimgen::Cover& header, std::size_t count, std::string& text)
{
    text += ".i " + std::to_string(header.inputs) + "\n.o " + std::to_string(header.outputs) + '\n';
    if (!header.inputNames.empty()) {
        appendWords(".ilb", header.inputNames, text);
    }
    if (!header.outputNames.empty()) {
        appendWords(".ob", header.outputNames, text);
    }
    if (header.type != pimgen::PlaType::fd) {
        text += std::string(".type ") + plaTypeName(header.type) + '\n';
    }
    if (!header.phase.empty()) {
        text += ".phase " + header.phase + '\n';
    }
    text += ".p " + std::to_string(count) + '\n';
}

// Leaves the object and its primes array open: appendPrimesJsonRows and then appendPrimesJsonTail
// must follow on the same output.
void appendPrimesJsonHead(const pimgen::Cover& header, std::size_t count, std::string& text)
{
    text += "{\"inputs\":" + std::to_string(header.inputs);
    text += ",\"outputs\":" + std::to_string(header.outputs) + ",\"inputNames\":";
    appendJsonNames(
        header.inputs, [&](std::int32_t input) { return plaInputName(header, input); }, text);
    text += ",\"outputNames\":";
    appendJsonNames(
        header.outputs, [&](std::int32_t output) { return plaOutputName(header, output); }, text);
    text += ",\"primeCount\":" + std::to_string(count) + ",\"primes\":[";
}

void appendPrimesJsonRows(const cubes::CubeList& primes, std::size_t first, std::size_t last,
                          std::string& text)
{
    for (std::size_t index = first; index < last; ++index) {
        const std::uint64_t* prime = cubes::cubeAt(primes, index);
        // The test is against 0, not first, so that slices join up: after rows 0 to 99, the slice
        // from 100 starts with a comma. Slices therefore have to come in order, starting at 0.
        text += index == 0 ? "[\"" : ",[\"";
        text += inputText(primes.shape, prime) + "\",\"" + outputText(primes.shape, prime) + "\"]";
    }
}

void appendPrimesJsonTail(std::string& text)
{
    text += "]}\n";
}

// Appends one complete object on its own line. Each prime is its input part alone, as the name
// already tells the output.
void appendOutputJsonLine(const std::string& outputName, const cubes::CubeList& primes,
                          std::string& text)
{
    text += "{\"name\":";
    appendJsonString(outputName, text);
    text += ",\"variables\":" + std::to_string(primes.shape.inputs);
    text += ",\"primeCount\":" + std::to_string(cubes::cubeCount(primes)) + ",\"primes\":[";
    for (std::size_t index = 0; index < cubes::cubeCount(primes); ++index) {
        text += index == 0 ? "\"" : ",\"";
        text += inputText(primes.shape, cubes::cubeAt(primes, index));
        text += '"';
    }
    text += "]}\n";
}

// An empty list of minterms or don't-cares leaves out its directive altogether.
void appendDescription(const pimgen::Function& function, std::string& text)
{
    text += ".i " + std::to_string(function.variables) + '\n';
    appendNumberBlocks(".m", function.minterms, text);
    appendNumberBlocks(".d", function.dontCares, text);
}
