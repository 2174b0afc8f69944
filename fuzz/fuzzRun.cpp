// libFuzzer target over a whole run: the input bytes are the contents of a
// description file. Reading, generation (for functions small enough to
// finish in milliseconds) and the report run as in pimgen, with standard
// output discarded, and then the invariants that must always hold are
// checked; a broken one aborts, which the fuzzer reports.

#include "../app/report.h"
#include "../primes/primes.h"
#include "../primes/tabular/tabular.h"
#include "../reader/reader.h"
#include "../terms/terms.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Generation is checked on functions of at most this many terms: every
// engine against the lookup pass, at any count, and against the all-pairs
// pass, with the cover check over all 2^n numbers, up to 12 variables.
constexpr std::int32_t MOST_GENERATED_TERMS = 400;
constexpr std::int32_t LARGEST_ALL_PAIRS_COUNT = 12;

// The dense engine alone makes bitmaps of 2^n bits whatever the number of
// terms; past this count a few hundred terms are not its case, and the tool
// hands them to it only where they fill its bitmaps.
constexpr std::int32_t LARGEST_DENSE_ALONE_COUNT = 16;

// Counts above this make cubes of megabytes: valid, but too slow to fuzz.
constexpr std::uint32_t LARGEST_FUZZED_COUNT = 4096;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::int32_t checkedLength(const ProblemDescription* description, const TermNode* head)
{
    const std::int32_t n = description->inputCount;
    std::int32_t length = 0;
    for (const TermNode* node = head; node != nullptr; node = node->next, ++length) {
        require(node->cube != nullptr, "every node has a cube");
        for (std::int32_t word = 0; word < description->wordCount; ++word) {
            const std::int32_t firstPosition = 16 * word;
            const std::int32_t positions =
                n - firstPosition >= 16 ? 16 : (n - firstPosition > 0 ? n - firstPosition : 0);
            const std::uint32_t outside =
                positions == 16 ? 0u : ~((std::uint32_t{1} << (2 * positions)) - 1u);
            require((node->cube[word] & outside) == 0u, "no bits outside the positions");
        }
    }
    return length;
}

// Every number that the cube covers, one for each choice of its dashes, is
// in the set.
bool coversOnly(std::int32_t n, const Cube* cube, const std::vector<bool>& inSet)
{
    std::uint32_t ones = 0u;
    std::vector<std::uint32_t> dashBits;
    for (std::int32_t position = 0; position < n; ++position) {
        const std::uint32_t code = (cube[position / 16] >> (2 * (position % 16))) & 3u;
        const std::uint32_t bit = std::uint32_t{1} << static_cast<std::uint32_t>(n - 1 - position);
        if (code == CODE_ONE) {
            ones |= bit;
        } else if (code == CODE_DASH) {
            dashBits.push_back(bit);
        }
    }
    for (std::uint32_t choice = 0; choice < (std::uint32_t{1} << dashBits.size()); ++choice) {
        std::uint32_t minterm = ones;
        for (std::size_t dash = 0; dash < dashBits.size(); ++dash) {
            minterm |= ((choice >> dash) & 1u) != 0u ? dashBits[dash] : 0u;
        }
        if (!inSet[minterm]) {
            return false;
        }
    }
    return true;
}

void markValues(std::int32_t n, const TermNode* head, std::vector<bool>& inSet)
{
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        inSet[static_cast<std::uint32_t>(cubeValue(n, node->cube))] = true;
    }
}

std::vector<const Cube*> cubesOf(const TermNode* head)
{
    std::vector<const Cube*> cubes;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        cubes.push_back(node->cube);
    }
    return cubes;
}

ProblemDescription* readBytes(const std::uint8_t* data, std::size_t size)
{
    std::FILE* const input = std::tmpfile();
    std::fwrite(data, 1, size, input);
    std::rewind(input);
    ProblemDescription* const description = readDescription(input);
    std::fclose(input);
    return description;
}

void requireSameList(const ProblemDescription* description, const ProblemDescription* reference,
                     const char* what)
{
    const std::vector<const Cube*> found = cubesOf(description->primes);
    const std::vector<const Cube*> expected = cubesOf(reference->primes);
    require(found.size() == expected.size(), what);
    require(description->primeCount == reference->primeCount, what);
    for (std::size_t index = 0; index < found.size(); ++index) {
        require(cubesEqual(description->wordCount, found[index], expected[index]), what);
    }
}

// generate on a new description read from the same bytes must give the same
// prime list as description.
void requireSameFrom(const std::uint8_t* data, std::size_t size,
                     const ProblemDescription* description, void (*generate)(ProblemDescription*),
                     const char* what)
{
    ProblemDescription* const other = readBytes(data, size);
    generate(other);
    requireSameList(other, description, what);
    releaseProblemDescription(other);
}

// The tool's prime list must be the lookup pass's, whichever engine finds
// the primes, and for small counts the all-pairs pass's; every prime
// implicant covers minterms and don't-cares only.
void checkGeneration(const std::uint8_t* data, std::size_t size, ProblemDescription* description)
{
    generatePrimes(description);
    require(checkedLength(description, description->primes) == description->primeCount,
            "primeCount counts primes");
    requireSameFrom(
        data, size, description, [](ProblemDescription* d) { generatePrimesLookup(d); },
        "the tool's list is the lookup pass's");
    if (description->inputCount <= LARGEST_DENSE_ALONE_COUNT) {
        requireSameFrom(
            data, size, description,
            [](ProblemDescription* d) { generatePrimesWith(d, PrimeEngine::dense); },
            "the dense engine's list is the lookup pass's");
    }
    requireSameFrom(
        data, size, description,
        [](ProblemDescription* d) { generatePrimesWith(d, PrimeEngine::recursive); },
        "the recursive engine's list is the lookup pass's");
    const std::int32_t n = description->inputCount;
    if (n > LARGEST_ALL_PAIRS_COUNT) {
        return;
    }
    requireSameFrom(
        data, size, description, [](ProblemDescription* d) { generatePrimesAllPairs(d); },
        "the tool's list is the all-pairs pass's");
    std::vector<bool> inSet(std::size_t{1} << n, false);
    markValues(n, description->minterms, inSet);
    markValues(n, description->dontCares, inSet);
    for (const Cube* cube : cubesOf(description->primes)) {
        require(coversOnly(n, cube, inSet), "a prime covers only minterms and don't-cares");
    }
}

bool isConversionSpace(std::uint8_t byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// True when some ".i " may give a count above LARGEST_FUZZED_COUNT: the
// same conversion as the reader's, tried wherever the text could be a
// count line.
bool mayHaveLargeCount(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t at = 0; at + 2 < size; ++at) {
        if (data[at] != '.' || (data[at + 1] != 'i' && data[at + 1] != 'I') ||
            data[at + 2] != ' ') {
            continue;
        }
        std::size_t next = at + 3;
        while (next < size && isConversionSpace(data[next])) {
            ++next;
        }
        if (next < size && (data[next] == '+' || data[next] == '-')) {
            ++next;
        }
        std::uint32_t value = 0u;
        for (; next < size && data[next] >= '0' && data[next] <= '9'; ++next) {
            value = value * 10u + static_cast<std::uint32_t>(data[next] - '0');
        }
        if (value > LARGEST_FUZZED_COUNT) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The report and the messages go nowhere; the fuzzer speaks on stderr.
    require(std::freopen("/dev/null", "w", stdout) != nullptr, "standard output discarded");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (mayHaveLargeCount(data, size)) {
        return 0;
    }
    ProblemDescription* const description = readBytes(data, size);
    if (description == nullptr) {
        return 0;
    }
    require(checkedLength(description, description->minterms) == description->mintermCount,
            "mintermCount counts minterms");
    require(checkedLength(description, description->dontCares) == description->dontCareCount,
            "dontCareCount counts don't-cares");
    require(description->wordCount == cubeWordCount(description->inputCount),
            "wordCount follows inputCount");
    const std::int32_t terms = description->mintermCount + description->dontCareCount;
    if (terms <= MOST_GENERATED_TERMS) {
        checkGeneration(data, size, description);
    }
    writeReport(description);
    releaseProblemDescription(description);
    return 0;
}
