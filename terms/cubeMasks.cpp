// Cubes as bit masks over their rightmost 32 positions, for the prime
// engines. Position p carries bit n - 1 - p, so the order of positions is
// the opposite of the order of bits. Up to 32 variables both directions go a
// byte at a time through tables made at compile time: reading takes four
// positions of a word to a nibble of each mask, writing spreads a byte of a
// mask into eight fields, each in the opposite order.

#include "terms.h"

namespace
{

constexpr std::int32_t MASK_WIDTH = 32;

// For each byte of a cube word (four positions, the first in its low
// bits): in the low nibble its CODE_ONE positions, in the high nibble its
// CODE_DASH positions, the first position in the nibble's top bit.
struct ByteMasks {
    std::uint8_t of[256];
};

constexpr ByteMasks makeByteMasks()
{
    ByteMasks table{};
    for (std::uint32_t byte = 0; byte < 256u; ++byte) {
        std::uint32_t found = 0u;
        for (std::uint32_t field = 0; field < 4u; ++field) {
            const std::uint32_t code = (byte >> (2u * field)) & CODE_DASH;
            found |= (code == CODE_ONE ? 1u : 0u) << (3u - field);
            found |= (code == CODE_DASH ? 1u : 0u) << (7u - field);
        }
        table.of[byte] = static_cast<std::uint8_t>(found);
    }
    return table;
}

constexpr ByteMasks BYTE_MASKS = makeByteMasks();

// For each byte: its bits as 8 fields, low bit only, in the opposite order
// (bit k of the byte in field 7 - k).
struct FieldTable {
    std::uint16_t fields[256];
};

constexpr FieldTable makeFieldTable()
{
    FieldTable table{};
    for (std::uint32_t byte = 0; byte < 256u; ++byte) {
        std::uint32_t fields = 0u;
        for (std::uint32_t bit = 0; bit < 8u; ++bit) {
            fields |= ((byte >> bit) & 1u) << (2u * (7u - bit));
        }
        table.fields[byte] = static_cast<std::uint16_t>(fields);
    }
    return table;
}

constexpr FieldTable REVERSED_FIELDS = makeFieldTable();

// Bit b of bits goes to the low bit of field 31 - b: one field per bit, the
// fields in the opposite order of the bits.
std::uint64_t reversedFields(std::uint32_t bits, std::int32_t n)
{
    std::uint64_t fields = 0u;
    const std::uint32_t bytes =
        static_cast<std::uint32_t>(n + 7) / 8u; // bits at n and above are unused
    for (std::uint32_t byte = 0; byte < bytes; ++byte) {
        const std::uint64_t part = REVERSED_FIELDS.fields[(bits >> (8u * byte)) & 0xFFu];
        fields |= part << (16u * (3u - byte));
    }
    return fields;
}

std::uint32_t codeAt(const Cube* cube, std::int32_t position)
{
    const std::uint32_t shift = 2u * static_cast<std::uint32_t>(position % 16);
    return (cube[position / 16] >> shift) & CODE_DASH;
}

// More than 32 variables: the 32 rightmost positions one at a time.
CubeMasks masksFromWideCube(std::int32_t n, const Cube* cube)
{
    CubeMasks masks{0u, 0u};
    for (std::uint32_t bit = 0; bit < 32u; ++bit) {
        const std::uint32_t code = codeAt(cube, n - 1 - static_cast<std::int32_t>(bit));
        masks.ones |= (code == CODE_ONE ? 1u : 0u) << bit;
        masks.dashes |= (code == CODE_DASH ? 1u : 0u) << bit;
    }
    return masks;
}

void wideCubeFromMasks(std::int32_t n, CubeMasks masks, Cube* cube)
{
    for (std::int32_t position = 0; position < n; ++position) {
        const std::int32_t bit = n - 1 - position;
        std::uint32_t code = CODE_ZERO;
        if (bit < MASK_WIDTH) {
            const std::uint32_t one = std::uint32_t{1} << static_cast<std::uint32_t>(bit);
            code = (masks.dashes & one) != 0u ? CODE_DASH
                                              : ((masks.ones & one) != 0u ? CODE_ONE : CODE_ZERO);
        }
        cube[position / 16] |= code << (2u * static_cast<std::uint32_t>(position % 16));
    }
}

} // namespace

CubeMasks masksFromCube(std::int32_t n, const Cube* cube)
{
    if (n <= 0) {
        return CubeMasks{0u, 0u};
    }
    if (n > MASK_WIDTH) {
        return masksFromWideCube(n, cube);
    }
    // Four positions to a byte of a word. Group q's nibble goes to bits
    // 28 - 4q to 31 - 4q, which puts position p at bit 31 - p; the shift at
    // the end moves it to bit n - 1 - p. Beyond n the fields hold CODE_UNSET.
    std::uint32_t ones = 0u;
    std::uint32_t dashes = 0u;
    for (std::int32_t group = 0; 4 * group < n; ++group) {
        const std::uint32_t byte =
            (cube[group / 4] >> (8u * static_cast<std::uint32_t>(group % 4))) & 0xFFu;
        const std::uint32_t found = BYTE_MASKS.of[byte];
        const std::uint32_t shift = 28u - 4u * static_cast<std::uint32_t>(group);
        ones |= (found & 15u) << shift;
        dashes |= (found >> 4) << shift;
    }
    const std::uint32_t unused = static_cast<std::uint32_t>(MASK_WIDTH - n);
    ones >>= unused;
    dashes >>= unused;
    return CubeMasks{ones, dashes};
}

void cubeFromMasks(std::int32_t n, std::int32_t wordCount, CubeMasks masks, Cube* cube)
{
    for (std::int32_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
        cube[wordIndex] = 0u;
    }
    if (n <= 0) {
        return;
    }
    if (n > MASK_WIDTH) {
        wideCubeFromMasks(n, masks, cube);
        return;
    }
    // Bit b's field, 31 - b, holds its code -- low bit "may be 1" (CODE_ONE
    // or CODE_DASH), high bit "may be 0" (anything but CODE_ONE) -- and the
    // shift moves it to position n - 1 - b.
    const std::uint32_t valid = n == MASK_WIDTH ? 0xFFFFFFFFu : (std::uint32_t{1} << n) - 1u;
    const std::uint64_t byPosition = (reversedFields((masks.ones | masks.dashes) & valid, n) |
                                      (reversedFields(~masks.ones & valid, n) << 1)) >>
                                     (2u * static_cast<std::uint32_t>(MASK_WIDTH - n));
    cube[0] = static_cast<std::uint32_t>(byPosition);
    if (n > 16) {
        cube[1] = static_cast<std::uint32_t>(byPosition >> 32);
    }
}
