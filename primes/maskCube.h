#pragma once

// The vocabulary that the engines, the order, the reader and the report
// share: a term as two masks over the low bits of a minterm number, and the
// plain bit operations on 32-bit words that go with it. Nothing here
// allocates; the reference's term model builds on these too.

#include <cstdint>

// A term as bit masks over its rightmost width = min(n, 32) positions, the
// form the prime engines work in and the library hands out: bit b stands for
// position n - 1 - b, the bit that position carries in a minterm number.
// Positions further left are 0 (only the low 32 bits of a number exist).
// Over 4 variables the term 01-1 is ones 0b0101 and dashes 0b0010.
struct MaskCube {
    std::uint32_t ones;   // positions that hold 1; never a bit of dashes
    std::uint32_t dashes; // positions that hold -
};

// Number of set bits, a word at a time (no compiler builtins).
inline std::int32_t bitCount(std::uint32_t bits)
{
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
    return static_cast<std::int32_t>((bits * 0x01010101u) >> 24);
}

// The signed number with the same 32 bits in two's complement. Values that
// wrap modulo 2^32 by design (a cube's value, a decimal conversion) are read
// back through this one function.
inline std::int32_t bitsAsSigned(std::uint32_t bits)
{
    if (bits <= 0x7FFFFFFFu) {
        return static_cast<std::int32_t>(bits);
    }
    return -static_cast<std::int32_t>(~bits) - 1;
}
