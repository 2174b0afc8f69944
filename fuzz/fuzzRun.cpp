// libFuzzer target over the library: the input bytes are the contents of a
// description file. Every input is read, at any count, from memory and from
// a stream, and both reads must agree. Functions small enough to finish in
// milliseconds then go through every engine, which must agree with each
// other and with the tabular passes, and through the report, which must be
// the report that the format prescribes for those primes. A broken
// invariant aborts, which the fuzzer reports.
//
// Counts near 2^30 make report lines of 2^30 characters. The primes of
// every count from 32 on are the same (a number has 32 bits), so the report
// is written for the count LARGEST_REPORTED_COUNT in place of a larger one,
// and a report larger than LARGEST_FULL_REPORT is checked up to a cut.

#include "../reference/tabular.h"
#include "../reference/terms.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pimgen/pimgen.hpp>
#include <string>
#include <sys/types.h>
#include <vector>

namespace
{

// ---- limits: what one execution can afford, about 10 ms on average ----

// Generation runs (each engine, the report) on functions of at most this
// many terms; above it only the reader is checked. The automatic engine
// takes a few milliseconds for this many in the sanitizer build.
constexpr std::size_t MOST_GENERATED_TERMS = 3000;

// The recursive and the dense engine alone are compared with the automatic
// one up to this many terms; the recursion alone takes about 4 ms per
// thousand terms.
constexpr std::size_t MOST_SINGLE_ENGINE_TERMS = 2000;

// The dense engine alone makes bitmaps of 2^n bits whatever the number of
// terms; past this count a few thousand terms are not its case, and the
// automatic engine hands them to it only where they fill its bitmaps.
constexpr std::int32_t LARGEST_DENSE_ALONE_COUNT = 16;

// The lookup pass makes every implicant of every generation: a few
// milliseconds for 3000 terms that fill a quarter of the 2^n numbers or
// less, but up to 3^n implicants where they fill most of them. It runs
// where the terms fill at most that share, or are this few.
constexpr std::int32_t SPARSE_SHARE_SHIFT = 2; // a quarter
constexpr std::size_t MOST_LOOKUP_TERMS_WHEN_DENSE = 600;

// Counts up to this are small: the all-pairs pass runs there.
constexpr std::int32_t LARGEST_SMALL_COUNT = 12;

// The all-pairs pass is quadratic in the group sizes.
constexpr std::size_t MOST_ALL_PAIRS_TERMS = 150;

// Every prime is checked against the whole set of 2^n numbers up to here.
constexpr std::int32_t LARGEST_COVER_CHECK_COUNT = 12;

// The tabular passes take cubes of n / 16 + 1 words; above this count they
// run at this count, whose primes are the same.
constexpr std::int32_t LARGEST_ORACLE_COUNT = 64;

// The largest count whose report is written: lines of 1 MB, longer than the
// report's 64 KB blocks. Larger counts are reported at this one.
constexpr std::int32_t LARGEST_REPORTED_COUNT = std::int32_t{1} << 20;

// Reports up to this size are written and compared whole; a larger one is
// cut at most this far in.
constexpr std::size_t LARGEST_FULL_REPORT = std::size_t{1} << 20;

// The positions that a number can set: its 32 bits.
constexpr std::int32_t NUMBER_BITS = 32;

// ---- what the run has reached, printed when it ends ----

struct Reached {
    std::uint64_t inputs;              // inputs run
    std::uint64_t largestInput;        // bytes
    std::uint64_t generated;           // inputs whose primes were checked
    std::uint64_t largestGenerated;    // bytes of the largest of them
    std::uint64_t mostTerms;           // terms of the one with the most
    std::int32_t largestCount;         // the largest count read
    std::uint64_t wholeReports;        // reports written whole and compared
    std::uint64_t largestWholeReport;  // bytes of the largest of them
    std::uint64_t cutReports;          // reports compared up to a cut
    std::int32_t largestReportedCount; // of a checked report, before any stand-in count
};

Reached reached{}; // of this process, for the lines that it prints at exit

// Three lines on standard error beside the fuzzer's closing statistics.
void printReached()
{
    std::fprintf(stderr,
                 "pimgenFuzz: %" PRIu64 " inputs, the largest %" PRIu64
                 " bytes; largest count read %d\n",
                 reached.inputs, reached.largestInput, static_cast<int>(reached.largestCount));
    std::fprintf(stderr,
                 "pimgenFuzz: primes checked on %" PRIu64 " inputs, the largest %" PRIu64
                 " bytes, most terms %" PRIu64 "\n",
                 reached.generated, reached.largestGenerated, reached.mostTerms);
    std::fprintf(stderr,
                 "pimgenFuzz: reports checked whole %" PRIu64 " (the largest %" PRIu64
                 " bytes), up to a cut %" PRIu64 "; largest count reported %d\n",
                 reached.wholeReports, reached.largestWholeReport, reached.cutReports,
                 static_cast<int>(reached.largestReportedCount));
}

// Aborts, naming the invariant, unless condition holds.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Minterms and don't-cares, copies included.
std::size_t termCount(const pimgen::Function& function)
{
    return function.minterms.size() + function.dontCares.size();
}

// ---- the reader ----

// The same bytes through a stream, as the command reads a file.
pimgen::Status readThroughStream(const std::uint8_t* data, std::size_t size,
                                 pimgen::Function& function)
{
    std::FILE* const stream = size == 0 ? std::fopen("/dev/null", "r")
                                        : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    require(stream != nullptr, "the input opens as a stream");
    const pimgen::Status status = pimgen::readDescriptionStream(stream, function);
    std::fclose(stream);
    return status;
}

// The same count and numbers, in the same order.
bool sameFunction(const pimgen::Function& a, const pimgen::Function& b)
{
    return a.variables == b.variables && a.minterms == b.minterms && a.dontCares == b.dontCares;
}

// Reads the input from memory and from a stream; both must give the same
// status and function, and a failed read an empty function.
pimgen::Status checkedRead(const std::uint8_t* data, std::size_t size, pimgen::Function& function)
{
    const pimgen::Status status =
        pimgen::readDescriptionText(reinterpret_cast<const char*>(data), size, function);
    pimgen::Function fromStream;
    require(readThroughStream(data, size, fromStream) == status,
            "memory and stream reads end alike");
    require(sameFunction(function, fromStream), "memory and stream reads give the same function");
    require(status == pimgen::Status::ok || status == pimgen::Status::readFailed ||
                status == pimgen::Status::formatError || status == pimgen::Status::unknownOption,
            "a read ends complete, early, or at a bad line");
    if (status != pimgen::Status::ok) {
        require(sameFunction(function, pimgen::Function{}), "a failed read leaves no function");
    }
    require(function.variables >= 0 && function.variables <= pimgen::MAX_VARIABLES,
            "the count is in range");
    return status;
}

// ---- the primes ----

// The low min(n, 32) bits, where a prime may have 1s and dashes.
std::uint32_t positionBits(std::int32_t n)
{
    return n >= NUMBER_BITS ? 0xFFFFFFFFu
                            : (std::uint32_t{1} << static_cast<std::uint32_t>(n)) - 1u;
}

// The same primes in the same order.
bool samePrimes(const std::vector<pimgen::Prime>& a, const std::vector<pimgen::Prime>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](pimgen::Prime x, pimgen::Prime y) {
        return x.ones == y.ones && x.dashes == y.dashes;
    });
}

// findPrimes with the engine; it must succeed.
std::vector<pimgen::Prime> primesWith(const pimgen::Function& function, pimgen::Engine engine)
{
    pimgen::Options options;
    options.engine = engine;
    std::vector<pimgen::Prime> primes;
    require(pimgen::findPrimes(function, options, primes) == pimgen::Status::ok,
            "generation succeeds");
    return primes;
}

// The primes that a tabular pass finds for the function's numbers.
std::vector<pimgen::Prime> tabularPrimes(const pimgen::Function& function, TabularPass pass)
{
    const std::int32_t n = std::min(function.variables, LARGEST_ORACLE_COUNT);
    ProblemDescription* const description =
        makeDescriptionOf(n, function.minterms, function.dontCares);
    pass(description, nullptr);
    std::vector<pimgen::Prime> primes;
    for (const MaskCube prime : masksOfList(n, description->primes)) {
        primes.push_back(pimgen::Prime{prime.ones, prime.dashes});
    }
    require(description->primeCount == static_cast<std::int32_t>(primes.size()),
            "primeCount counts the pass's primes");
    releaseProblemDescription(description);
    return primes;
}

// 1 for each of the 2^n numbers that is a minterm or a don't-care.
std::vector<std::uint8_t> termSet(const pimgen::Function& function)
{
    const std::uint32_t bits = positionBits(function.variables);
    std::vector<std::uint8_t> inSet(std::size_t{bits} + 1u, 0u);
    for (const std::int32_t number : function.minterms) {
        inSet[static_cast<std::uint32_t>(number) & bits] = 1u;
    }
    for (const std::int32_t number : function.dontCares) {
        inSet[static_cast<std::uint32_t>(number) & bits] = 1u;
    }
    return inSet;
}

// True when every number that the cube covers (the dashes' subsets, each
// or-ed onto its 1s) is in the set; marks them in covered unless it is null.
bool coversOnly(std::uint32_t ones, std::uint32_t dashes, const std::vector<std::uint8_t>& inSet,
                std::vector<std::uint8_t>* covered)
{
    std::uint32_t subset = 0u;
    for (;;) {
        if (inSet[ones | subset] == 0u) {
            return false;
        }
        if (covered != nullptr) {
            (*covered)[ones | subset] = 1u;
        }
        if (subset == dashes) {
            return true;
        }
        subset = (subset - dashes) & dashes;
    }
}

// Every prime covers minterms and don't-cares only and cannot grow (its
// mirror across any further position leaves the set), and together they
// cover every minterm and don't-care.
void checkCover(const pimgen::Function& function, const std::vector<pimgen::Prime>& primes)
{
    const std::vector<std::uint8_t> inSet = termSet(function);
    std::vector<std::uint8_t> covered(inSet.size(), 0u);
    for (const pimgen::Prime prime : primes) {
        require(coversOnly(prime.ones, prime.dashes, inSet, &covered),
                "a prime covers only minterms and don't-cares");
        for (std::uint32_t bits = positionBits(function.variables) & ~prime.dashes; bits != 0u;
             bits &= bits - 1u) {
            const std::uint32_t bit = bits & (0u - bits);
            require(!coversOnly(prime.ones ^ bit, prime.dashes, inSet, nullptr),
                    "a prime is not part of a larger implicant");
        }
    }
    require(covered == inSet, "the primes cover every minterm and don't-care");
}

// True where the lookup pass takes a few milliseconds (SPARSE_SHARE_SHIFT).
bool lookupAffordable(const pimgen::Function& function)
{
    const std::size_t terms = termCount(function);
    if (function.variables >= NUMBER_BITS || terms <= MOST_LOOKUP_TERMS_WHEN_DENSE) {
        return true;
    }
    const std::size_t numbers = std::size_t{1} << static_cast<std::uint32_t>(function.variables);
    return terms <= numbers >> static_cast<std::uint32_t>(SPARSE_SHARE_SHIFT);
}

// The automatic engine's primes, checked: 1s and dashes in the rightmost
// min(n, 32) positions and never both; each engine alone and the tabular
// passes, where affordable, give the same list.
std::vector<pimgen::Prime> checkedPrimes(const pimgen::Function& function)
{
    const std::vector<pimgen::Prime> primes = primesWith(function, pimgen::Engine::automatic);
    const std::uint32_t outside = ~positionBits(function.variables);
    for (const pimgen::Prime prime : primes) {
        require((prime.ones & prime.dashes) == 0u, "no position holds both 1 and -");
        require(((prime.ones | prime.dashes) & outside) == 0u, "no bits outside the positions");
    }
    const std::size_t terms = termCount(function);
    if (terms <= MOST_SINGLE_ENGINE_TERMS) {
        require(samePrimes(primesWith(function, pimgen::Engine::recursive), primes),
                "the recursive engine's list is the automatic one's");
        if (function.variables <= LARGEST_DENSE_ALONE_COUNT) {
            require(samePrimes(primesWith(function, pimgen::Engine::dense), primes),
                    "the dense engine's list is the automatic one's");
        }
    }
    if (lookupAffordable(function)) {
        require(samePrimes(tabularPrimes(function, generatePrimesLookup), primes),
                "the tool's list is the lookup pass's");
    }
    if (terms <= MOST_ALL_PAIRS_TERMS && function.variables <= LARGEST_SMALL_COUNT) {
        require(samePrimes(tabularPrimes(function, generatePrimesAllPairs), primes),
                "the tool's list is the all-pairs pass's");
    }
    if (function.variables <= LARGEST_COVER_CHECK_COUNT) {
        checkCover(function, primes);
    }
    return primes;
}

// ---- the report ----

// The number as a report line prints it: its low min(n, 32) bits, signed.
std::int32_t shownNumber(std::int32_t n, std::int32_t number)
{
    if (n >= NUMBER_BITS) {
        return number;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) & positionBits(n));
}

// A .m or .d line: each shown number and a space, then the line end.
void appendNumberLine(std::string& text, std::int32_t n, const std::vector<std::int32_t>& numbers)
{
    for (const std::int32_t number : numbers) {
        const std::int32_t shown = shownNumber(n, number);
        require(pimgen::reportedNumber(n, number) == shown, "reportedNumber is the shown number");
        text += std::to_string(shown);
        text += ' ';
    }
    text += '\n';
}

// The report up to and with the .p line.
std::string reportHead(const pimgen::Function& function, std::size_t primeCount)
{
    const std::int32_t n = function.variables;
    std::string text = "\n.i " + std::to_string(n) + "\n.m\n";
    appendNumberLine(text, n, function.minterms);
    text += ".d\n";
    appendNumberLine(text, n, function.dontCares);
    return text + ".p " + std::to_string(primeCount) + "\n";
}

// One prime's line, cut once text holds limit bytes: 0 left of the 32
// rightmost positions, then per position (bit n - 1 - p) '-', '1' or '0'.
void appendPrimeLine(std::string& text, std::int32_t n, pimgen::Prime prime, std::size_t limit)
{
    const std::size_t zeros = n > NUMBER_BITS ? static_cast<std::size_t>(n - NUMBER_BITS) : 0u;
    text.append(std::min(zeros, limit - text.size()), '0');
    for (std::int32_t bit = std::min(n, NUMBER_BITS) - 1; bit >= 0 && text.size() < limit; --bit) {
        const std::uint32_t mask = std::uint32_t{1} << static_cast<std::uint32_t>(bit);
        text += (prime.dashes & mask) != 0u ? '-' : ((prime.ones & mask) != 0u ? '1' : '0');
    }
    if (text.size() < limit) {
        text += '\n';
    }
}

// The first limit bytes of the report that the function's primes must
// give (all of it when it is shorter), after its head.
std::string expectedReport(const std::string& head, std::int32_t n,
                           const std::vector<pimgen::Prime>& primes, std::size_t limit)
{
    std::string text = head;
    for (std::size_t line = 0; line < primes.size() && text.size() < limit; ++line) {
        appendPrimeLine(text, n, primes[line], limit);
    }
    text += ".end\n";
    text.resize(std::min(text.size(), limit));
    return text;
}

// Its size: the head, a line of n characters and its end per prime, .end.
std::uint64_t expectedReportSize(const std::string& head, std::int32_t n, std::size_t primeCount)
{
    const std::uint64_t lineBytes = static_cast<std::uint64_t>(n) + 1u;
    return head.size() + primeCount * lineBytes + 5u;
}

// An output that takes the first cut bytes, comparing each with the
// expected report as it comes, and fails every write after them.
struct CheckedOutput {
    const std::string* expected; // not owned; at least min(cut, report size) bytes
    std::size_t cut;             // bytes the output takes
    std::size_t received;        // bytes taken so far
};

// The cookie write of a CheckedOutput: the bytes it takes, 0 for none.
ssize_t writeChecked(void* cookie, const char* bytes, std::size_t size)
{
    CheckedOutput& output = *static_cast<CheckedOutput*>(cookie);
    const std::size_t taken = std::min(size, output.cut - output.received);
    if (taken == 0) {
        errno = ENOSPC; // a full device: not a write to try again
        return 0;       // a cookie's failed write; a negative count confuses the C library
    }
    require(output.received + taken <= output.expected->size() &&
                std::memcmp(output.expected->data() + output.received, bytes, taken) == 0,
            "the report written to a stream is the expected report");
    output.received += taken;
    return static_cast<ssize_t>(taken);
}

// A cut point that the input decides: FNV-1a of its bytes, below bound.
std::size_t cutOf(const std::uint8_t* data, std::size_t size, std::size_t bound)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t at = 0; at < size; ++at) {
        hash = (hash ^ data[at]) * 16777619u;
    }
    return hash % (bound + 1u);
}

// writeReport to an unbuffered stream that takes the first cut bytes: what
// arrives is that much of the report, and the call fails exactly when the
// report is longer.
void checkStreamedReport(const pimgen::Function& function, const std::string& expected,
                         std::uint64_t reportSize, std::size_t cut)
{
    CheckedOutput output{&expected, cut, 0};
    std::FILE* const stream =
        fopencookie(&output, "w", cookie_io_functions_t{nullptr, writeChecked, nullptr, nullptr});
    require(stream != nullptr && std::setvbuf(stream, nullptr, _IONBF, 0) == 0,
            "the checked output opens unbuffered");
    const pimgen::Status status = pimgen::writeReport(function, pimgen::Options{}, stream);
    std::fclose(stream);
    const bool whole = cut >= reportSize;
    require(status == (whole ? pimgen::Status::ok : pimgen::Status::writeFailed),
            "writeReport fails exactly when the output takes less than the report");
    require(output.received == (whole ? reportSize : cut),
            "the output receives the report or as much as it takes");
}

// primeText of the first few primes is their report line without its end.
void checkPrimeTexts(std::int32_t n, const std::vector<pimgen::Prime>& primes)
{
    const std::size_t lineBytes = static_cast<std::size_t>(n) + 1u;
    for (std::size_t index = 0; index < primes.size() && index < 4u; ++index) {
        std::string line;
        appendPrimeLine(line, n, primes[index], lineBytes);
        require(pimgen::primeText(n, primes[index]) + '\n' == line,
                "primeText is the prime's report line");
    }
}

// The report of the function, or for a count above LARGEST_REPORTED_COUNT
// the report at that count, from writeReport up to a cut that the input
// picks; one in five small reports goes through whole, and through
// reportText as well.
void checkReport(const std::uint8_t* data, std::size_t size, pimgen::Function function,
                 const std::vector<pimgen::Prime>& primes)
{
    reached.largestReportedCount = std::max(reached.largestReportedCount, function.variables);
    const std::int32_t n = std::min(function.variables, LARGEST_REPORTED_COUNT);
    function.variables = n;
    const std::string head = reportHead(function, primes.size());
    const std::uint64_t reportSize = expectedReportSize(head, n, primes.size());
    const std::size_t bound = reportSize <= LARGEST_FULL_REPORT
                                  ? static_cast<std::size_t>(reportSize + reportSize / 4u)
                                  : LARGEST_FULL_REPORT;
    const std::size_t cut = cutOf(data, size, bound);
    const bool whole = cut >= reportSize;
    const std::size_t limit = whole ? static_cast<std::size_t>(reportSize) : cut;
    const std::string expected = expectedReport(head, n, primes, limit);
    require(expected.size() == limit, "the expected report is as long as its size says");
    checkStreamedReport(function, expected, reportSize, cut);
    if (!whole) {
        ++reached.cutReports;
        return;
    }
    std::string report;
    require(pimgen::reportText(function, pimgen::Options{}, report) == pimgen::Status::ok,
            "reportText succeeds");
    require(report == expected, "reportText gives the expected report");
    checkPrimeTexts(n, primes);
    ++reached.wholeReports;
    reached.largestWholeReport = std::max<std::uint64_t>(reached.largestWholeReport, report.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit(printReached);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ++reached.inputs;
    reached.largestInput = std::max<std::uint64_t>(reached.largestInput, size);
    pimgen::Function function;
    if (checkedRead(data, size, function) != pimgen::Status::ok) {
        return 0;
    }
    reached.largestCount = std::max(reached.largestCount, function.variables);
    const std::size_t terms = termCount(function);
    if (terms > MOST_GENERATED_TERMS) {
        return 0;
    }
    const std::vector<pimgen::Prime> primes = checkedPrimes(function);
    ++reached.generated;
    reached.largestGenerated = std::max<std::uint64_t>(reached.largestGenerated, size);
    reached.mostTerms = std::max<std::uint64_t>(reached.mostTerms, terms);
    checkReport(data, size, function, primes);
    return 0;
}
