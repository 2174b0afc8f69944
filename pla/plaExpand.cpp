// Expanding one output of a PLA into a pimgen::Function, and its primes.
//
// A cube is taken as two masks over the low min(n, 32) bits of a minterm
// number, as pimgen::Prime is: bit b stands for input n - 1 - b. Over
// 4 inputs, the cube 01-1 is ones 0b0101 and dashes 0b0010; its points are
// ones plus each submask of dashes, 0b0101 = 5 and 0b0111 = 7, made in
// ascending order.

#include "../primes/maskCube.h"
#include "pla.h"

namespace
{

// What a cube's output character adds to that output's function.
enum class PointRole : std::uint8_t { none, on, dontCare, off };

// A set of points of the input space of a type fr or fdr file, one bit each.
using PointBits = std::vector<std::uint32_t>;

// What an output character means for the type (see PlaType).
PointRole roleOf(PlaType type, char part)
{
    const bool hasDontCares = type == PlaType::fd || type == PlaType::fdr;
    const bool hasOffSet = type == PlaType::fr || type == PlaType::fdr;
    if (part == '1') {
        return PointRole::on;
    }
    if (part == '-' && hasDontCares) {
        return PointRole::dontCare;
    }
    if (part == '0' && hasOffSet) {
        return PointRole::off;
    }
    return PointRole::none;
}

// True for the types whose points outside the ON- and OFF-sets are don't-cares.
bool completesRest(PlaType type)
{
    return type == PlaType::fr || type == PlaType::fdr;
}

// The name of a type that completesRest.
const char* completingTypeName(PlaType type)
{
    return type == PlaType::fr ? "fr" : "fdr";
}

// The inputs left of the PLA_NUMBER_WIDTH rightmost; they have no bit.
std::size_t wideInputs(std::int32_t n)
{
    return n > PLA_NUMBER_WIDTH ? static_cast<std::size_t>(n - PLA_NUMBER_WIDTH) : 0u;
}

// The masks of a cube's inputs; the inputs left of the 32 rightmost have no
// bit (cubeFits has checked that they are 0).
MaskCube masksOf(const std::string& inputs)
{
    MaskCube masks{0u, 0u};
    const std::size_t n = inputs.size();
    for (std::size_t position = wideInputs(static_cast<std::int32_t>(n)); position < n;
         ++position) {
        const std::uint32_t bit = std::uint32_t{1} << static_cast<std::uint32_t>(n - 1u - position);
        masks.ones |= inputs[position] == '1' ? bit : 0u;
        masks.dashes |= inputs[position] == '-' ? bit : 0u;
    }
    return masks;
}

// 2^(number of dashes); a cube has at most 32 of them here.
std::int64_t pointCount(MaskCube masks)
{
    std::int32_t dashes = 0;
    for (std::uint32_t bits = masks.dashes; bits != 0u; bits &= bits - 1u) {
        ++dashes;
    }
    return std::int64_t{1} << dashes;
}

// Calls visit(point) for every point of the cube, ascending: the next
// submask of dashes comes from adding 1 with every bit outside dashes set,
// so the carry runs through the dashes alone.
template <typename Visit> bool forEachPoint(MaskCube masks, Visit visit)
{
    for (std::uint32_t sub = 0u;; sub = ((sub | ~masks.dashes) + 1u) & masks.dashes) {
        if (!visit(masks.ones | sub)) {
            return false;
        }
        if (sub == masks.dashes) {
            return true;
        }
    }
}

// The point as pimgen::Function holds it: its 32 bits read as signed, so a
// point of 2^31 or more wraps to a negative number on purpose.
std::int32_t numberOf(std::uint32_t point)
{
    return static_cast<std::int32_t>(point);
}

// The point over n inputs (at most 32) as 0s and 1s, input 0 first.
std::string pointText(std::int32_t n, std::uint32_t point)
{
    std::string text;
    for (std::int32_t position = 0; position < n; ++position) {
        text += (point >> (n - 1 - position) & 1u) != 0u ? '1' : '0';
    }
    return text;
}

// An error of the line that names the output.
PlaError outputError(const PlaFile& pla, std::int32_t output, std::int32_t line,
                     const std::string& problem)
{
    return PlaError{line, "output " + plaOutputName(pla, output) + ": " + problem};
}

// Checks the cube against the limits of one output; adds its points to total.
bool cubeFits(const PlaFile& pla, std::int32_t output, const PlaCube& cube, PointRole role,
              std::int64_t& total, PlaError& error)
{
    const std::size_t wide = wideInputs(pla.inputCount);
    const std::size_t high = cube.inputs.find_first_not_of('0');
    if (high < wide) {
        error = outputError(pla, output, cube.line,
                            "input " + std::to_string(high) + " is '" + cube.inputs[high] +
                                "': above 32 inputs, all but the 32 rightmost must be 0");
        return false;
    }
    if (role == PointRole::off) {
        return true;
    }
    total += pointCount(masksOf(cube.inputs));
    if (total > PLA_MAX_POINTS) {
        error = outputError(pla, output, cube.line,
                            "more than 2^26 (" + std::to_string(PLA_MAX_POINTS) +
                                ") minterms and don't-cares");
        return false;
    }
    return true;
}

// Checks every limit before anything is expanded.
bool outputFits(const PlaFile& pla, std::int32_t output, PlaError& error)
{
    if (completesRest(pla.type) && pla.inputCount > PLA_MAX_COMPLETED_INPUTS) {
        error = outputError(pla, output, pla.typeLine,
                            std::string("type ") + completingTypeName(pla.type) +
                                " makes the rest of the 2^" + std::to_string(pla.inputCount) +
                                " input points don't-care; the limit is 2^26 points");
        return false;
    }
    std::int64_t total = 0;
    for (const PlaCube& cube : pla.cubes) {
        const PointRole role = roleOf(pla.type, cube.outputs[static_cast<std::size_t>(output)]);
        if (role != PointRole::none && !cubeFits(pla, output, cube, role, total, error)) {
            return false;
        }
    }
    return true;
}

// Types f and fd: every cube's points, in file order.
void listCubes(const PlaFile& pla, std::int32_t output, pimgen::Function& function)
{
    for (const PlaCube& cube : pla.cubes) {
        const PointRole role = roleOf(pla.type, cube.outputs[static_cast<std::size_t>(output)]);
        if (role == PointRole::none) {
            continue;
        }
        std::vector<std::int32_t>& list =
            role == PointRole::on ? function.minterms : function.dontCares;
        forEachPoint(masksOf(cube.inputs), [&](std::uint32_t point) {
            list.push_back(numberOf(point));
            return true;
        });
    }
}

// True when point is in the set.
bool hasPoint(const PointBits& bits, std::uint32_t point)
{
    return (bits[point / 32u] >> (point % 32u) & 1u) != 0u;
}

// Adds point to the set.
void addPoint(PointBits& bits, std::uint32_t point)
{
    bits[point / 32u] |= std::uint32_t{1} << (point % 32u);
}

// The ON-, don't-care and OFF-sets of a type fr or fdr output so far.
struct PointSets {
    PointBits on;       // the points of the ON-set
    PointBits dontCare; // the points of the listed don't-care set
    PointBits off;      // the points of the OFF-set
};

// Marks the cube's points in their set and lists the ON and don't-care
// ones; false at the first point that the OFF-set shares with another set.
bool markCube(const PlaCube& cube, PointRole role, std::int32_t n, PointSets& sets,
              pimgen::Function& function, std::string& problem)
{
    PointBits& own = role == PointRole::on         ? sets.on
                     : role == PointRole::dontCare ? sets.dontCare
                                                   : sets.off;
    return forEachPoint(masksOf(cube.inputs), [&](std::uint32_t point) {
        const bool clash = role == PointRole::off
                               ? hasPoint(sets.on, point) || hasPoint(sets.dontCare, point)
                               : hasPoint(sets.off, point);
        if (clash) {
            const bool onSide = role == PointRole::on || hasPoint(sets.on, point);
            problem = "minterm " + std::to_string(point) + " (" + pointText(n, point) +
                      ") is in both the " + (onSide ? "ON-set" : "don't-care set") +
                      " and the OFF-set";
            return false;
        }
        addPoint(own, point);
        if (role != PointRole::off) {
            (role == PointRole::on ? function.minterms : function.dontCares)
                .push_back(numberOf(point));
        }
        return true;
    });
}

// Types fr and fdr: the cubes' points in file order, then every point of no
// set as a don't-care, ascending.
bool listCompleted(const PlaFile& pla, std::int32_t output, pimgen::Function& function,
                   PlaError& error)
{
    const std::uint32_t size = std::uint32_t{1} << pla.inputCount;
    const std::size_t words = (size + 31u) / 32u;
    PointSets sets{PointBits(words, 0u), PointBits(words, 0u), PointBits(words, 0u)};
    for (const PlaCube& cube : pla.cubes) {
        const PointRole role = roleOf(pla.type, cube.outputs[static_cast<std::size_t>(output)]);
        std::string problem;
        if (role != PointRole::none &&
            !markCube(cube, role, pla.inputCount, sets, function, problem)) {
            error = outputError(pla, output, cube.line, problem);
            return false;
        }
    }
    for (std::uint32_t point = 0; point < size; ++point) {
        if (!hasPoint(sets.on, point) && !hasPoint(sets.dontCare, point) &&
            !hasPoint(sets.off, point)) {
            function.dontCares.push_back(numberOf(point));
        }
    }
    return true;
}

} // namespace

bool functionFromPla(const PlaFile& pla, std::int32_t output, pimgen::Function& function,
                     PlaError& error)
{
    function = pimgen::Function{};
    function.variables = pla.inputCount;
    if (!outputFits(pla, output, error)) {
        return false;
    }
    if (!completesRest(pla.type)) {
        listCubes(pla, output, function);
        return true;
    }
    if (!listCompleted(pla, output, function, error)) {
        function = pimgen::Function{};
        return false;
    }
    return true;
}

bool primesFromPla(const PlaFile& pla, std::int32_t output, std::vector<pimgen::Prime>& primes,
                   PlaError& error)
{
    primes.clear();
    pimgen::Function function;
    if (!functionFromPla(pla, output, function, error)) {
        return false;
    }
    const pimgen::Status status = pimgen::findPrimes(function, pimgen::Options{}, primes);
    if (status != pimgen::Status::ok) {
        error = outputError(pla, output, 0, pimgen::statusText(status));
        return false;
    }
    return true;
}
