#pragma once

// Internal to primes/: bit helpers for point sets held in 64-bit words, where
// point p of a word is bit p. Portable code: no compiler builtins. (The bit
// count of a 32-bit word is maskCube.h's bitCount.)

#include <cstdint>

// LOWER_HALF[j] has bit p set when bit j of p is clear: the lower point of
// each pair of points that differ in bit j only (j < 6).
constexpr std::uint64_t LOWER_HALF[6] = {
    0x5555555555555555u, 0x3333333333333333u, 0x0F0F0F0F0F0F0F0Fu,
    0x00FF00FF00FF00FFu, 0x0000FFFF0000FFFFu, 0x00000000FFFFFFFFu,
};

// Bit positions by a de Bruijn sequence: the top six bits of the sequence
// times 2^p differ for each p.
constexpr std::uint64_t DE_BRUIJN = 0x03F79D71B4CB0A89u;
constexpr std::uint32_t DE_BRUIJN_SHIFT = 58u;

struct BitPositions {
    std::uint8_t of[64]; // indexed by the top six bits of DE_BRUIJN * 2^p
};

constexpr BitPositions makeBitPositions()
{
    BitPositions positions{};
    for (std::uint32_t position = 0; position < 64u; ++position) {
        positions.of[(DE_BRUIJN << position) >> DE_BRUIJN_SHIFT] =
            static_cast<std::uint8_t>(position);
    }
    return positions;
}

constexpr BitPositions BIT_POSITIONS = makeBitPositions();

// Position of the lowest set bit of a non-zero word.
inline std::uint32_t lowestBitPosition(std::uint64_t word)
{
    const std::uint64_t lowest = word & (~word + 1u);
    return BIT_POSITIONS.of[(lowest * DE_BRUIJN) >> DE_BRUIJN_SHIFT];
}
