// The input terms of a function as the engines and the order see them: the
// distinct points, and for each the input positions that hold it.

#include "engines.h"
#include "radixSort.h"

namespace
{

// The index as it is built: terms come ascending by mask, and by position
// within a mask, entry after entry. byPoint has room for one entry per term;
// the points grow with them. The arrays of runs exist only once some mask
// comes twice (a term and its copy): until then every point is one entry,
// the commonest case, which then costs two arrays less.
struct IndexBuilder {
    InputIndex& index;
    WorkMeter& meter;
};

IndexBuilder startIndex(InputIndex& index, std::size_t count, WorkMeter& meter)
{
    index.byPoint.reserve(count);
    return IndexBuilder{index, meter};
}

// The first copy has come: the runs of the points so far, one entry each.
void startRuns(IndexBuilder& builder)
{
    InputIndex& index = builder.index;
    const std::size_t points = index.points.size();
    index.runStart.reserve(points + 1u);
    index.lastInput.reserve(points);
    forEachSlice(builder.meter, points, [&](std::size_t from, std::size_t to) {
        for (std::size_t point = from; point < to; ++point) {
            index.runStart.push_back(static_cast<std::int32_t>(point));
            index.lastInput.push_back(index.byPoint[point]);
        }
    });
}

// Adds the input term at position, the next entry in the order of the index.
void addTerm(IndexBuilder& builder, std::uint32_t mask, std::size_t position)
{
    InputIndex& index = builder.index;
    const std::int32_t at = static_cast<std::int32_t>(position);
    const bool copy = !index.points.empty() && index.points.back() == mask;
    if (copy && index.runStart.empty()) {
        startRuns(builder);
    }
    if (!copy) {
        index.points.push_back(mask);
        if (!index.runStart.empty()) {
            index.runStart.push_back(static_cast<std::int32_t>(index.byPoint.size()));
            index.lastInput.push_back(at);
        }
    }
    index.byPoint.push_back(at);
    if (!index.lastInput.empty()) {
        index.lastInput.back() = at;
    }
}

void finishIndex(IndexBuilder& builder)
{
    InputIndex& index = builder.index;
    if (!index.runStart.empty()) {
        index.runStart.push_back(static_cast<std::int32_t>(index.byPoint.size()));
    }
}

bool ascendingUnder(const std::vector<std::int32_t>& numbers, std::uint32_t mask, WorkMeter& meter)
{
    bool ascending = true;
    const std::size_t pairs = numbers.empty() ? 0u : numbers.size() - 1u;
    forEachSlice(meter, pairs, [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from + 1u; ascending && at <= to; ++at) {
            ascending = (static_cast<std::uint32_t>(numbers[at]) & mask) >=
                        (static_cast<std::uint32_t>(numbers[at - 1u]) & mask);
        }
    });
    return ascending;
}

// Both lists ascending, as input files mostly list them: merged, a minterm
// before a don't-care of the same mask.
void addMerged(IndexBuilder& builder, const std::vector<std::int32_t>& minterms,
               const std::vector<std::int32_t>& dontCares, std::uint32_t mask, WorkMeter& meter)
{
    std::size_t minterm = 0;
    std::size_t dontCare = 0;
    const std::size_t count = minterms.size() + dontCares.size();
    forEachSlice(meter, count, [&](std::size_t from, std::size_t to) {
        for (std::size_t entry = from; entry < to; ++entry) {
            const std::uint32_t next = minterm < minterms.size()
                                           ? static_cast<std::uint32_t>(minterms[minterm]) & mask
                                           : 0u;
            const bool fromMinterms =
                dontCare == dontCares.size() ||
                (minterm < minterms.size() &&
                 next <= (static_cast<std::uint32_t>(dontCares[dontCare]) & mask));
            if (fromMinterms) {
                addTerm(builder, next, minterm);
                ++minterm;
            } else {
                addTerm(builder, static_cast<std::uint32_t>(dontCares[dontCare]) & mask,
                        minterms.size() + dontCare);
                ++dontCare;
            }
        }
    });
}

// Appends each term as its point in the high half and its input position
// in the low half: the minterms first, then the don't-cares.
void keyNumbers(const std::vector<std::int32_t>& numbers, std::uint32_t mask,
                std::vector<std::uint64_t>& keyed, WorkMeter& meter)
{
    const std::size_t first = keyed.size();
    forEachSlice(meter, numbers.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            const std::uint64_t point = static_cast<std::uint32_t>(numbers[at]) & mask;
            keyed.push_back((point << 32) | static_cast<std::uint64_t>(first + at));
        }
    });
}

// Any order: the terms sorted by mask, stably, so that the copies of one
// mask stay in input order.
void addSorted(IndexBuilder& builder, const std::vector<std::int32_t>& minterms,
               const std::vector<std::int32_t>& dontCares, std::uint32_t mask, WorkMeter& meter)
{
    std::vector<std::uint64_t> keyed;
    keyed.reserve(minterms.size() + dontCares.size());
    keyNumbers(minterms, mask, keyed, meter);
    keyNumbers(dontCares, mask, keyed, meter);
    radixSort(
        keyed, [](std::uint64_t key) { return key >> 32; },
        static_cast<std::uint32_t>(builder.index.width),
        [&meter](std::size_t records) { tickMeter(meter, static_cast<std::int64_t>(records)); });
    forEachSlice(meter, keyed.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t entry = from; entry < to; ++entry) {
            addTerm(builder, static_cast<std::uint32_t>(keyed[entry] >> 32),
                    static_cast<std::size_t>(keyed[entry] & 0xFFFFFFFFu));
        }
    });
}

} // namespace

InputIndex makeInputIndex(std::int32_t n, const std::vector<std::int32_t>& minterms,
                          const std::vector<std::int32_t>& dontCares, WorkMeter& meter)
{
    InputIndex index;
    index.width = n < 0 ? 0 : (n > 32 ? 32 : n);
    const std::uint32_t mask = lowMask(index.width);
    IndexBuilder builder = startIndex(index, minterms.size() + dontCares.size(), meter);
    if (ascendingUnder(minterms, mask, meter) && ascendingUnder(dontCares, mask, meter)) {
        addMerged(builder, minterms, dontCares, mask, meter);
    } else {
        addSorted(builder, minterms, dontCares, mask, meter);
    }
    finishIndex(builder);
    return index;
}
