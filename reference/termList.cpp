#include "slabPool.h"
#include "terms.h"

#include <new>

namespace
{

// Term nodes come from a slab pool (see slabPool.h).
SlabPool nodePool = {sizeof(TermNode), nullptr, nullptr, 0, 0};

} // namespace

TermNode* makeTermNode(Cube* cube)
{
    return new (takePoolBlock(nodePool)) TermNode{cube, 0u, nullptr};
}

void releaseTermNode(TermNode* node)
{
    if (node == nullptr) {
        return;
    }
    releaseCube(node->cube);
    returnPoolBlock(nodePool, node); // a TermNode needs no destructor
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
