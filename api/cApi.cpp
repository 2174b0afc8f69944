// The C API: handles and status codes over the C++ API.

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"
#include "../report/messages.h"
#include "../report/report.h"
#include "cOptions.h"
#include "guarded.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

// Gives C callers the C++ API through opaque handles and status codes. Calls check their pointers
// first. Those that take options pass through withOptions, which converts them with optionsOf and
// runs the C++ call under guardedC, where a throw ends as a status. The read calls fill a local
// Function, and readInto moves it into a new handle only when the read succeeded. Handles and
// report texts belong to the caller, who gives each back to its own free call.
struct pimgen_function {
    pimgen::Function function;
};

// Holds the flag that optionsOf points the C++ options at, so a token must outlive every call it
// was given to. The flag is atomic because one thread may set it while another runs the call.
struct pimgen_cancel_token {
    std::atomic<bool> set;
};

namespace
{

// The C enumerations mirror the C++ ones value for value.
constexpr bool engineMirrored(pimgen_engine c, pimgen::Engine cpp)
{
    return static_cast<std::int32_t>(c) == static_cast<std::int32_t>(cpp);
}
// The casts between the two enumerations in optionsOf and pimgen_engine_named rest on this: a
// value renumbered on one side stops the build.
static_assert(engineMirrored(PIMGEN_ENGINE_AUTOMATIC, pimgen::Engine::automatic) &&
                  engineMirrored(PIMGEN_ENGINE_DENSE, pimgen::Engine::dense) &&
                  engineMirrored(PIMGEN_ENGINE_RECURSIVE, pimgen::Engine::recursive),
              "pimgen_engine mirrors pimgen::Engine");

// The options of the first sized version: a caller's struct holds at least these.
constexpr std::size_t FIRST_OPTIONS_SIZE = offsetof(pimgen_options, progress_user) + sizeof(void*);

// True when the caller's options, of options->size bytes, hold field (at
// offset, of size bytes).
bool holds(const pimgen_options* options, std::size_t offset, std::size_t size)
{
    // The field must lie wholly inside the caller's size: 8 bytes at offset 24 need a size of at
    // least 32.
    return options->size >= offset + size;
}

// Appends the numbers as they come: duplicates stay, and nothing is compared with the function's
// variable count here. If memory runs out, the list keeps its earlier contents.
pimgen_status addNumbers(pimgen_function* function, bool minterms, const int32_t* numbers,
                         size_t count)
{
    // A null array is accepted with a count of 0, which adds nothing.
    if (function == nullptr || (numbers == nullptr && count > 0)) {
        return PIMGEN_BAD_ARGUMENT;
    }
    std::vector<std::int32_t>& list =
        minterms ? function->function.minterms : function->function.dontCares;
    return guardedC([&]() {
        list.insert(list.end(), numbers, numbers + count);
        return pimgen::Status::ok;
    });
}

// The C++ options of options into converted, or the defaults for null; the
// progress callback, if any, is bound to its user pointer. False for options
// too small for the first sized version, or an engine outside pimgen_engine
// (checked as a number, before it is an enumeration).
bool optionsOf(const pimgen_options* options, pimgen::Options& converted)
{
    if (options == nullptr) {
        // converted stays as its constructor left it, which is what makes null mean the defaults.
        return true;
    }
    // The size comes first, so that engine is not read from a struct that is too small.
    if (options->size < FIRST_OPTIONS_SIZE || pimgen_engine_name(options->engine) == nullptr) {
        return false;
    }
    converted.engine = static_cast<pimgen::Engine>(options->engine);
    // This points at the token's own flag, not at a copy, so a set during the call is seen by the
    // running work.
    converted.cancel = options->cancel != nullptr ? &options->cancel->set : nullptr;
    if (holds(options, offsetof(pimgen_options, progress), sizeof options->progress) &&
        options->progress != nullptr) {
        // Both pointers are captured by value, so the function made here does not depend on the
        // options struct. The C callback takes its user pointer first, the fraction second.
        const pimgen_progress_callback progress = options->progress;
        void* const user = options->progress_user;
        converted.progress = [progress, user](double fraction) { progress(user, fraction); };
    }
    return true;
}

// Runs call with the C++ options of options; a std::function that cannot be
// made is out of memory.
template <typename Call> pimgen_status withOptions(const pimgen_options* options, Call call)
{
    // converted lives on this stack frame, so call must finish with it before it returns and must
    // not keep a reference to it.
    return guardedC([&]() {
        pimgen::Options converted;
        if (!optionsOf(options, converted)) {
            return pimgen::Status::badArgument;
        }
        return call(converted);
    });
}

// The first of numbers, or null for none.
const int32_t* firstOf(const std::vector<std::int32_t>& numbers)
{
    // data() of an empty vector may or may not be null; the test makes null certain for an empty
    // list.
    return numbers.empty() ? nullptr : numbers.data();
}

// A new handle that takes over function, or null when memory runs out.
pimgen_function* handleOf(pimgen::Function& function)
{
    pimgen_function* const handle = new (std::nothrow) pimgen_function;
    if (handle != nullptr) {
        // The lists are moved, not copied, so no second copy of a large function is made; without
        // a handle, function keeps its contents.
        handle->function = std::move(function);
    }
    return handle;
}

pimgen_status readInto(pimgen::Status status, pimgen::Function& read, pimgen_function** function)
{
    // No handle is made for a failed read; the caller's pointer keeps the null that the read calls
    // stored before.
    if (status != pimgen::Status::ok) {
        return statusOf(status);
    }
    *function = handleOf(read);
    return *function != nullptr ? PIMGEN_OK : PIMGEN_OUT_OF_MEMORY;
}

} // namespace

extern "C" {

const char* pimgen_status_text(int32_t status)
{
    return statusDescription(status);
}

const char* pimgen_command_message(int32_t status)
{
    return commandMessageOf(status);
}

const char* pimgen_version(void)
{
    return pimgen::versionText();
}

// Gives null both for a count out of range and for lack of memory; pimgen_function_make tells the
// two apart.
pimgen_function* pimgen_function_new(int32_t variables)
{
    pimgen_function* function = nullptr;
    pimgen_function_make(variables, &function);
    return function;
}

pimgen_status pimgen_function_make(int32_t variables, pimgen_function** function)
{
    if (function == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *function = nullptr;
    // 0 variables are valid, and so is MAX_VARIABLES itself.
    if (variables < 0 || variables > pimgen::MAX_VARIABLES) {
        return PIMGEN_VARIABLE_COUNT_OUT_OF_RANGE;
    }
    *function = new (std::nothrow) pimgen_function;
    if (*function == nullptr) {
        return PIMGEN_OUT_OF_MEMORY;
    }
    (*function)->function.variables = variables;
    return PIMGEN_OK;
}

void pimgen_function_free(pimgen_function* function)
{
    // Deleting null does nothing. The arrays handed out by the minterm and don't care calls end
    // with the handle.
    delete function;
}

int32_t pimgen_function_variables(const pimgen_function* function)
{
    // Null reads as 0 variables, the same answer as for a function that has none.
    return function != nullptr ? function->function.variables : 0;
}

pimgen_status pimgen_function_add_minterms(pimgen_function* function, const int32_t* numbers,
                                           size_t count)
{
    return addNumbers(function, true, numbers, count);
}

pimgen_status pimgen_function_add_dont_cares(pimgen_function* function, const int32_t* numbers,
                                             size_t count)
{
    return addNumbers(function, false, numbers, count);
}

// The pointer leads into the handle's own list, so it holds only until more minterms are added or
// the handle is freed.
const int32_t* pimgen_function_minterms(const pimgen_function* function)
{
    return function != nullptr ? firstOf(function->function.minterms) : nullptr;
}

size_t pimgen_function_minterm_count(const pimgen_function* function)
{
    return function != nullptr ? function->function.minterms.size() : 0u;
}

const int32_t* pimgen_function_dont_cares(const pimgen_function* function)
{
    return function != nullptr ? firstOf(function->function.dontCares) : nullptr;
}

size_t pimgen_function_dont_care_count(const pimgen_function* function)
{
    return function != nullptr ? function->function.dontCares.size() : 0u;
}

pimgen_status pimgen_read_file(const char* path, pimgen_function** function)
{
    if (function == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *function = nullptr;
    // The description is read into a local, so a half-read function never reaches the caller.
    pimgen::Function read;
    // read is passed by reference, so readInto sees it filled whichever argument is evaluated
    // first.
    return readInto(pimgen::readDescriptionFile(path, read), read, function);
}

pimgen_status pimgen_read_text(const char* bytes, size_t size, pimgen_function** function)
{
    if (function == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *function = nullptr;
    pimgen::Function read;
    return readInto(pimgen::readDescriptionText(bytes, size, read), read, function);
}

pimgen_status pimgen_read_stream(FILE* input, pimgen_function** function)
{
    if (function == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *function = nullptr;
    pimgen::Function read;
    return readInto(pimgen::readDescriptionStream(input, read), read, function);
}

pimgen_cancel_token* pimgen_cancel_token_new(void)
{
    pimgen_cancel_token* const token = new (std::nothrow) pimgen_cancel_token;
    if (token != nullptr) {
        // Before C++20 a default-initialised std::atomic has no defined value, so the flag must be
        // stored before use.
        token->set.store(false);
    }
    return token;
}

void pimgen_cancel_token_free(pimgen_cancel_token* token)
{
    delete token;
}

void pimgen_cancel_token_set(pimgen_cancel_token* token)
{
    if (token != nullptr) {
        token->set.store(true);
    }
}

// Makes the token usable for another call. A reset while a call still runs can hide the request
// from it.
void pimgen_cancel_token_reset(pimgen_cancel_token* token)
{
    if (token != nullptr) {
        token->set.store(false);
    }
}

void pimgen_options_init_sized(pimgen_options* options, size_t size)
{
    // A size that cannot even hold the size field leaves the struct untouched.
    if (options == nullptr || size < sizeof options->size) {
        return;
    }
    // The defaults are all zero bytes; a struct of a later header, larger
    // than this one, gets zeros in the fields this version does not know.
    std::memset(options, 0, size);
    // This has to follow the memset, which would clear it. optionsOf later reads it to learn how
    // far the caller's struct reaches.
    options->size = size;
    options->engine = PIMGEN_ENGINE_AUTOMATIC;
}

const char* pimgen_engine_name(int32_t engine)
{
    // optionsOf uses the null given for an unknown number as its test of the engine.
    return pimgen::engineName(static_cast<pimgen::Engine>(engine));
}

pimgen_status pimgen_engine_named(const char* name, pimgen_engine* engine)
{
    pimgen::Engine found = pimgen::Engine::automatic;
    // The caller's engine is written only after a match, so a failed lookup leaves it unchanged.
    if (engine == nullptr || !pimgen::engineNamed(name, found)) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *engine = static_cast<pimgen_engine>(static_cast<std::int32_t>(found));
    return PIMGEN_OK;
}

pimgen_status pimgen_for_each_prime(const pimgen_function* function, const pimgen_options* options,
                                    pimgen_prime_callback visit, void* user)
{
    if (function == nullptr || visit == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    // Capturing by reference is enough, since withOptions runs the call before it returns. The
    // inner function splits each prime into its two masks, as a C callback cannot take a
    // pimgen::Prime.
    return withOptions(options, [&](const pimgen::Options& converted) {
        return pimgen::forEachPrime(
            function->function, converted,
            [visit, user](pimgen::Prime prime) { visit(user, prime.ones, prime.dashes); });
    });
}

pimgen_status pimgen_write_report(const pimgen_function* function, const pimgen_options* options,
                                  FILE* output)
{
    if (function == nullptr || output == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    return withOptions(options, [&](const pimgen::Options& converted) {
        return pimgen::writeReport(function->function, converted, output);
    });
}

pimgen_status pimgen_report_text(const pimgen_function* function, const pimgen_options* options,
                                 char** text, size_t* size)
{
    // Each output is cleared on its own before the arguments are judged, so a failed call leaves
    // null and 0 wherever it was given a place to write.
    if (text != nullptr) {
        *text = nullptr;
    }
    if (size != nullptr) {
        *size = 0;
    }
    if (function == nullptr || text == nullptr || size == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    return withOptions(options, [&](const pimgen::Options& converted) {
        std::string report;
        const pimgen::Status status = pimgen::reportText(function->function, converted, report);
        if (status != pimgen::Status::ok) {
            return status;
        }
        // malloc, so that a C caller's allocator is not the question.
        char* const copy = static_cast<char*>(std::malloc(report.size() + 1u));
        if (copy == nullptr) {
            return pimgen::Status::outOfMemory;
        }
        // The extra byte is the closing zero, which size leaves out: a report of 5 characters
        // takes 6 bytes and gives a size of 5.
        std::memcpy(copy, report.c_str(), report.size() + 1u);
        *text = copy;
        *size = report.size();
        return pimgen::Status::ok;
    });
}

void pimgen_text_free(char* text)
{
    // Must stay the partner of the malloc in pimgen_report_text; null is allowed.
    std::free(text);
}

// The caller's buffer needs variables + 1 bytes: for 4 variables the closing zero goes to text[4].
void pimgen_prime_text(int32_t variables, uint32_t ones, uint32_t dashes, char* text)
{
    if (text == nullptr) {
        return;
    }
    // A negative count is taken as 0 and gives the empty string, which keeps the index of the
    // closing zero from going negative.
    const std::int32_t n = variables < 0 ? 0 : variables;
    primeTextFromMasks(n, MaskCube{ones, dashes}, text);
    text[n] = '\0';
}

} // extern "C"

// optionsOf is local to its namespace; this is its way out to the other C calls, so that they
// accept and reject the same options.
bool optionsOfC(const pimgen_options* options, pimgen::Options& converted)
{
    return optionsOf(options, converted);
}
