// The recursive engine and the engine choice: to be written.

#include "engines.h"

std::vector<MaskCube> recursivePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      bool denseLeaves)
{
    (void)points;
    (void)width;
    (void)denseLeaves;
    return {};
}

std::vector<MaskCube> findPrimes(const std::vector<std::uint32_t>& points, std::int32_t width)
{
    return recursivePrimes(points, width, true);
}
