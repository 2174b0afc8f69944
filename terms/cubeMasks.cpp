// Cubes as bit masks over their rightmost 32 positions, for the prime
// engines. Up to 32 variables the masks are read and written a word at a
// time: reading gathers the fields of a word into 16 consecutive bits, which
// a bit reversal turns from position order into minterm bit order (position
// p carries bit n - 1 - p); writing spreads the mask bits into fields in
// the opposite order, a byte at a time from a table.

#include "terms.h"

namespace
{

constexpr std::int32_t MASK_WIDTH = 32;

// Bit k of the result is bit 2k of word: the low bits of the 16 fields.
std::uint32_t gatherFieldLows(std::uint32_t word)
{
    word &= FIELD_LOW_BITS;
    word = (word | (word >> 1)) & 0x33333333u;
    word = (word | (word >> 2)) & 0x0F0F0F0Fu;
    word = (word | (word >> 4)) & 0x00FF00FFu;
    return (word | (word >> 8)) & 0x0000FFFFu;
}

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
std::uint64_t reversedFields(std::uint32_t bits)
{
    std::uint64_t fields = 0u;
    for (std::uint32_t byte = 0; byte < 4u; ++byte) {
        const std::uint64_t part = REVERSED_FIELDS.fields[(bits >> (8u * byte)) & 0xFFu];
        fields |= part << (16u * (3u - byte));
    }
    return fields;
}

std::uint32_t reverseBits(std::uint32_t bits)
{
    bits = ((bits >> 1) & 0x55555555u) | ((bits & 0x55555555u) << 1);
    bits = ((bits >> 2) & 0x33333333u) | ((bits & 0x33333333u) << 2);
    bits = ((bits >> 4) & 0x0F0F0F0Fu) | ((bits & 0x0F0F0F0Fu) << 4);
    bits = ((bits >> 8) & 0x00FF00FFu) | ((bits & 0x00FF00FFu) << 8);
    return (bits >> 16) | (bits << 16);
}

// Between position order (bit p for position p) and minterm bit order (bit
// n - 1 - p) over n positions, 1 <= n <= 32; the map is its own inverse.
std::uint32_t flipOrder(std::int32_t n, std::uint32_t bits)
{
    return reverseBits(bits) >> static_cast<std::uint32_t>(MASK_WIDTH - n);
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
    const std::uint32_t second = n > 16 ? cube[1] : 0u;
    const std::uint32_t ones =
        gatherFieldLows(oneFields(cube[0])) | (gatherFieldLows(oneFields(second)) << 16);
    // CODE_DASH: both bits of the field.
    const std::uint32_t dashes =
        gatherFieldLows(cube[0] & (cube[0] >> 1)) | (gatherFieldLows(second & (second >> 1)) << 16);
    return CubeMasks{flipOrder(n, ones), flipOrder(n, dashes)};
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
    const std::uint64_t byPosition = (reversedFields((masks.ones | masks.dashes) & valid) |
                                      (reversedFields(~masks.ones & valid) << 1)) >>
                                     (2u * static_cast<std::uint32_t>(MASK_WIDTH - n));
    cube[0] = static_cast<std::uint32_t>(byPosition);
    if (n > 16) {
        cube[1] = static_cast<std::uint32_t>(byPosition >> 32);
    }
}
