// The integer-programming search in builds without CBC: never there, so the
// solver's own search does all the work.

#include "cbcSearch.h"

bool integerSearchAvailable()
{
    return false;
}

IntegerSearchAnswer integerSearch(const CoverCore&, const std::vector<std::int32_t>&,
                                  const CoveringLimits&, WorkMeter&)
{
    return {};
}
