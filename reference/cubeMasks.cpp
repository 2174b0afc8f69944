// Cubes as bit masks over their rightmost 32 positions, for the prime
// engines. Position p carries bit n - 1 - p, so the order of positions is
// the opposite of the order of bits. The 32 positions that masks cover are
// taken from the cube as one 64-bit window of fields (above 32 variables it
// starts at position n - 32), and both directions go a byte at a time
// through tables made at compile time: reading takes four positions to a
// nibble of each mask, writing spreads a byte of a mask into eight fields,
// each in the opposite order.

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

// The 32 fields of positions first to first + 31 as one 64-bit word.
std::uint64_t fieldWindow(const Cube* cube, std::int32_t first)
{
    const std::size_t word = static_cast<std::size_t>(first / 16);
    const std::uint32_t offset = 2u * static_cast<std::uint32_t>(first % 16);
    const std::uint64_t window = cube[word] | (std::uint64_t{cube[word + 1]} << 32);
    if (offset == 0u) {
        return window;
    }
    return (window >> offset) | (std::uint64_t{cube[word + 2]} << (64u - offset));
}

// The masks of the n <= 32 positions whose fields are the low 2n bits of
// fields. Four positions to a byte: group q's nibble goes to bits 28 - 4q
// to 31 - 4q, which puts position p at bit 31 - p; the shift at the end
// moves it to bit n - 1 - p. Fields beyond n hold CODE_UNSET.
MaskCube masksFromFields(std::uint64_t fields, std::int32_t n)
{
    std::uint32_t ones = 0u;
    std::uint32_t dashes = 0u;
    for (std::uint32_t group = 0; 4 * group < static_cast<std::uint32_t>(n); ++group) {
        const std::uint32_t found = BYTE_MASKS.of[(fields >> (8u * group)) & 0xFFu];
        const std::uint32_t shift = 28u - 4u * group;
        ones |= (found & 15u) << shift;
        dashes |= (found >> 4) << shift;
    }
    const std::uint32_t unused = static_cast<std::uint32_t>(MASK_WIDTH - n);
    return MaskCube{ones >> unused, dashes >> unused};
}

// The fields of n <= 32 positions from the masks, position p in field p:
// bit b's field, 31 - b, holds its code -- low bit "may be 1" (CODE_ONE or
// CODE_DASH), high bit "may be 0" (anything but CODE_ONE) -- and the shift
// moves it to field n - 1 - b.
std::uint64_t fieldsFromMasks(MaskCube masks, std::int32_t n)
{
    const std::uint32_t valid = n == MASK_WIDTH ? 0xFFFFFFFFu : (std::uint32_t{1} << n) - 1u;
    return (reversedFields((masks.ones | masks.dashes) & valid, n) |
            (reversedFields(~masks.ones & valid, n) << 1)) >>
           (2u * static_cast<std::uint32_t>(MASK_WIDTH - n));
}

// More than 32 variables: positions 0 to n - 33 hold CODE_ZERO, and the 32
// after them, from first = n - 32 on, the fields of the masks.
void wideCubeFromMasks(std::int32_t n, MaskCube masks, Cube* cube)
{
    const std::int32_t first = n - MASK_WIDTH;
    const std::size_t word = static_cast<std::size_t>(first / 16);
    const std::uint32_t offset = 2u * static_cast<std::uint32_t>(first % 16);
    const std::uint64_t fields = fieldsFromMasks(masks, MASK_WIDTH);
    for (std::size_t before = 0; before < word; ++before) {
        cube[before] = 0xAAAAAAAAu; // 16 fields of CODE_ZERO
    }
    if (offset == 0u) {
        cube[word] = static_cast<std::uint32_t>(fields);
        cube[word + 1] = static_cast<std::uint32_t>(fields >> 32);
        return;
    }
    const std::uint32_t zeros = 0xAAAAAAAAu & ((std::uint32_t{1} << offset) - 1u);
    cube[word] = zeros | static_cast<std::uint32_t>(fields << offset);
    cube[word + 1] = static_cast<std::uint32_t>(fields >> (32u - offset));
    cube[word + 2] = static_cast<std::uint32_t>(fields >> (64u - offset));
}

} // namespace

MaskCube masksFromCube(std::int32_t n, const Cube* cube)
{
    if (n <= 0) {
        return MaskCube{0u, 0u};
    }
    if (n > MASK_WIDTH) {
        return masksFromFields(fieldWindow(cube, n - MASK_WIDTH), MASK_WIDTH);
    }
    const std::uint64_t second = n > 16 ? cube[1] : 0u;
    return masksFromFields(cube[0] | (second << 32), n);
}

void cubeFromMasks(std::int32_t n, std::int32_t wordCount, MaskCube masks, Cube* cube)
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
    const std::uint64_t fields = fieldsFromMasks(masks, n);
    cube[0] = static_cast<std::uint32_t>(fields);
    if (n > 16) {
        cube[1] = static_cast<std::uint32_t>(fields >> 32);
    }
}
