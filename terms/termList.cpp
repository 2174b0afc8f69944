#include "terms.h"

TermNode* makeTermNode(Cube* cube)
{
    return new TermNode{cube, 0u, nullptr};
}

void releaseTermList(TermNode* head)
{
    TermNode* node = head;
    while (node != nullptr) {
        TermNode* const next = node->next; // taken before the node is freed
        releaseCube(node->cube);
        delete node;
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
