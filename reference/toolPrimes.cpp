// The tool's primes in the term model: the bridge between the numbers that
// the tool works on and the descriptions that the tabular passes take.

#include "tabular.h"
#include "terms.h"

namespace
{

// Builds the list in the order of numbers, duplicates included, by remembering the last node
// instead of walking the list for each append. The list must be empty on entry: the first node
// overwrites head, while count is added to, not reset. Empty numbers leave both untouched.
void appendTerms(std::int32_t n, std::int32_t wordCount, const std::vector<std::int32_t>& numbers,
                 TermNode*& head, std::int32_t& count)
{
    TermNode* tail = nullptr;
    for (const std::int32_t number : numbers) {
        Cube* const cube = makeCube(wordCount);
        cubeFromMinterm(n, wordCount, number, cube);
        TermNode* const node = makeTermNode(cube);
        if (tail == nullptr) {
            head = node;
        } else {
            tail->next = node;
        }
        tail = node;
        ++count;
    }
}

} // namespace

ProblemDescription* makeDescriptionOf(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                      const std::vector<std::int32_t>& dontCares)
{
    ProblemDescription* const description = makeProblemDescription();
    description->inputCount = n;
    // Set before the lists are built, since every cube is sized by it; n = 16 gives 2 words.
    description->wordCount = cubeWordCount(n);
    appendTerms(n, description->wordCount, minterms, description->minterms,
                description->mintermCount);
    appendTerms(n, description->wordCount, dontCares, description->dontCares,
                description->dontCareCount);
    return description;
}

// Reads the ones mask of each cube back as a number, in list order: over 4 variables, 0101 gives
// 5. With bit 31 set the number is negative.
std::vector<std::int32_t> numbersOfList(std::int32_t n, const TermNode* head)
{
    std::vector<std::int32_t> numbers;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        if (node->cube != nullptr) {
            numbers.push_back(bitsAsSigned(masksFromCube(n, node->cube).ones));
        }
    }
    return numbers;
}

void generatePrimesWith(ProblemDescription* description, PrimeEngine engine)
{
    if (description == nullptr) {
        return;
    }
    const std::int32_t n = description->inputCount;
    WorkMeter meter = quietWorkMeter();
    const std::vector<MaskCube> primes =
        primesInReportOrder(n, numbersOfList(n, description->minterms),
                            numbersOfList(n, description->dontCares), engine, meter);
    // Pushed at the head, so the last prime goes first.
    for (std::size_t prime = primes.size(); prime-- > 0;) {
        Cube* const cube = makeCube(description->wordCount);
        // The masks reach the rightmost 32 positions only, so for n = 40 positions 0 to 7 become
        // CODE_ZERO.
        cubeFromMasks(n, description->wordCount, MaskCube{primes[prime].ones, primes[prime].dashes},
                      cube);
        TermNode* const node = makeTermNode(cube);
        // Linked before the head moves, or the primes already listed would be lost.
        node->next = description->primes;
        description->primes = node; // primes owns it now
        ++description->primeCount;
    }
}

// Nodes without a cube are skipped, so an index in the result need not match a node's place in the
// list.
std::vector<MaskCube> masksOfList(std::int32_t n, const TermNode* head)
{
    std::vector<MaskCube> masks;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        if (node->cube != nullptr) {
            masks.push_back(masksFromCube(n, node->cube));
        }
    }
    return masks;
}
