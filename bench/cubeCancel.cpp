// pimgen-cube-cancel: how long the cube engine takes to return once its
// cancel flag is set, on a PLA file, for the benchmark (it reads clocks).
//
//   pimgen-cube-cancel FILE.pla [DELAY_MS ...]
//
// For each delay the flag is set that long after the call starts, from a
// second thread; one line per delay: the time from the store to the return.

#include "../cubes/cubePrimes.h"
#include "../tests/cubes/cubeTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: pimgen-cube-cancel FILE.pla DELAY_MS...\n", stderr);
        return 2;
    }
    cubes::CubeList cover;
    std::string message;
    if (!loadPlaCover(argv[1], cover, message)) {
        std::fprintf(stderr, "pimgen-cube-cancel: %s\n", message.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    for (int argument = 2; argument < argc; ++argument) {
        const long delay = std::atol(argv[argument]);
        std::atomic<bool> cancel{false};
        std::atomic<long long> storedAt{0};
        std::thread setter([&cancel, &storedAt, delay] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            storedAt = Clock::now().time_since_epoch().count();
            cancel = true;
        });
        WorkMeter meter = makeWorkMeter(&cancel, nullptr);
        cubes::CubeList primes;
        bool cancelled = false;
        try {
            cubes::findCubePrimes(cover, 0, meter, primes);
        } catch (const GenerationCancelled&) {
            cancelled = true;
        }
        const long long returnedAt = Clock::now().time_since_epoch().count();
        setter.join();
        const double latency =
            std::chrono::duration<double, std::milli>(Clock::duration(returnedAt - storedAt))
                .count();
        if (cancelled) {
            std::printf("flag after %ld ms: returned %.2f ms after the store\n", delay, latency);
        } else {
            std::printf("flag after %ld ms: the call had ended\n", delay);
        }
    }
    return 0;
}
