#include "slabPool.h"
#include "terms.h"

#include <new>

namespace
{

#ifndef PIMGEN_PLAIN_ALLOCATION
// Term nodes come from a slab pool (see slabPool.h); sanitizer builds give
// each node an allocation of its own.
SlabPool nodePool = {sizeof(TermNode), nullptr, nullptr, 0, 0};
#endif

} // namespace

TermNode* makeTermNode(Cube* cube)
{
#ifndef PIMGEN_PLAIN_ALLOCATION
    return new (takePoolBlock(nodePool)) TermNode{cube, 0u, nullptr};
#else
    return new TermNode{cube, 0u, nullptr};
#endif
}

void releaseTermNode(TermNode* node)
{
    if (node == nullptr) {
        return;
    }
    releaseCube(node->cube);
#ifndef PIMGEN_PLAIN_ALLOCATION
    returnPoolBlock(nodePool, node); // a TermNode needs no destructor
#else
    delete node;
#endif
}

void releaseTermList(TermNode* head)
{
    TermNode* node = head;
    while (node != nullptr) {
        TermNode* const next = node->next; // taken before the node is freed
        releaseTermNode(node);
        node = next;
    }
}

ProblemDescription* makeProblemDescription()
{
    return new ProblemDescription{0, 1, 0, nullptr, 0, nullptr, 0, nullptr};
}

void releaseProblemDescription(ProblemDescription* description)
{
    if (description == nullptr) {
        return;
    }
    releaseTermList(description->primes);
    releaseTermList(description->minterms);
    releaseTermList(description->dontCares);
    delete description;
}
