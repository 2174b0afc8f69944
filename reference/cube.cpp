#include "terms.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr std::int32_t POSITIONS_PER_WORD = 16;

// Mask of both bits of every position below n that lies in word wordIndex:
// all ones for a full word, the low 2 * (n % 16) bits for the last one, and 0
// for a word beyond the positions (the last word when n is a multiple of 16).
std::uint32_t positionBits(std::int32_t n, std::int32_t wordIndex)
{
    const std::int32_t positions = n - wordIndex * POSITIONS_PER_WORD;
    if (positions >= POSITIONS_PER_WORD) {
        return 0xFFFFFFFFu;
    }
    if (positions <= 0) {
        return 0u;
    }
    return (std::uint32_t{1} << (2u * static_cast<std::uint32_t>(positions))) - 1u;
}

std::uint32_t shiftOf(std::int32_t position)
{
    return 2u * static_cast<std::uint32_t>(position % POSITIONS_PER_WORD);
}

// What the CODE_ONE fields (ones, from oneFields) of word wordIndex add to
// the value, modulo 2^32.
std::uint32_t wordValue(std::int32_t n, std::int32_t wordIndex, std::uint32_t ones)
{
    std::uint32_t sum = 0u;
    for (std::int32_t field = 0; field < POSITIONS_PER_WORD; ++field) {
        if (((ones >> (2 * field)) & 1u) == 0u) {
            continue;
        }
        const std::int32_t position = wordIndex * POSITIONS_PER_WORD + field;
        // Position p carries bit (n - 1 - p) mod 32: beyond 32 variables the
        // leftmost positions wrap onto the same bits and may carry.
        sum += std::uint32_t{1} << (static_cast<std::uint32_t>(n - 1 - position) % 32u);
    }
    return sum;
}

// The text of the four positions of every byte value, '\0' for CODE_UNSET.
struct ByteText {
    char text[256][4];
    bool complete[256]; // no CODE_UNSET among the four
};

constexpr ByteText makeByteText()
{
    ByteText table{};
    const char codeText[4] = {'\0', '1', '0', '-'};
    for (std::uint32_t byte = 0; byte < 256u; ++byte) {
        for (std::uint32_t field = 0; field < 4u; ++field) {
            table.text[byte][field] = codeText[(byte >> (2u * field)) & CODE_DASH];
        }
        table.complete[byte] = table.text[byte][0] != '\0' && table.text[byte][1] != '\0' &&
                               table.text[byte][2] != '\0' && table.text[byte][3] != '\0';
    }
    return table;
}

constexpr ByteText BYTE_TEXT = makeByteText();

// Appends the text of the first positions of byte to line at length;
// returns the new length. Four positions without CODE_UNSET, as every
// cube the system builds has, are four characters copied at once.
std::size_t appendByteText(char* line, std::size_t length, std::uint32_t byte,
                           std::int32_t positions)
{
    if (positions == 4 && BYTE_TEXT.complete[byte]) {
        std::memcpy(line + length, BYTE_TEXT.text[byte], 4);
        return length + 4;
    }
    for (std::int32_t field = 0; field < positions; ++field) {
        const char character = BYTE_TEXT.text[byte][field];
        if (character != '\0') {
            line[length++] = character;
        }
    }
    return length;
}

// Appends the text of positions from (a multiple of 4) up to to, four
// positions to a byte of a word; returns the new length.
std::size_t appendPositionText(const Cube* cube, std::int32_t from, std::int32_t to, char* line,
                               std::size_t length)
{
    for (std::int32_t position = from; position < to; position += 4) {
        const std::uint32_t word = cube[position / POSITIONS_PER_WORD];
        const std::uint32_t byte = (word >> shiftOf(position)) & 0xFFu;
        length = appendByteText(line, length, byte, to - position < 4 ? to - position : 4);
    }
    return length;
}

// True when a position left of first holds CODE_ONE.
bool hasOnesBefore(const Cube* cube, std::int32_t first)
{
    for (std::int32_t wordIndex = 0; wordIndex < first / POSITIONS_PER_WORD; ++wordIndex) {
        if (oneFields(cube[wordIndex]) != 0u) {
            return true;
        }
    }
    const std::uint32_t before = positionBits(first, first / POSITIONS_PER_WORD);
    return oneFields(cube[first / POSITIONS_PER_WORD] & before) != 0u;
}

} // namespace

std::int32_t cubeWordCount(std::int32_t n)
{
    // (2n) / 32 truncates exactly like n / 16, without doubling n.
    return n / POSITIONS_PER_WORD + 1;
}

void cubeFromMinterm(std::int32_t n, std::int32_t wordCount, std::int32_t number, Cube* cube)
{
    // Bit k of the number goes to position n - 1 - k; a number has only 32
    // bits, so the positions left of the 32 rightmost ones stay 0.
    cubeFromMasks(n, wordCount, MaskCube{static_cast<std::uint32_t>(number), 0u}, cube);
}

std::int32_t cubeOnes(std::int32_t n, const Cube* cube)
{
    if (cube == nullptr) {
        return -1;
    }
    std::int32_t ones = 0;
    for (std::int32_t wordIndex = 0; wordIndex * POSITIONS_PER_WORD < n; ++wordIndex) {
        ones += bitCount(oneFields(cube[wordIndex] & positionBits(n, wordIndex)));
    }
    return ones;
}

std::int32_t cubeValue(std::int32_t n, const Cube* cube)
{
    if (cube == nullptr) {
        return -1;
    }
    if (n <= 32 || !hasOnesBefore(cube, n - 32)) {
        // No CODE_ONE position wraps: the value is the mask of the rightmost 32.
        return bitsAsSigned(masksFromCube(n, cube).ones);
    }
    std::uint32_t sum = 0u;
    for (std::int32_t wordIndex = 0; wordIndex * POSITIONS_PER_WORD < n; ++wordIndex) {
        const std::uint32_t ones = oneFields(cube[wordIndex] & positionBits(n, wordIndex));
        if (ones != 0u) {
            sum += wordValue(n, wordIndex, ones);
        }
    }
    return bitsAsSigned(sum); // the sum wraps modulo 2^32 by design
}

std::size_t textFromCube(std::int32_t n, const Cube* cube, char* text)
{
    std::size_t length = appendPositionText(cube, 0, n, text, 0);
    text[length++] = '\n';
    return length;
}

void printCube(std::int32_t n, const Cube* cube)
{
    if (cube == nullptr) {
        return;
    }
    // The line is built in a buffer and written a block at a time because
    // putchar per position took 2.6 times as long (2^19 cubes of 20
    // positions: 55 ms against 21 ms).
    constexpr std::int32_t CHUNK = 4092; // positions of one write; a multiple of 4
    char line[CHUNK + 1];
    for (std::int32_t position = 0; position < n - CHUNK; position += CHUNK) {
        std::fwrite(line, 1, appendPositionText(cube, position, position + CHUNK, line, 0), stdout);
    }
    const std::int32_t last = n > CHUNK ? n - (n - 1) % CHUNK - 1 : 0;
    std::size_t length = appendPositionText(cube, last, n, line, 0);
    line[length++] = '\n';
    std::fwrite(line, 1, length, stdout);
}

Cube* combineCubes(std::int32_t n, const Cube* a, const Cube* b)
{
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    const std::int32_t wordCount = cubeWordCount(n);
    std::int32_t differences = 0;
    std::int32_t differingWord = 0;
    std::uint32_t differingField = 0u;
    for (std::int32_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
        const std::uint32_t valid = positionBits(n, wordIndex);
        const std::uint32_t different = (a[wordIndex] ^ b[wordIndex]) & valid;
        const std::uint32_t shared = a[wordIndex] & b[wordIndex] & valid;
        const std::uint32_t differentFields = (different | (different >> 1)) & FIELD_LOW_BITS;
        // Two codes that differ but share a bit are a dash against a 1 or 0:
        // the cubes cannot combine.
        if ((differentFields & (shared | (shared >> 1))) != 0u) {
            return nullptr;
        }
        differences += bitCount(differentFields);
        if (differences > 1) {
            return nullptr;
        }
        if (differentFields != 0u) {
            differingWord = wordIndex;
            differingField = differentFields;
        }
    }
    if (differences != 1) {
        return nullptr;
    }
    Cube* const combined = makeCube(wordCount);
    for (std::int32_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
        combined[wordIndex] = a[wordIndex] & positionBits(n, wordIndex);
    }
    combined[differingWord] |= fieldBits(differingField); // CODE_DASH in that one field
    return combined;
}

bool cubesEqual(std::int32_t wordCount, const Cube* a, const Cube* b)
{
    for (std::int32_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
        if (a[wordIndex] != b[wordIndex]) {
            return false;
        }
    }
    return true;
}
