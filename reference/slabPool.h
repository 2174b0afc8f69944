#pragma once

// Blocks of one size handed out of 64 KiB slabs, for the small records that
// a run makes by the million (term nodes and small cubes). A returned block
// is kept on a free list for the next request; once every block of a pool
// has come back, its slabs are freed, so a leak checker that finds a slab at
// exit has found a block that was never returned.
//
// This is the one place where a build variant changes how memory is taken:
// sanitizer builds (PIMGEN_PLAIN_ALLOCATION) give every block an allocation
// of its own, so that the address sanitizer watches each one.
//
// The pools of the term model are process-wide: the term model serves the
// reference passes of the tests, the fuzzer and the benchmark, one thread at
// a time, never the library.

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
