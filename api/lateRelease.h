#pragma once

// Internal to api/: giving back a large block of memory after a call has
// returned. Handing back pages costs about 8 ms for each 100 MB here, so a
// call cancelled near the end of a report of some hundreds of megabytes
// would spend more on its text than on anything else before it returns.

#include <cstddef>
#include <string>

namespace pimgen
{

// Empties text and gives back its memory: a text of LATE_RELEASE_BYTES or
// more on a thread of its own, which ends once the memory is back, so that
// the caller goes on at once; a smaller one, or any text in a build without
// threads or when no thread can be started, here and now.
void releaseAfterReturn(std::string& text);

// From this size on a text is given back on a thread of its own: below it the
// release takes about a millisecond, less than starting a thread is worth.
constexpr std::size_t LATE_RELEASE_BYTES = std::size_t{16} << 20;

// How many texts are being given back on threads of their own right now.
std::size_t releasesUnderway();

} // namespace pimgen
