// The input terms of a function as the engines and the order see them: the
// distinct points, and for each the input positions that hold it.

#include "engines.h"
#include "radixSort.h"

namespace
{

// Each term as its point in the high half and its input position in the
// low half, minterms first, then don't-cares.
void appendKeyed(const std::vector<std::int32_t>& numbers, std::uint32_t mask,
                 std::vector<std::uint64_t>& keyed)
{
    for (const std::int32_t number : numbers) {
        const std::uint64_t point = static_cast<std::uint32_t>(number) & mask;
        keyed.push_back((point << 32) | static_cast<std::uint64_t>(keyed.size()));
    }
}

} // namespace

InputIndex makeInputIndex(std::int32_t n, const std::vector<std::int32_t>& minterms,
                          const std::vector<std::int32_t>& dontCares)
{
    InputIndex index;
    index.width = n < 0 ? 0 : (n > 32 ? 32 : n);
    std::vector<std::uint64_t> keyed;
    keyed.reserve(minterms.size() + dontCares.size());
    appendKeyed(minterms, lowMask(index.width), keyed);
    appendKeyed(dontCares, lowMask(index.width), keyed);
    // Stable, so that the copies of one mask stay in input order.
    radixSort(
        keyed, [](std::uint64_t key) { return key >> 32; },
        static_cast<std::uint32_t>(index.width));
    index.byPoint.reserve(keyed.size());
    index.points.reserve(keyed.size());
    index.runStart.reserve(keyed.size() + 1u);
    for (const std::uint64_t key : keyed) {
        const std::uint32_t mask = static_cast<std::uint32_t>(key >> 32);
        if (index.points.empty() || index.points.back() != mask) {
            index.points.push_back(mask);
            index.runStart.push_back(static_cast<std::int32_t>(index.byPoint.size()));
        }
        index.byPoint.push_back(static_cast<std::int32_t>(key & 0xFFFFFFFFu));
    }
    index.runStart.push_back(static_cast<std::int32_t>(index.byPoint.size()));
    index.lastInput.reserve(index.points.size());
    for (std::size_t point = 0; point < index.points.size(); ++point) {
        index.lastInput.push_back(
            index.byPoint[static_cast<std::size_t>(index.runStart[point + 1]) - 1u]);
    }
    return index;
}
