// The C API: handles and status codes over the C++ API.

#include "../include/pimgen/pimgen.h"
#include "../include/pimgen/pimgen.hpp"
#include "../report/report.h"
#include "cOptions.h"

#include <new>
#include <stdexcept>

struct pimgen_function {
    pimgen::Function function;
};

struct pimgen_cancel_token {
    std::atomic<bool> set;
};

namespace
{

pimgen_status statusOf(pimgen::Status status)
{
    return static_cast<pimgen_status>(static_cast<std::int32_t>(status));
}

// Appends count numbers to numbers; false when memory runs out.
bool appendNumbers(std::vector<std::int32_t>& numbers, const int32_t* added, size_t count)
{
    try {
        numbers.insert(numbers.end(), added, added + count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

pimgen_status addNumbers(pimgen_function* function, bool minterms, const int32_t* numbers,
                         size_t count)
{
    if (function == nullptr || (numbers == nullptr && count > 0)) {
        return PIMGEN_BAD_ARGUMENT;
    }
    std::vector<std::int32_t>& list =
        minterms ? function->function.minterms : function->function.dontCares;
    return appendNumbers(list, numbers, count) ? PIMGEN_OK : PIMGEN_OUT_OF_MEMORY;
}

// The C++ options of options, or the defaults for null. The progress
// callback, if any, is bound to its user pointer.
pimgen::Options optionsOf(const pimgen_options* options)
{
    pimgen::Options converted;
    if (options == nullptr) {
        return converted;
    }
    converted.engine = static_cast<pimgen::Engine>(static_cast<std::int32_t>(options->engine));
    converted.cancel = options->cancel != nullptr ? &options->cancel->set : nullptr;
    if (options->progress != nullptr) {
        const pimgen_progress_callback progress = options->progress;
        void* const user = options->progress_user;
        converted.progress = [progress, user](double fraction) { progress(user, fraction); };
    }
    return converted;
}

// Runs call with the C++ options of options; a std::function that cannot be
// made is out of memory.
template <typename Call> pimgen_status withOptions(const pimgen_options* options, Call call)
{
    try {
        const pimgen::Options converted = optionsOf(options);
        return statusOf(call(converted));
    } catch (const std::bad_alloc&) {
        return PIMGEN_OUT_OF_MEMORY;
    }
}

// A new handle that takes over function, or null when memory runs out.
pimgen_function* handleOf(pimgen::Function& function)
{
    pimgen_function* const handle = new (std::nothrow) pimgen_function;
    if (handle != nullptr) {
        handle->function = std::move(function);
    }
    return handle;
}

pimgen_status readInto(pimgen::Status status, pimgen::Function& read, pimgen_function** function)
{
    if (status != pimgen::Status::ok) {
        return statusOf(status);
    }
    *function = handleOf(read);
    return *function != nullptr ? PIMGEN_OK : PIMGEN_OUT_OF_MEMORY;
}

} // namespace

extern "C" {

const char* pimgen_status_text(pimgen_status status)
{
    return pimgen::statusText(static_cast<pimgen::Status>(static_cast<std::int32_t>(status)));
}

const char* pimgen_command_message(pimgen_status status)
{
    return pimgen::commandMessage(static_cast<pimgen::Status>(static_cast<std::int32_t>(status)));
}

const char* pimgen_version(void)
{
    return pimgen::versionText();
}

pimgen_function* pimgen_function_new(int32_t variables)
{
    if (variables < 0 || variables > pimgen::MAX_VARIABLES) {
        return nullptr;
    }
    pimgen_function* const function = new (std::nothrow) pimgen_function;
    if (function != nullptr) {
        function->function.variables = variables;
    }
    return function;
}

void pimgen_function_free(pimgen_function* function)
{
    delete function;
}

int32_t pimgen_function_variables(const pimgen_function* function)
{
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

pimgen_status pimgen_read_file(const char* path, pimgen_function** function)
{
    if (function == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
    *function = nullptr;
    pimgen::Function read;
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

pimgen_cancel_token* pimgen_cancel_token_new(void)
{
    pimgen_cancel_token* const token = new (std::nothrow) pimgen_cancel_token;
    if (token != nullptr) {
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

void pimgen_cancel_token_reset(pimgen_cancel_token* token)
{
    if (token != nullptr) {
        token->set.store(false);
    }
}

void pimgen_options_init(pimgen_options* options)
{
    if (options != nullptr) {
        *options = pimgen_options{PIMGEN_ENGINE_AUTOMATIC, nullptr, nullptr, nullptr};
    }
}

pimgen_status pimgen_for_each_prime(const pimgen_function* function, const pimgen_options* options,
                                    pimgen_prime_callback visit, void* user)
{
    if (function == nullptr || visit == nullptr) {
        return PIMGEN_BAD_ARGUMENT;
    }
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

void pimgen_prime_text(int32_t variables, uint32_t ones, uint32_t dashes, char* text)
{
    if (text == nullptr) {
        return;
    }
    const std::int32_t n = variables < 0 ? 0 : variables;
    primeTextFromMasks(n, MaskCube{ones, dashes}, text);
    text[n] = '\0';
}

} // extern "C"

pimgen::Options optionsOfC(const pimgen_options* options)
{
    return optionsOf(options);
}
