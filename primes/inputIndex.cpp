// The input terms of a function as the engines and the order see them: the
// distinct points, and for each the input positions that hold it.

#include "engines.h"
#include "radixSort.h"

namespace
{

// Each term as its point in the high half and its input position in the
// low half, minterms first, then don't-cares, from keyed[from] on.
void keyNumbers(const std::vector<std::int32_t>& numbers, std::uint32_t mask, std::size_t from,
                std::vector<std::uint64_t>& keyed)
{
    for (std::size_t at = 0; at < numbers.size(); ++at) {
        const std::uint64_t point = static_cast<std::uint32_t>(numbers[at]) & mask;
        keyed[from + at] = (point << 32) | static_cast<std::uint64_t>(from + at);
    }
}

} // namespace

InputIndex makeInputIndex(std::int32_t n, const std::vector<std::int32_t>& minterms,
                          const std::vector<std::int32_t>& dontCares)
{
    InputIndex index;
    index.width = n < 0 ? 0 : (n > 32 ? 32 : n);
    const std::size_t count = minterms.size() + dontCares.size();
    std::vector<std::uint64_t> keyed(count);
    keyNumbers(minterms, lowMask(index.width), 0u, keyed);
    keyNumbers(dontCares, lowMask(index.width), minterms.size(), keyed);
    // Stable, so that the copies of one mask stay in input order.
    radixSort(
        keyed, [](std::uint64_t key) { return key >> 32; },
        static_cast<std::uint32_t>(index.width));
    index.byPoint.resize(count);
    index.points.reserve(count);
    index.runStart.reserve(count + 1u);
    index.lastInput.reserve(count);
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::uint64_t key = keyed[entry];
        const std::uint32_t mask = static_cast<std::uint32_t>(key >> 32);
        const std::int32_t position = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
        if (index.points.empty() || index.points.back() != mask) {
            index.points.push_back(mask);
            index.runStart.push_back(static_cast<std::int32_t>(entry));
            index.lastInput.push_back(position);
        }
        index.byPoint[entry] = position;
        index.lastInput.back() = position;
    }
    index.runStart.push_back(static_cast<std::int32_t>(count));
    return index;
}
