#pragma once

// Internal to report/: a hint to the system about a large buffer that is
// written once from start to end and may be handed back whole, as the text
// of a report of millions of primes is when a call is cancelled.
//
// Handing back memory costs per page: about 8 ms for each 100 MB of 4 KiB
// pages here, against well under a millisecond when the same bytes lie in
// 2 MiB pages. On Linux the hint asks for such pages (transparent huge
// pages in their madvise mode); elsewhere, and where the system declines,
// it does nothing, and the buffer works as before.

#include <cstddef>

// Buffers smaller than this are handed back in a few milliseconds anyway,
// and the first touch of a huge page can cost more than that on a virtual
// machine whose free memory went back to its host.
constexpr std::size_t LARGE_PAGES_MIN_BYTES = std::size_t{64} << 20;

// Asks for huge pages under the whole 2 MiB pages inside [data, data +
// bytes), before they are first written, when bytes is at least
// LARGE_PAGES_MIN_BYTES. Never fails: the hint is only a hint.
void adviseLargePages(void* data, std::size_t bytes);
