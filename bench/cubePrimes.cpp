// The cube engine alone on a PLA file: prints its multi-output primes in
// the canonical form of tests/pla/benchmark/expected, one per line, for
// bench/plaPrimes.py to time and compare.

#include "../cubes/cubePrimes.h"

#include "../tests/cubes/cubeTestSupport.h"

#include <cstdio>
#include <new>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: pimgen-cube-primes FILE.pla\n", stderr);
        return 2;
    }
    cubes::CubeList cover;
    std::string message;
    if (!loadPlaCover(argv[1], cover, message)) {
        std::fprintf(stderr, "pimgen-cube-primes: %s\n", message.c_str());
        return 1;
    }
    cubes::CubeList primes;
    try {
        WorkMeter meter = quietWorkMeter();
        cubes::findCubePrimes(cover, 0, meter, primes);
    } catch (const std::bad_alloc&) {
        std::fputs("pimgen-cube-primes: out of memory\n", stderr);
        return 1;
    }
    std::string text;
    for (std::size_t index = 0; index < cubes::cubeCount(primes); ++index) {
        text += cubeText(primes.shape, cubes::cubeAt(primes, index));
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
