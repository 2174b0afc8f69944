// Writing an output's primes as a PLA block or a JSON line, and a function
// as a pimgen description.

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
        text += ' ';
        text += word;
    }
    text += '\n';
}

// Appends name as a JSON string, in quotes: a quote, a backslash and the
// control characters are escaped, every other byte passes as it is.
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
        if (!line.empty() && line.size() + 1u + digits.size() > DESCRIPTION_LINE_LIMIT) {
            text += directive + ("\n" + line) + '\n';
            line.clear();
        }
        line += line.empty() ? digits : ' ' + digits;
    }
    if (!line.empty()) {
        text += directive + ("\n" + line) + '\n';
    }
}

} // namespace

void appendPlaBlock(const PlaFile& pla, std::int32_t output,
                    const std::vector<pimgen::Prime>& primes, std::string& text)
{
    text += ".i " + std::to_string(pla.inputCount) + "\n.o 1\n";
    if (!pla.inputNames.empty()) {
        appendWords(".ilb", pla.inputNames, text);
    }
    appendWords(".ob", {plaOutputName(pla, output)}, text);
    text += ".p " + std::to_string(primes.size()) + '\n';
    for (const pimgen::Prime prime : primes) {
        text += pimgen::primeText(pla.inputCount, prime);
        text += pla.inputCount > 0 ? " 1\n" : "1\n";
    }
    text += ".e\n";
}

void appendJsonLine(const PlaFile& pla, std::int32_t output,
                    const std::vector<pimgen::Prime>& primes, std::string& text)
{
    text += "{\"name\":";
    appendJsonString(plaOutputName(pla, output), text);
    text += ",\"variables\":" + std::to_string(pla.inputCount);
    text += ",\"primeCount\":" + std::to_string(primes.size()) + ",\"primes\":[";
    for (std::size_t index = 0; index < primes.size(); ++index) {
        text += index == 0 ? "\"" : ",\"";
        text += pimgen::primeText(pla.inputCount, primes[index]);
        text += '"';
    }
    text += "]}\n";
}

void appendDescription(const pimgen::Function& function, std::string& text)
{
    text += ".i " + std::to_string(function.variables) + '\n';
    appendNumberBlocks(".m", function.minterms, text);
    appendNumberBlocks(".d", function.dontCares, text);
}
