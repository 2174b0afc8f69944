// The page's entry points into the library: plain C functions over
// include/pimgen/pimgen.hpp, pla.hpp and cover.hpp that the worker
// (worker.js) calls through the module's exports. Results go back as one
// array of words or one text that the module allocates and the worker frees
// (pimgenWebRelease, or the module's free for a text); each starts with the
// Status, so that every failure, out of memory included, reaches the page.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>
#include <new>
#include <pimgen/cover.hpp>
#include <pimgen/pimgen.hpp>
#include <pimgen/pla.hpp>
#include <string>
#include <vector>

namespace
{

// The most multi-output primes a PLA may have here: their text stays within
// about 100 MB of the module's memory, and the page within its reach.
constexpr std::int64_t MAX_SHARED_PRIMES = 1 << 20;

// How long a cover search may take before the page shows its best cover
// with a proven bound: long enough for every function a map can show, short
// enough that nobody waits for a proof without end.
constexpr double COVER_BUDGET_SECONDS = 10.0;

// Hands the fraction done to the worker's Module.onProgress, if it set one.
EM_JS(void, reportProgress, (double fraction), {
    if (Module.onProgress) {
        Module.onProgress(fraction);
    }
});

// A fresh array of count words, or null when memory runs out.
std::uint32_t* makeWords(std::size_t count)
{
    return static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
}

// The one-word result of a call that failed before it had anything to say.
std::uint32_t* statusOnly(pimgen::Status status)
{
    std::uint32_t* words = makeWords(1);
    if (words != nullptr) {
        words[0] = static_cast<std::uint32_t>(status);
    }
    return words;
}

// A copy of text with its terminating zero, or null when memory runs out.
char* makeText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

// A cover as text: the status; then, when it is ok, a line of how far it is
// proven (CoverStatus), its cubes, input literals, lower bound and the
// primes it was chosen from; then one line per cube, input part, a space
// and output part.
std::string coverText(pimgen::Status status, const pimgen::MinimumCover& cover)
{
    std::string text = std::to_string(static_cast<std::int32_t>(status)) + "\n";
    if (status != pimgen::Status::ok) {
        return text;
    }
    text += std::to_string(static_cast<std::int32_t>(cover.status)) + " " +
            std::to_string(cover.cost.cubes) + " " + std::to_string(cover.cost.inputLiterals) +
            " " + std::to_string(cover.lowerBound) + " " + std::to_string(cover.primes) + "\n";
    for (const pimgen::Cube& cube : cover.cubes) {
        text += cube.inputs + " " + cube.outputs + "\n";
    }
    return text;
}

// The options of the page's cover searches.
pimgen::CoverOptions coverOptions()
{
    pimgen::CoverOptions options;
    options.budgetSeconds = COVER_BUDGET_SECONDS;
    options.progress = [](double fraction) { reportProgress(fraction); };
    options.maxPrimes = MAX_SHARED_PRIMES;
    return options;
}

} // namespace

extern "C" {

// Every prime of the function over n variables with the given minterms and
// don't-cares, in the report's order, as [status, count, ones, dashes, ones,
// dashes, ...]; [status] alone on a failure, null when not even that fits.
EMSCRIPTEN_KEEPALIVE std::uint32_t* pimgenWebPrimes(std::int32_t n, const std::int32_t* minterms,
                                                    std::int32_t mintermCount,
                                                    const std::int32_t* dontCares,
                                                    std::int32_t dontCareCount)
{
    std::vector<pimgen::Prime> primes;
    pimgen::Status status = pimgen::Status::ok;
    try {
        pimgen::Function function;
        function.variables = n;
        function.minterms.assign(minterms, minterms + mintermCount);
        function.dontCares.assign(dontCares, dontCares + dontCareCount);
        pimgen::Options options;
        options.progress = [](double fraction) { reportProgress(fraction); };
        status = pimgen::findPrimes(function, options, primes);
    } catch (const std::bad_alloc&) {
        status = pimgen::Status::outOfMemory;
    }
    if (status != pimgen::Status::ok) {
        return statusOnly(status);
    }
    std::uint32_t* words = makeWords(2 + 2 * primes.size());
    if (words == nullptr) {
        return statusOnly(pimgen::Status::outOfMemory);
    }
    words[0] = static_cast<std::uint32_t>(pimgen::Status::ok);
    words[1] = static_cast<std::uint32_t>(primes.size());
    std::uint32_t* next = words + 2;
    for (const pimgen::Prime& prime : primes) {
        *next++ = prime.ones;
        *next++ = prime.dashes;
    }
    return words;
}

// Reads a description (the pimgen command's input format) from size bytes,
// as [status, n, minterm count, don't-care count, minterms..., don't-cares...];
// [status] alone on a failure.
EMSCRIPTEN_KEEPALIVE std::uint32_t* pimgenWebReadDescription(const char* bytes, std::int32_t size)
{
    pimgen::Function function;
    const pimgen::Status status =
        pimgen::readDescriptionText(bytes, static_cast<std::size_t>(size), function);
    if (status != pimgen::Status::ok) {
        return statusOnly(status);
    }
    std::uint32_t* words = makeWords(4 + function.minterms.size() + function.dontCares.size());
    if (words == nullptr) {
        return statusOnly(pimgen::Status::outOfMemory);
    }
    words[0] = static_cast<std::uint32_t>(status);
    words[1] = static_cast<std::uint32_t>(function.variables);
    words[2] = static_cast<std::uint32_t>(function.minterms.size());
    words[3] = static_cast<std::uint32_t>(function.dontCares.size());
    std::uint32_t* next = words + 4;
    for (const std::int32_t number : function.minterms) {
        *next++ = static_cast<std::uint32_t>(number);
    }
    for (const std::int32_t number : function.dontCares) {
        *next++ = static_cast<std::uint32_t>(number);
    }
    return words;
}

// Reads a PLA from size bytes and finds its multi-output primes, as text:
// the status on the first line; then, on a failure, the line number of the
// fault and its message on one line; otherwise one line per prime, its
// input part, a space and its output part, in the library's order. Null
// when memory runs out even for that.
EMSCRIPTEN_KEEPALIVE char* pimgenWebPlaPrimes(const char* bytes, std::int32_t size)
{
    try {
        pimgen::Cover cover;
        pimgen::PlaDiagnostics diagnostics;
        pimgen::Status status =
            pimgen::readPlaText(bytes, static_cast<std::size_t>(size), cover, diagnostics);
        std::vector<pimgen::Cube> primes;
        if (status == pimgen::Status::ok) {
            pimgen::Options options;
            options.progress = [](double fraction) { reportProgress(fraction); };
            options.maxPrimes = MAX_SHARED_PRIMES;
            status = pimgen::findMultiOutputPrimes(cover, options, primes);
        }
        std::string text = std::to_string(static_cast<std::int32_t>(status)) + "\n";
        if (status != pimgen::Status::ok) {
            text += std::to_string(diagnostics.error.line) + " " + diagnostics.error.text + "\n";
        }
        for (const pimgen::Cube& prime : primes) {
            text += prime.inputs + " " + prime.outputs + "\n";
        }
        return makeText(text);
    } catch (const std::bad_alloc&) {
        return makeText(std::to_string(static_cast<std::int32_t>(pimgen::Status::outOfMemory)));
    }
}

// A minimum cover of the function over n variables, as coverText writes it;
// null when memory runs out even for the status.
EMSCRIPTEN_KEEPALIVE char* pimgenWebCover(std::int32_t n, const std::int32_t* minterms,
                                          std::int32_t mintermCount, const std::int32_t* dontCares,
                                          std::int32_t dontCareCount)
{
    try {
        pimgen::Function function;
        function.variables = n;
        function.minterms.assign(minterms, minterms + mintermCount);
        function.dontCares.assign(dontCares, dontCares + dontCareCount);
        pimgen::MinimumCover cover;
        const pimgen::Status status = pimgen::findMinimumCover(function, coverOptions(), cover);
        return makeText(coverText(status, cover));
    } catch (const std::bad_alloc&) {
        return makeText(std::to_string(static_cast<std::int32_t>(pimgen::Status::outOfMemory)));
    }
}

// A minimum cover of the PLA in size bytes, as coverText writes it.
EMSCRIPTEN_KEEPALIVE char* pimgenWebPlaCover(const char* bytes, std::int32_t size)
{
    try {
        pimgen::Cover function;
        pimgen::PlaDiagnostics diagnostics;
        pimgen::Status status =
            pimgen::readPlaText(bytes, static_cast<std::size_t>(size), function, diagnostics);
        pimgen::MinimumCover cover;
        if (status == pimgen::Status::ok) {
            status = pimgen::findMinimumCover(function, coverOptions(), cover);
        }
        return makeText(coverText(status, cover));
    } catch (const std::bad_alloc&) {
        return makeText(std::to_string(static_cast<std::int32_t>(pimgen::Status::outOfMemory)));
    }
}

// The library's version, as "major.minor".
EMSCRIPTEN_KEEPALIVE const char* pimgenWebVersion()
{
    return pimgen::versionText();
}

// A short English description of a status.
EMSCRIPTEN_KEEPALIVE const char* pimgenWebStatusText(std::int32_t status)
{
    return pimgen::statusText(static_cast<pimgen::Status>(status));
}

// Frees a result of the calls above. Does nothing if words is null.
EMSCRIPTEN_KEEPALIVE void pimgenWebRelease(std::uint32_t* words)
{
    std::free(words);
}

} // extern "C"
