#include "largePages.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace
{

// The size of a huge page on x86-64 and most 64-bit Linux systems; on one
// with other sizes the hint covers fewer pages, or none.
constexpr std::uintptr_t HUGE_PAGE_BYTES = std::uintptr_t{2} << 20;

} // namespace

void adviseLargePages(void* data, std::size_t bytes)
{
    if (bytes < LARGE_PAGES_MIN_BYTES) {
        return;
    }
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + HUGE_PAGE_BYTES - 1u) & ~(HUGE_PAGE_BYTES - 1u);
    const std::uintptr_t end = (start + bytes) & ~(HUGE_PAGE_BYTES - 1u);
    if (end <= first) {
        return;
    }
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    // A refusal (an old kernel, huge pages turned off) leaves the pages as they are.
    static_cast<void>(madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE));
#endif
}
