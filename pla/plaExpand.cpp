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

// A set of points of the input space, one bit each.
using PointBits = std::vector<std::uint32_t>;

// ON and OFF change places for an output whose phase is 0.
PointRole phased(PointRole role, bool swapped)
{
    if (swapped && role == PointRole::on) {
        return PointRole::off;
    }
    if (swapped && role == PointRole::off) {
        return PointRole::on;
    }
    return role;
}

// Whether output number output of read has its ON- and OFF-sets swapped.
bool swappedOutput(const PlaRead& read, std::int32_t output)
{
    return !read.cover.phase.empty() && read.cover.phase[static_cast<std::size_t>(output)] == '0';
}

// What an output character means for the type (see pla/cubeFunction.h).
PointRole roleOf(pimgen::PlaType type, char part)
{
    using pimgen::PlaType;
    const bool givesOn =
        type == PlaType::f || type == PlaType::fd || type == PlaType::fr || type == PlaType::fdr;
    const bool givesDontCare = type == PlaType::fd || type == PlaType::fdr || type == PlaType::dr;
    if (part == '1' && givesOn) {
        return PointRole::on;
    }
    if (part == '-' && givesDontCare) {
        return PointRole::dontCare;
    }
    if (part == '0' && type != PlaType::f && type != PlaType::fd) {
        return PointRole::off;
    }
    return PointRole::none;
}

// The set that the points no cube lists belong to.
PointRole restRole(pimgen::PlaType type)
{
    using pimgen::PlaType;
    if (type == PlaType::f || type == PlaType::fd) {
        return PointRole::off;
    }
    return type == PlaType::fr || type == PlaType::fdr ? PointRole::dontCare : PointRole::on;
}

// The role of output's character in cube for read's type and phase.
PointRole cubeRole(const PlaRead& read, std::int32_t output, const pimgen::Cube& cube)
{
    return phased(roleOf(read.cover.type, cube.outputs[static_cast<std::size_t>(output)]),
                  swappedOutput(read, output));
}

// The set of the rest for output, after its phase.
PointRole outputRestRole(const PlaRead& read, std::int32_t output)
{
    return phased(restRole(read.cover.type), swappedOutput(read, output));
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

// An error of the line that names the output.
PlaError outputError(const PlaRead& read, std::int32_t output, std::int32_t line,
                     const std::string& problem)
{
    return PlaError{line, "output " + plaOutputName(read.cover, output) + ": " + problem};
}

// Checks the cube against the limits of one output; adds its points to total.
bool cubeFits(const PlaRead& read, std::int32_t output, std::size_t index, PointRole role,
              std::int64_t& total, PlaError& error)
{
    const pimgen::Cube& cube = read.cover.cubes[index];
    const std::int32_t line = read.cubeLines[index];
    const std::size_t wide = wideInputs(read.cover.inputs);
    const std::size_t high = cube.inputs.find_first_not_of('0');
    if (high < wide) {
        error = outputError(read, output, line,
                            "input " + std::to_string(high) + " is '" + cube.inputs[high] +
                                "': above 32 inputs, all but the 32 rightmost must be 0");
        return false;
    }
    if (role == PointRole::off) {
        return true;
    }
    total += pointCount(masksOf(cube.inputs));
    if (total > PLA_MAX_POINTS) {
        error = outputError(read, output, line,
                            "more than 2^26 (" + std::to_string(PLA_MAX_POINTS) +
                                ") minterms and don't-cares");
        return false;
    }
    return true;
}

// The name of a set, as messages give it.
const char* roleName(PointRole role)
{
    return role == PointRole::on ? "ON" : "don't-care";
}

// Checks every limit before anything is expanded.
bool outputFits(const PlaRead& read, std::int32_t output, PlaError& error)
{
    const PointRole rest = outputRestRole(read, output);
    if (rest != PointRole::off && read.cover.inputs > PLA_MAX_COMPLETED_INPUTS) {
        const bool swapped = swappedOutput(read, output);
        const std::string cause =
            std::string("type ") + plaTypeName(read.cover.type) + (swapped ? " with phase 0" : "");
        error =
            outputError(read, output, swapped ? read.phaseLine : read.typeLine,
                        cause + " makes the rest of the 2^" + std::to_string(read.cover.inputs) +
                            " input points " + roleName(rest) + "; the limit is 2^26 points");
        return false;
    }
    std::int64_t total = 0;
    for (std::size_t index = 0; index < read.cover.cubes.size(); ++index) {
        const PointRole role = cubeRole(read, output, read.cover.cubes[index]);
        if (role != PointRole::none && !cubeFits(read, output, index, role, total, error)) {
            return false;
        }
    }
    return true;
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

// Lists the ON and don't-care points of every cube, in file order, but for
// the don't-cares in off (when given).
void listCubes(const PlaRead& read, std::int32_t output, const PointBits* off,
               pimgen::Function& function)
{
    for (const pimgen::Cube& cube : read.cover.cubes) {
        const PointRole role = cubeRole(read, output, cube);
        if (role != PointRole::on && role != PointRole::dontCare) {
            continue;
        }
        std::vector<std::int32_t>& list =
            role == PointRole::on ? function.minterms : function.dontCares;
        forEachPoint(masksOf(cube.inputs), [&](std::uint32_t point) {
            if (off == nullptr || role == PointRole::on || !hasPoint(*off, point)) {
                list.push_back(numberOf(point));
            }
            return true;
        });
    }
}

// Marks the points of the cubes with role in bits.
void markCubes(const PlaRead& read, std::int32_t output, PointRole role, PointBits& bits)
{
    for (const pimgen::Cube& cube : read.cover.cubes) {
        if (cubeRole(read, output, cube) == role) {
            forEachPoint(masksOf(cube.inputs), [&](std::uint32_t point) {
                addPoint(bits, point);
                return true;
            });
        }
    }
}

// An output whose rest is ON or don't-care: the cubes' points in file order
// (a don't-care that is OFF left out), then every point of no set, ascending,
// in the rest's list.
void listCompleted(const PlaRead& read, std::int32_t output, pimgen::Function& function)
{
    const std::uint32_t size = std::uint32_t{1} << read.cover.inputs;
    const std::size_t words = (size + 31u) / 32u;
    PointBits listed(words, 0u);
    PointBits off(words, 0u);
    markCubes(read, output, PointRole::off, off);
    listCubes(read, output, &off, function);
    markCubes(read, output, PointRole::on, listed);
    markCubes(read, output, PointRole::dontCare, listed);
    std::vector<std::int32_t>& rest =
        outputRestRole(read, output) == PointRole::on ? function.minterms : function.dontCares;
    for (std::uint32_t point = 0; point < size; ++point) {
        if (!hasPoint(listed, point) && !hasPoint(off, point)) {
            rest.push_back(numberOf(point));
        }
    }
}

} // namespace

bool functionFromPla(const PlaRead& read, std::int32_t output, pimgen::Function& function,
                     PlaError& error)
{
    function = pimgen::Function{};
    function.variables = read.cover.inputs;
    if (!outputFits(read, output, error)) {
        return false;
    }
    if (outputRestRole(read, output) == PointRole::off) {
        listCubes(read, output, nullptr, function);
    } else {
        listCompleted(read, output, function);
    }
    return true;
}
