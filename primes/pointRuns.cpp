#include "pointRuns.h"

#include <algorithm>

namespace
{

// The values of small found in large by binary search: for runs of very
// different sizes.
std::vector<std::uint32_t> searchCommon(PointSpan small, PointSpan large, std::uint32_t mask)
{
    std::vector<std::uint32_t> common;
    for (std::size_t i = 0; i < small.size; ++i) {
        const std::uint32_t value = small.data[i] & mask;
        if (containsValue(large, value, mask)) {
            common.push_back(value);
        }
    }
    return common;
}

// One step of the hash: the multiplier is the first constant of MurmurHash3's
// 64-bit finaliser, an odd number whose high bits depend on every bit of the
// product; the shift folds them back into the low half.
std::uint64_t mixValue(std::uint64_t hash, std::uint32_t value)
{
    hash = (hash ^ value) * 0xFF51AFD7ED558CCDu;
    return hash ^ (hash >> 32u);
}

} // namespace

bool containsValue(PointSpan run, std::uint32_t value, std::uint32_t mask)
{
    const std::uint32_t* const end = run.data + run.size;
    const std::uint32_t* const at = std::lower_bound(
        run.data, end, value, [mask](std::uint32_t p, std::uint32_t x) { return (p & mask) < x; });
    return at != end && (*at & mask) == value;
}

std::uint32_t lowMask(std::int32_t v)
{
    return v >= 32 ? ~std::uint32_t{0}
                   : (std::uint32_t{1} << static_cast<std::uint32_t>(v)) - std::uint32_t{1};
}

// Number of bits up to the highest set one: 0 for 0, 32 for bit 31.
std::int32_t bitLength(std::uint32_t word)
{
    std::int32_t length = 0;
    for (std::int32_t step = 16; step > 0; step /= 2) {
        const std::uint32_t high = word >> static_cast<std::uint32_t>(step);
        length += high != 0u ? step : 0;
        word = high != 0u ? high : word;
    }
    return length + static_cast<std::int32_t>(word);
}

bool sameValues(PointSpan a, PointSpan b, std::uint32_t mask)
{
    if (a.size != b.size) {
        return false;
    }
    for (std::size_t i = 0; i < a.size; ++i) {
        if ((a.data[i] & mask) != (b.data[i] & mask)) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint32_t> commonValues(PointSpan a, PointSpan b, std::uint32_t mask)
{
    if (a.size > 16u * b.size) {
        return searchCommon(b, a, mask);
    }
    if (b.size > 16u * a.size) {
        return searchCommon(a, b, mask);
    }
    std::vector<std::uint32_t> common;
    common.reserve(std::min(a.size, b.size));
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size && j < b.size) {
        const std::uint32_t x = a.data[i] & mask;
        const std::uint32_t y = b.data[j] & mask;
        i += x <= y ? 1u : 0u;
        j += y <= x ? 1u : 0u;
        if (x == y) {
            common.push_back(x);
        }
    }
    return common;
}

bool includedIn(PointSpan a, PointSpan b, std::uint32_t mask)
{
    if (a.size > b.size) {
        return false;
    }
    std::size_t j = 0;
    for (std::size_t i = 0; i < a.size; ++i) {
        const std::uint32_t x = a.data[i] & mask;
        while (j < b.size && (b.data[j] & mask) < x) {
            ++j;
        }
        if (j == b.size || (b.data[j] & mask) != x) {
            return false;
        }
    }
    return true;
}

// Four independent lanes, so that the multiplications overlap. The first
// lane starts from 2^64 over the golden ratio (an odd constant with well
// spread bits) and the size; the others from small distinct numbers and v.
std::uint64_t hashValues(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15u ^ std::uint64_t{f.size}, 1u, 2u,
                              static_cast<std::uint64_t>(v)};
    std::size_t i = 0;
    for (; i + 4u <= f.size; i += 4u) {
        for (std::size_t lane = 0; lane < 4u; ++lane) {
            lanes[lane] = mixValue(lanes[lane], f.data[i + lane] & mask);
        }
    }
    for (; i < f.size; ++i) {
        lanes[0] = mixValue(lanes[0], f.data[i] & mask);
    }
    return mixValue(mixValue(mixValue(lanes[0], static_cast<std::uint32_t>(lanes[1])) ^ lanes[2],
                             static_cast<std::uint32_t>(lanes[3] ^ (lanes[1] >> 32u))),
                    static_cast<std::uint32_t>((lanes[2] >> 32u) ^ (lanes[3] >> 32u)));
}

PointSpan lowHalf(PointSpan f, std::uint32_t x)
{
    const std::uint32_t* const split = std::partition_point(
        f.data, f.data + f.size, [x](std::uint32_t point) { return (point & x) == 0u; });
    return PointSpan{f.data, static_cast<std::size_t>(split - f.data)};
}
