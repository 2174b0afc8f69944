// The cube engine alone on a PLA file: prints its multi-output primes in
// the canonical form of tests/pla/benchmark/expected, one per line, for
// bench/plaPrimes.py to time and compare. With --max-primes N it stops,
// printing nothing and exiting with status 3, once there are more than N.

#include "../cubes/cubePrimes.h"

#include "../tests/cubes/cubeTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{

// The status when the limit is passed: apart from 1 (a bad file) and 2.
constexpr int LIMIT_STATUS = 3;

} // namespace

int main(int argc, char** argv)
{
    std::int64_t maxPrimes = 0;
    if (argc == 4 && std::strcmp(argv[1], "--max-primes") == 0) {
        maxPrimes = std::strtoll(argv[2], nullptr, 10);
    }
    if ((argc != 2 && argc != 4) || (argc == 4 && maxPrimes <= 0)) {
        std::fputs("usage: pimgen-cube-primes [--max-primes N] FILE.pla\n", stderr);
        return 2;
    }
    const char* path = argv[argc - 1];
    cubes::CubeList cover;
    std::string message;
    if (!loadPlaCover(path, cover, message)) {
        std::fprintf(stderr, "pimgen-cube-primes: %s\n", message.c_str());
        return 1;
    }
    cubes::CubeList primes;
    try {
        WorkMeter meter = quietWorkMeter();
        if (!cubes::findCubePrimes(cover, maxPrimes, meter, primes)) {
            std::fprintf(stderr, "pimgen-cube-primes: more than %lld primes\n",
                         static_cast<long long>(maxPrimes));
            return LIMIT_STATUS;
        }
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
