// The engine pick: which engine finds the primes of a function, and of each
// sub-function of the recursion. The rule, and the measurements behind each
// of its conditions, are in the README's section on how the primes are found.

#include "engines.h"

#include <algorithm>

namespace
{

// Points that lie in full aligned words of 64.
std::size_t pointsInFullWords(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::size_t full = 0;
    std::size_t i = 0;
    while (i + 63u < f.size) {
        const std::uint32_t value = f.data[i] & mask;
        const bool whole = (value & 63u) == 0u && (f.data[i + 63u] & mask) == value + 63u;
        full += whole ? 64u : 0u;
        i += whole ? 64u : 1u;
    }
    return full;
}

// The end of the run of points from start that share their bits from low up.
std::size_t blockEnd(PointSpan f, std::size_t start, std::uint32_t mask, std::uint32_t low)
{
    const std::uint32_t block = (f.data[start] & mask) >> low;
    std::size_t end = start + 1u;
    while (end < f.size && ((f.data[end] & mask) >> low) == block) {
        ++end;
    }
    return end;
}

// True when at most half of the blocks of the low v / 2 variables (one block
// per value of the variables above them) differ from each other.
bool blocksRecur(PointSpan f, std::int32_t v)
{
    const std::int32_t low = v / 2;
    const std::size_t blocks = std::size_t{1} << static_cast<std::uint32_t>(v - low);
    std::vector<std::uint64_t> hashes;
    for (std::size_t start = 0; start < f.size;) {
        const std::size_t end = blockEnd(f, start, lowMask(v), static_cast<std::uint32_t>(low));
        hashes.push_back(hashValues(PointSpan{f.data + start, end - start}, low));
        start = end;
    }
    const std::size_t empty = hashes.size() < blocks ? 1u : 0u;
    std::sort(hashes.begin(), hashes.end());
    const auto distinct = std::unique(hashes.begin(), hashes.end()) - hashes.begin();
    return 2u * (static_cast<std::size_t>(distinct) + empty) <= blocks;
}

// The rule of expand applied to the whole function (points sorted, all equal
// above bit v), whose primes need no order.
bool wholeSuitsDense(PointSpan f, std::int32_t v)
{
    if (v > DENSE_MAX_WIDTH || v <= WORD_WIDTH) {
        return false;
    }
    const std::uint32_t x = std::uint32_t{1} << static_cast<std::uint32_t>(v - 1);
    const PointSpan f0 = lowHalf(f, x);
    const PointSpan f1{f.data + f0.size, f.size - f0.size};
    if (sameValues(f0, f1, x - 1u)) {
        return false;
    }
    const std::size_t common = commonValues(f0, f1, x - 1u).size();
    return preferDense(f, f0.size, f1.size, common, v);
}

// The dense walk over the bits below those fixed over all points, with the
// fixed bits put back into the ones of every prime.
std::vector<MaskCube> denseBelowFixed(const std::vector<std::uint32_t>& points,
                                      std::int32_t varying, WorkMeter& meter)
{
    const std::uint32_t mask = lowMask(varying);
    std::vector<std::uint32_t> low(points);
    for (std::uint32_t& point : low) {
        point &= mask;
    }
    std::vector<MaskCube> primes = densePrimes(low, varying, meter);
    const std::uint32_t fixed = points.front() & ~mask;
    for (MaskCube& prime : primes) {
        prime.ones |= fixed;
    }
    return primes;
}

} // namespace

// Engine choice for f (v variables; halves of lowSize and highSize points,
// commonSize in both). The walk costs a bitmap pass per dash set holding an
// implicant, the recursion a merge per distinct sub-function, so the walk takes
// f when it has a point per word of 64; its halves are not nested (monotone
// functions, which recur); under half its points lie in full words (big cubes
// fill dash sets); and its halves are disjoint or its low-half blocks differ.
bool preferDense(PointSpan f, std::size_t lowSize, std::size_t highSize, std::size_t commonSize,
                 std::int32_t v)
{
    if (v > DENSE_MAX_WIDTH || v <= WORD_WIDTH) {
        return false;
    }
    if (std::uint64_t{f.size} * 64u < (std::uint64_t{1} << static_cast<std::uint32_t>(v))) {
        return false;
    }
    if (commonSize >= std::min(lowSize, highSize) || 2u * pointsInFullWords(f, v) >= f.size) {
        return false;
    }
    return commonSize == 0u || !blocksRecur(f, v);
}

std::vector<MaskCube> automaticPrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      WorkMeter& meter)
{
    if (points.size() < 2u) {
        return recursivePrimes(points, width, true, meter);
    }
    const std::int32_t varying = bitLength(points.front() ^ points.back());
    if (!wholeSuitsDense(PointSpan{points.data(), points.size()}, varying)) {
        return recursivePrimes(points, width, true, meter);
    }
    if (varying == width) {
        return densePrimes(points, width, meter);
    }
    return denseBelowFixed(points, varying, meter);
}
