#pragma once

// The reference's term model: packed cubes and their operations, the term node of the
// singly linked term lists, and the problem description that carries the
// variable count and the three lists through a run.
//
// A cube over n variables is an array of cubeWordCount(n) words. A cube does
// not record its own size: every operation is handed n or the word count by
// its caller, and all cubes of one description have wordCount words.
//
// Ownership: a description owns its three lists, a node owns its cube, and no
// cube belongs to two nodes. Whoever frees a node frees its cube first.

#include "../primes/maskCube.h"

#include <cstddef>
#include <cstdint>

// One word of a cube. A cube is handed over as a pointer to its first word.
using Cube = std::uint32_t;

// A cube packs 16 positions per 32-bit word. Position p uses bits
// 2*(p % 16) and 2*(p % 16) + 1 of word p / 16. Low bit: "may be 1",
// high bit: "may be 0", so CODE_DASH (3) is both and CODE_ONE is 1,
// CODE_ZERO is 2 -- not the other way round. Position 0 is the leftmost
// variable of the text form and the most significant bit of a minterm.
// Bits that belong to no position below n are zero, so equal words mean
// equal terms.
//
// Example, n = 4, text 0101: word 0 is 0b0110'0110 == 102. Read it
// two bits at a time from the right: 10 (ZERO), 01 (ONE), 10, 01.
constexpr std::uint32_t CODE_UNSET = 0;
constexpr std::uint32_t CODE_ONE = 1;
constexpr std::uint32_t CODE_ZERO = 2;
constexpr std::uint32_t CODE_DASH = 3;

// Word-level views of the codes, for code that scans a cube a word at a
// time. A field's low bit stands for the whole field.
constexpr std::uint32_t FIELD_LOW_BITS = 0x55555555u;

// Low bit of every field of word that holds CODE_ONE (low bit set, high bit
// clear); CODE_DASH has both bits and is not among them.
inline std::uint32_t oneFields(std::uint32_t word)
{
    return word & ~(word >> 1) & FIELD_LOW_BITS;
}

// Low bit of every field of word that holds CODE_ZERO.
inline std::uint32_t zeroFields(std::uint32_t word)
{
    return (word >> 1) & ~word & FIELD_LOW_BITS;
}

// Both bits of the fields whose low bits are given: XOR with a word turns
// CODE_ZERO into CODE_ONE there, OR turns either into CODE_DASH.
inline std::uint32_t fieldBits(std::uint32_t lowBits)
{
    return lowBits * 3u;
}

struct TermNode {
    Cube* cube;        // owned; released with the node, cube first
    std::uint8_t used; // 1 once the term has combined during generation
    TermNode* next;    // null at the end of the list
};

struct ProblemDescription {
    std::int32_t inputCount;    // n, the number of input variables
    std::int32_t wordCount;     // cubeWordCount(inputCount); 1 before any count line
    std::int32_t primeCount;    // nodes in primes
    TermNode* primes;           // owned; pushed at the head
    std::int32_t mintermCount;  // nodes in minterms
    TermNode* minterms;         // owned; input order, appended at the tail
    std::int32_t dontCareCount; // nodes in dontCares
    TermNode* dontCares;        // owned; input order, appended at the tail
};

// Words of a cube over n variables: (2n) / 32 + 1, truncating, so 16
// variables take 2 words and the last word of a multiple of 16 holds none.
std::int32_t cubeWordCount(std::int32_t n);

// Returns a new cube of wordCount zero words that the caller owns;
// releaseCube frees it.
Cube* makeCube(std::int32_t wordCount);

// Returns a new cube of wordCount words copied from source, owned by the
// caller. Reads source; keeps no pointer to it.
Cube* copyCube(std::int32_t wordCount, const Cube* source);

// Frees a cube made by makeCube, copyCube or combineCubes. Null does nothing.
void releaseCube(Cube* cube);

// Overwrites the caller's cube of wordCount words with the minterm number
// written in base 2 over n positions, most significant digit first. Only the
// low 32 bits of the number exist, so for n > 32 positions 0 to n - 33 are 0.
// Allocates nothing.
void cubeFromMinterm(std::int32_t n, std::int32_t wordCount, std::int32_t number, Cube* cube);

// Number of CODE_ONE positions below n; -1 for a null cube.
std::int32_t cubeOnes(std::int32_t n, const Cube* cube);

// The number whose bit (n - 1 - p) mod 32 is set for every CODE_ONE
// position p, summed modulo 2^32 and read as signed; -1 for a null cube.
std::int32_t cubeValue(std::int32_t n, const Cube* cube);

// Writes the text form ("0", "1", "-" per position, then "\n") to standard
// output. A null cube writes nothing.
void printCube(std::int32_t n, const Cube* cube);

// Fills the caller's text, which has room for n + 1 characters, with the
// text form of cube and returns its length. Allocates nothing.
std::size_t textFromCube(std::int32_t n, const Cube* cube, char* text);

// Returns a new cube of cubeWordCount(n) words that the caller owns, or null
// if a and b do not combine (nothing is left to free). They combine when they
// differ in exactly one position, one holding CODE_ONE and the other
// CODE_ZERO, which becomes CODE_DASH. Reads a and b; keeps no pointer to
// either.
Cube* combineCubes(std::int32_t n, const Cube* a, const Cube* b);

// True when all wordCount words of a and b are equal.
bool cubesEqual(std::int32_t wordCount, const Cube* a, const Cube* b);

// Returns a new node that the caller owns, with used 0 and next null.
// Takes ownership of cube; releaseTermList frees it with the node.
TermNode* makeTermNode(Cube* cube);

// Frees one node and its cube, cube first. A null node does nothing.
void releaseTermNode(TermNode* node);

// Frees every node of the list and its cube, cube first.
// A null head does nothing.
void releaseTermList(TermNode* head);

// Returns a new description with the initial values (all 0 or null, but
// wordCount 1) that the caller owns; releaseProblemDescription frees it.
ProblemDescription* makeProblemDescription();

// Frees primes, minterms and dontCares, in this order, then the record.
// A null description does nothing.
void releaseProblemDescription(ProblemDescription* description);

// Reads the masks of cube over n variables; a word at a time up to 32.
MaskCube masksFromCube(std::int32_t n, const Cube* cube);

// Overwrites the caller's cube of wordCount words with the term whose
// rightmost min(n, 32) positions the masks give (CODE_ZERO where neither
// has the bit) and whose other positions hold CODE_ZERO. Allocates nothing.
void cubeFromMasks(std::int32_t n, std::int32_t wordCount, MaskCube masks, Cube* cube);
