#include "messages.h"

namespace
{

struct StatusTexts {
    const char* description;    // for the library's callers
    const char* commandMessage; // what the pimgen command prints
};

// By status value, as pimgen::Status numbers them. A reader error prints its
// own message and then the read failure.
constexpr StatusTexts STATUS_TEXTS[] = {
    {"success", ""},
    {"the file could not be opened", "File open error!!\n"},
    {"reading stopped before the end of the input", "Read PLA file failed!!\n"},
    {"a line is neither blank nor a directive, or a count line is bad",
     "Format Error!!\nRead PLA file failed!!\n"},
    {"a directive letter other than i, m, d and p", "Unknown Options!!\nRead PLA file failed!!\n"},
    {"out of memory", "Out of memory!!\n"},
    {"the variable count is outside 0 to 2^30 - 1", "Format Error!!\nRead PLA file failed!!\n"},
    {"cancelled", ""},
    {"the output took no more bytes", ""},
    {"an argument the call cannot take", ""},
    {"the limit on the number of primes was reached", ""},
    {"internal error: a result failed the library's own check", ""},
};

constexpr std::int32_t STATUS_COUNT =
    static_cast<std::int32_t>(sizeof STATUS_TEXTS / sizeof STATUS_TEXTS[0]);

} // namespace

const char* statusDescription(std::int32_t status)
{
    if (status < 0 || status >= STATUS_COUNT) {
        return "unknown status";
    }
    return STATUS_TEXTS[status].description;
}

const char* commandMessageOf(std::int32_t status)
{
    if (status < 0 || status >= STATUS_COUNT) {
        return "";
    }
    return STATUS_TEXTS[status].commandMessage;
}
