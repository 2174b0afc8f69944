#include "consensus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cubes
{
namespace
{

// The list being closed under consensus: cubes and whether each still
// stands (a cube inside a later one is dropped, not erased, so that indices
// stay put).
struct Closure {
    CubeList cubes;
    std::vector<std::uint8_t> alive;
    std::vector<std::uint64_t> meet; // scratch of one cube
};

// The consensus of a and b into meet; false when there is none.
bool consensusOf(const CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b,
                 std::vector<std::uint64_t>& meet)
{
    std::int32_t emptyWord = -1;
    std::uint64_t emptyInputs = 0;
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        const std::uint64_t w = a[word] & b[word];
        meet[static_cast<std::size_t>(word)] = w;
        // The low bit of each input that has no point left.
        const std::uint64_t empty = ~(w | w >> 1) & LOW_BITS;
        if (empty == 0) {
            continue;
        }
        if (emptyWord >= 0 || (empty & (empty - 1)) != 0) {
            return false; // two or more such inputs
        }
        emptyWord = word;
        emptyInputs = empty;
    }
    bool outputs = false;
    for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
        const std::uint64_t set = emptyWord < 0 ? a[word] | b[word] : a[word] & b[word];
        meet[static_cast<std::size_t>(word)] = set;
        outputs = outputs || set != 0;
    }
    if (emptyWord >= 0) {
        // That input becomes free: both bits of its pair.
        meet[static_cast<std::size_t>(emptyWord)] |= emptyInputs | emptyInputs << 1;
    }
    return outputs;
}

// Adds cube unless a standing cube contains it; drops the standing cubes
// it contains.
void addUnlessContained(Closure& closure, const std::uint64_t* cube, WorkMeter& meter)
{
    const CubeShape& shape = closure.cubes.shape;
    const std::size_t count = cubeCount(closure.cubes);
    for (std::size_t index = 0; index < count; ++index) {
        if (closure.alive[index] != 0 && cubeContains(shape, cubeAt(closure.cubes, index), cube)) {
            return;
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        if (closure.alive[index] != 0 && cubeContains(shape, cube, cubeAt(closure.cubes, index))) {
            closure.alive[index] = 0;
        }
    }
    tickMeter(meter, static_cast<std::int64_t>(count) * shape.words);
    closure.cubes.words.insert(closure.cubes.words.end(), cube, cube + shape.words);
    closure.alive.push_back(1);
}

} // namespace

CubeList primesByConsensus(const CubeList& cover, WorkMeter& meter)
{
    const CubeShape& shape = cover.shape;
    Closure closure;
    closure.cubes.shape = shape;
    closure.meet.assign(static_cast<std::size_t>(shape.words), 0);
    for (std::size_t index = 0; index < cubeCount(cover); ++index) {
        addUnlessContained(closure, cubeAt(cover, index), meter);
    }
    // Each cube meets every standing cube before it once; cubes added meanwhile
    // come later and meet it in their turn.
    for (std::size_t next = 1; next < cubeCount(closure.cubes); ++next) {
        for (std::size_t other = 0; other < next && closure.alive[next] != 0; ++other) {
            if (closure.alive[other] == 0) {
                continue;
            }
            // The consensus goes to a scratch cube of its own, as adding it
            // may move the list.
            if (consensusOf(shape, cubeAt(closure.cubes, next), cubeAt(closure.cubes, other),
                            closure.meet)) {
                addUnlessContained(closure, closure.meet.data(), meter);
            }
        }
    }
    CubeList primes;
    primes.shape = shape;
    for (std::size_t index = 0; index < cubeCount(closure.cubes); ++index) {
        if (closure.alive[index] != 0) {
            const std::uint64_t* cube = cubeAt(closure.cubes, index);
            primes.words.insert(primes.words.end(), cube, cube + shape.words);
        }
    }
    return primes;
}

} // namespace cubes
