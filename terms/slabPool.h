#pragma once

// Blocks of one size handed out of 64 KiB slabs, for the small records that
// a run makes by the million (term nodes and small cubes). A returned block
// is kept on a free list for the next request; once every block of a pool
// has come back, its slabs are freed, so a leak checker that finds a slab at
// exit has found a block that was never returned.

#include <cstddef>
#include <cstdint>

struct SlabPool {
    std::size_t blockBytes;   // size of every block; at least a pointer
    unsigned char* freeBlock; // first free block, linked through its first bytes
    unsigned char* slab;      // owned; newest slab, linked through its first bytes
    std::size_t slabUsed;     // bytes of the newest slab handed out
    std::int64_t liveBlocks;  // blocks handed out and not yet returned
};

// A block of pool.blockBytes bytes, aligned for any record whose size
// divides blockBytes; returnPoolBlock takes it back.
void* takePoolBlock(SlabPool& pool);

void returnPoolBlock(SlabPool& pool, void* block);
