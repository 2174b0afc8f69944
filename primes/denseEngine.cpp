// The dense engine: to be written.

#include "engines.h"

std::vector<MaskCube> densePrimes(const std::vector<std::uint32_t>& points, std::int32_t width)
{
    (void)points;
    (void)width;
    return {};
}
