// The complement by cubes on PLA files: for each file, the OFF-set of its
// ON- and don't-care cubes (cubes::complementCover), and that complement's
// complement, with the best time of a few rounds and a check by
// containment that the second is the first cover again. Prints one row per
// file; speed is shown here, never in a test.

#include "../cubes/complement.h"

#include "../tests/cubes/cubeTestSupport.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <string>

namespace
{

// Rounds per timing; the best one is printed (the machine is shared).
constexpr int ROUNDS = 3;

// The best time of ROUNDS complements of cover, in milliseconds, and the
// complement.
double timedComplement(const cubes::CubeList& cover, cubes::CubeList& complement)
{
    double best = 0.0;
    for (int round = 0; round < ROUNDS; ++round) {
        WorkMeter meter = quietWorkMeter();
        const auto start = std::chrono::steady_clock::now();
        complement = cubes::complementCover(cover, meter);
        const std::chrono::duration<double, std::milli> taken =
            std::chrono::steady_clock::now() - start;
        best = round == 0 || taken.count() < best ? taken.count() : best;
    }
    return best;
}

bool sameFunction(const cubes::CubeList& a, const cubes::CubeList& b)
{
    WorkMeter meter = quietWorkMeter();
    return cubes::coverContainsCover(a, b, meter) && cubes::coverContainsCover(b, a, meter);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: pimgen-complement-bench FILE.pla...\n", stderr);
        return 2;
    }
    std::printf("%-16s %6s %6s %7s %11s %9s %9s %9s %s\n", "file", "inputs", "outputs", "cubes",
                "complement", "ms", "again", "again ms", "check");
    int status = 0;
    for (int argument = 1; argument < argc; ++argument) {
        cubes::CubeList cover;
        std::string message;
        if (!loadPlaCover(argv[argument], cover, message)) {
            std::fprintf(stderr, "pimgen-complement-bench: %s\n", message.c_str());
            status = 1;
            continue;
        }
        try {
            cubes::CubeList complement;
            cubes::CubeList again;
            const double first = timedComplement(cover, complement);
            const double second = timedComplement(complement, again);
            const bool same = sameFunction(cover, again);
            status = same ? status : 1;
            std::string name = argv[argument];
            name = name.substr(name.find_last_of('/') + 1);
            std::printf(
                "%-16s %6d %6d %7s %11s %9.2f %9s %9.2f %s\n", name.c_str(), cover.shape.inputs,
                cover.shape.outputs, std::to_string(cubes::cubeCount(cover)).c_str(),
                std::to_string(cubes::cubeCount(complement)).c_str(), first,
                std::to_string(cubes::cubeCount(again)).c_str(), second, same ? "ok" : "DIFFERS");
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "pimgen-complement-bench: %s: out of memory\n", argv[argument]);
            status = 1;
        }
    }
    return status;
}
