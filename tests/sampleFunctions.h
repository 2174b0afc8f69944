#pragma once

// Functions that the library tests build from a rule or a seeded generator,
// without the term model: the threaded test links the library alone.

#include "../include/pimgen/pimgen.hpp"

#include <cstdint>
#include <random>

// Each of the 2^n points, in ascending order, is a minterm with onPercent
// per cent, else a don't-care with dontCarePercent per cent, drawn from a
// generator seeded with seed.
inline pimgen::Function randomFunction(std::int32_t n, std::uint32_t seed, std::uint32_t onPercent,
                                       std::uint32_t dontCarePercent)
{
    std::mt19937 generator(seed);
    pimgen::Function function;
    function.variables = n;
    const std::uint32_t size = std::uint32_t{1} << static_cast<std::uint32_t>(n);
    for (std::uint32_t point = 0; point < size; ++point) {
        const std::uint32_t draw = static_cast<std::uint32_t>(generator() % 100u);
        if (draw < onPercent) {
            function.minterms.push_back(static_cast<std::int32_t>(point));
        } else if (draw < onPercent + dontCarePercent) {
            function.dontCares.push_back(static_cast<std::int32_t>(point));
        }
    }
    return function;
}

// On where the number of 1 bits is odd: 2^(n - 1) primes, none combines.
inline pimgen::Function parityFunction(std::int32_t n)
{
    pimgen::Function function;
    function.variables = n;
    const std::uint32_t size = std::uint32_t{1} << static_cast<std::uint32_t>(n);
    for (std::uint32_t point = 0; point < size; ++point) {
        std::uint32_t ones = 0;
        for (std::uint32_t rest = point; rest != 0u; rest &= rest - 1u) {
            ++ones;
        }
        if (ones % 2u == 1u) {
            function.minterms.push_back(static_cast<std::int32_t>(point));
        }
    }
    return function;
}

// On where more than half of the n bits are 1: the primes are the cubes of
// (n + 1) / 2 ones and the rest dashes, found through recurring
// sub-functions.
inline pimgen::Function majorityFunction(std::int32_t n)
{
    pimgen::Function function;
    function.variables = n;
    const std::uint32_t size = std::uint32_t{1} << static_cast<std::uint32_t>(n);
    for (std::uint32_t point = 0; point < size; ++point) {
        std::int32_t ones = 0;
        for (std::uint32_t rest = point; rest != 0u; rest &= rest - 1u) {
            ++ones;
        }
        if (2 * ones > n) {
            function.minterms.push_back(static_cast<std::int32_t>(point));
        }
    }
    return function;
}
