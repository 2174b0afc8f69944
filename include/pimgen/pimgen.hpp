#pragma once

// pimgen as a library: every prime implicant of a single-output Boolean
// function, in the order the tabular (Quine-McCluskey) method leaves them,
// and the exact report that the pimgen command prints.
//
// Everything here is a value type or a function that returns a Status. The
// library keeps no global state, never prints, never ends the process and
// reports every failure, running out of memory included, by its Status;
// a call that fails leaves nothing allocated. Different functions may be
// worked on in different threads at once.

#include "pimgen/version.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pimgen
{

// The outcome of a call. The values are those of the C API's pimgen_status.
enum class Status : std::int32_t {
    ok = 0,                      // the call did what it says
    openFailed = 1,              // a description file could not be opened
    readFailed = 2,              // reading stopped before the end of the input, or a read error
    formatError = 3,             // a line is neither blank nor a directive, or a bad count line
    unknownOption = 4,           // a directive letter other than i, m, d and p
    outOfMemory = 5,             // memory ran out; nothing is left allocated
    variableCountOutOfRange = 6, // a variable count below 0 or above MAX_VARIABLES
    cancelled = 7,               // Options::cancel became true during the call
    writeFailed = 8,             // the output took no more bytes; what it got is a prefix
    badArgument = 9,             // an engine or a pointer that the call cannot take
    limitReached = 10,           // more primes than Options::maxPrimes allows
    internalError = 11,          // a result failed the library's own check and was withheld
};

// A short English description of status, for messages of the caller's own.
PIMGEN_API const char* statusText(Status status);

// What the pimgen command prints for a status that ends its run before the
// report: "Format Error!!\nRead PLA file failed!!\n" for formatError, say;
// the empty text for ok and for the statuses the command never meets.
PIMGEN_API const char* commandMessage(Status status);

// The largest variable count: cube word counts and report lines stay in range.
constexpr std::int32_t MAX_VARIABLES = 0x3FFFFFFF;

// A function as it is given: the variable count n and the minterm and
// don't-care numbers, in input order. A number keeps only its low min(n, 32)
// bits, as the description format does; copies are allowed and, like the
// order, change the report but not the set of primes. The numbers are
// std::int32_t as the report prints them (the low bits read as signed): a
// number of 2^31 or more is the std::int32_t with the same 32 bits.
struct Function {
    std::int32_t variables = 0;          // n, from 0 to MAX_VARIABLES
    std::vector<std::int32_t> minterms;  // the ON-set, in input order
    std::vector<std::int32_t> dontCares; // the don't-care set, in input order
};

// A prime implicant over the low min(n, 32) variables; bit b stands for text
// position n - 1 - b. Never a bit in both masks; positions left of the 32
// rightmost are always 0.
struct Prime {
    std::uint32_t ones = 0;   // positions that hold 1
    std::uint32_t dashes = 0; // positions that hold -
};

// Which engine finds the primes; every engine gives the same primes, in the
// same order.
enum class Engine : std::int32_t {
    automatic = 0, // picked per function and per sub-function
    dense = 1,     // the bitmap walk alone (up to 24 variables; automatic above)
    recursive = 2, // the Shannon expansion alone
};

// The name of engine ("automatic", "dense", "recursive"), or null for a value
// outside the enumeration.
PIMGEN_API const char* engineName(Engine engine);

// Sets engine to the one called name and returns true; false, leaving engine
// as it was, when no engine has that name.
PIMGEN_API bool engineNamed(const char* name, Engine& engine);

// How a call runs. The default runs the automatic engine to the end.
struct Options {
    Engine engine = Engine::automatic; // which engine finds the primes
    // Polled to the end of the call: while the input is indexed, the primes
    // are found and ordered, the report is formatted and written (a write
    // that waits included) and the primes are visited. Once it is true, the
    // call ends with Status::cancelled within a millisecond or so, plus the
    // time to hand back its working memory (about 8 ms for each 100 MB; at
    // 22 variables, 12 million primes, 10 to 14 ms in all), and a call that
    // finds it true at its start ends so at once. reportText hands back a
    // text of 16 MiB or more on a thread of its own, after it has returned
    // (on Windows, before). Not owned; may be null.
    const std::atomic<bool>* cancel = nullptr;
    // Called with the fraction done, from 0 to 1, at most a few times a
    // second, on the calling thread, for runs that take longer than that;
    // 1 comes once, at the very end (the last byte written, the last prime
    // visited).
    std::function<void(double fraction)> progress;
    // The most primes a multi-output prime call may find; 0 for no limit.
    // A call that would find more ends with Status::limitReached.
    std::int64_t maxPrimes = 0;
};

// Called once per prime, in the report's order.
using PrimeVisitor = std::function<void(Prime prime)>;

// Calls visit(prime) once per prime, in the report's order, as the order
// makes them final: no list of every prime is kept, so memory stays what the
// engine needs. Returns Status::cancelled once options.cancel is true, which
// visit itself may set to stop the walk: visit is then not called again.
// A failure before the first prime (a bad argument, a flag set at the
// start) calls visit never; Status::cancelled and Status::outOfMemory may
// also come after some visits, which were the first primes of the order.
// An empty visit is Status::badArgument. What visit throws passes through
// to the caller as it is, and the call holds nothing after it.
PIMGEN_API Status forEachPrime(const Function& function, const Options& options,
                               const PrimeVisitor& visit);

// Fills primes with every prime, in the report's order; on a failure primes
// is left empty.
PIMGEN_API Status findPrimes(const Function& function, const Options& options,
                             std::vector<Prime>& primes);

// The text of prime over n variables: n characters of '0', '1' and '-',
// without a line end.
PIMGEN_API std::string primeText(std::int32_t variables, Prime prime);

// The number as the report's .m and .d lines print it: its low min(n, 32)
// bits, read as signed.
PIMGEN_API std::int32_t reportedNumber(std::int32_t variables, std::int32_t number);

// Writes the report of function to output, byte for byte what the pimgen
// command prints. A write that would block waits (watching options.cancel),
// an interrupted one is retried; after any other failed write nothing more
// is written and the call returns Status::writeFailed, so what arrived is a
// prefix of the report. A stream's own buffer would drop its bytes when a
// write fails, even one that would block, so on a pipe, socket or terminal
// the call flushes output once and then writes through its descriptor; on a
// stream without a descriptor (fopencookie, open_memstream) or on Windows, a
// write that would block on a buffered stream is Status::writeFailed, never
// ok with bytes missing. Flushes output at the end, so that a buffered
// stream's last failure shows in the status too; otherwise reads output only
// by writing to it; never closes it.
PIMGEN_API Status writeReport(const Function& function, const Options& options, std::FILE* output);

// Replaces report with the report of function; on a failure report is left
// empty.
PIMGEN_API Status reportText(const Function& function, const Options& options, std::string& report);

// Reads a description file (the pimgen command's input format) into
// function; on a failure function is left empty. Opens path in text read
// mode and closes it again.
PIMGEN_API Status readDescriptionFile(const char* path, Function& function);

// The same from an open stream, read from where it stands up to the end of
// the description; never closes input.
PIMGEN_API Status readDescriptionStream(std::FILE* input, Function& function);

// The same from bytes in memory, read as text mode reads a file: CR LF is a
// line end and control-Z ends the input. bytes may be null when size is 0.
PIMGEN_API Status readDescriptionText(const char* bytes, std::size_t size, Function& function);

// The library's version as CMakeLists.txt writes it ("1.1.0"); the macros
// PIMGEN_VERSION_MAJOR, _MINOR and _PATCH give the header's.
PIMGEN_API const char* versionText();

} // namespace pimgen
