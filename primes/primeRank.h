#pragma once

// Internal to primes/: the rank of a prime in the report's order, its
// generation (number of dashes) and group (number of 1s) as one number that
// grows down the report. The order sorts the primes by rank first; an
// engine may hand its primes over grouped by rank already, which the order
// then finds in place.

#include "maskCube.h"

#include <cstdint>

// The most dashes, and the most 1s, that a prime over 32 bits can have.
constexpr std::int32_t MOST_BITS = 32;

// A rank: generation g and group as one number that grows down the report,
// (MOST_BITS - g) * (MOST_BITS + 1) + (MOST_BITS - group).
constexpr std::uint32_t RANK_COUNT = (MOST_BITS + 1) * (MOST_BITS + 1);

inline std::uint32_t rankOf(MaskCube cube)
{
    // Both bit counts at once: ones in the low half of a 64-bit word, dashes
    // in the high half, counted per byte, then summed by one multiplication
    // (byte 3 of the product sums the low half, byte 7 all eight bytes).
    std::uint64_t bits = (std::uint64_t{cube.dashes} << 32u) | cube.ones;
    bits = bits - ((bits >> 1u) & 0x5555555555555555u);
    bits = (bits & 0x3333333333333333u) + ((bits >> 2u) & 0x3333333333333333u);
    bits = (bits + (bits >> 4u)) & 0x0F0F0F0F0F0F0F0Fu;
    const std::uint64_t sums = bits * 0x0101010101010101u;
    const std::uint32_t group = static_cast<std::uint32_t>(sums >> 24u) & 0xFFu;
    const std::uint32_t g = static_cast<std::uint32_t>(sums >> 56u) - group;
    const std::uint32_t most = static_cast<std::uint32_t>(MOST_BITS);
    return (most - g) * (most + 1u) + (most - group);
}

// The lowest rank that a prime over width bits can have: the most dashes
// and then the most 1s; the ranks below it never occur.
inline std::uint32_t lowestRank(std::int32_t width)
{
    const std::uint32_t most = static_cast<std::uint32_t>(MOST_BITS);
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    return (most - w) * (most + 1u) + (most - w);
}
