/*
 * Serves a block from the free list when it has one, else from the unused end of the newest slab,
 * and starts a new slab when that is full. Links between free blocks and between slabs are kept in
 * their own first bytes, so the pool needs no other bookkeeping memory. The count of live blocks
 * decides when the slabs go, so each block taken must be returned exactly once, to its own pool.
 */
#include "slabPool.h"

#include <cstring>
#include <new>

#ifdef PIMGEN_PLAIN_ALLOCATION

void* takePoolBlock(SlabPool& pool)
{
    ++pool.liveBlocks;
    return ::operator new(pool.blockBytes);
}

void returnPoolBlock(SlabPool& pool, void* block)
{
    --pool.liveBlocks;
    ::operator delete(block);
}

#else

namespace
{

constexpr std::size_t SLAB_BYTES = 65536;

// Blocks start after the slab's link, at the alignment new gives a slab.
constexpr std::size_t FIRST_BLOCK = alignof(std::max_align_t);

unsigned char* linkOf(const unsigned char* storage)
{
    unsigned char* link = nullptr;
    std::memcpy(&link, storage, sizeof link);
    return link;
}

void setLink(unsigned char* storage, unsigned char* link)
{
    std::memcpy(storage, &link, sizeof link);
}

void releaseSlabs(SlabPool& pool)
{
    while (pool.slab != nullptr) {
        unsigned char* const next = linkOf(pool.slab); // taken before the slab is freed
        delete[] pool.slab;
        pool.slab = next;
    }
    pool.freeBlock = nullptr;
    pool.slabUsed = 0;
}

} // namespace

void* takePoolBlock(SlabPool& pool)
{
    ++pool.liveBlocks;
    unsigned char* block = pool.freeBlock;
    if (block != nullptr) {
        pool.freeBlock = linkOf(block);
        return block;
    }
    // A block may end exactly at the slab's end: with FIRST_BLOCK 16 and 48-byte blocks, 1365
    // blocks fill it.
    if (pool.slab == nullptr || pool.slabUsed + pool.blockBytes > SLAB_BYTES) {
        unsigned char* const slab = new unsigned char[SLAB_BYTES];
        setLink(slab, pool.slab);
        pool.slab = slab;
        pool.slabUsed = FIRST_BLOCK;
    }
    block = pool.slab + pool.slabUsed;
    pool.slabUsed += pool.blockBytes;
    return block;
}

void returnPoolBlock(SlabPool& pool, void* block)
{
    unsigned char* const storage = static_cast<unsigned char*>(block);
    // The link overwrites the block's first bytes, so its contents are lost from here on.
    setLink(storage, pool.freeBlock);
    pool.freeBlock = storage;
    if (--pool.liveBlocks == 0) {
        releaseSlabs(pool);
    }
}

#endif
