// A PLA's sets and multi-output primes point by point (see plaPoints.h).

#include "plaPoints.h"

#include <algorithm>

namespace
{

// Whether the input part text holds point over n inputs.
bool holds(const std::string& inputs, std::int32_t n, std::uint32_t point)
{
    // Input 0 is read from the highest of the n bits: with n = 3, point 6 (binary 110) fits "11-"
    // and "1-0" but not "0--". A character other than '-' and '1' counts as a 0 literal.
    for (std::int32_t input = 0; input < n; ++input) {
        const char c = inputs[static_cast<std::size_t>(input)];
        const bool bit = ((point >> (n - 1 - input)) & 1u) != 0;
        if (c != '-' && (c == '1') != bit) {
            return false;
        }
    }
    return true;
}

// The set of a point from what its cubes list, by type.
PointSet setOfType(pimgen::PlaType type, bool one, bool zero, bool dash)
{
    using pimgen::PlaType;
    // Cubes may overlap, so several flags can be set at once and the order of the tests decides.
    // With one and zero both set, fr and fdr give ON, while r and the default types give OFF. With
    // no flag set, f and fd give OFF, fr and fdr a don't-care, and the rest ON.
    switch (type) {
    case PlaType::f:
        return one ? PointSet::on : PointSet::off;
    case PlaType::fd:
        return one ? PointSet::on : (dash ? PointSet::dontCare : PointSet::off);
    case PlaType::fr:
    case PlaType::fdr:
        return one ? PointSet::on : (zero ? PointSet::off : PointSet::dontCare);
    case PlaType::r:
        return zero ? PointSet::off : PointSet::on;
    default:
        return zero ? PointSet::off : (dash ? PointSet::dontCare : PointSet::on);
    }
}

// The outputs of the input cube inputs: '1' where none of its points is OFF.
std::string outputsOf(const pimgen::Cover& cover, const std::string& inputs)
{
    // Starts from all '1' and lets a single OFF point clear an output, so a don't-care point
    // leaves it standing.
    std::string outputs(static_cast<std::size_t>(cover.outputs), '1');
    for (std::uint32_t point = 0; point < (1u << cover.inputs); ++point) {
        if (!holds(inputs, cover.inputs, point)) {
            continue;
        }
        for (std::int32_t output = 0; output < cover.outputs; ++output) {
            if (pointSetOf(cover, point, output) == PointSet::off) {
                outputs[static_cast<std::size_t>(output)] = '0';
            }
        }
    }
    return outputs;
}

} // namespace

PointSet pointSetOf(const pimgen::Cover& cover, std::uint32_t point, std::int32_t output)
{
    bool one = false;
    bool zero = false;
    bool dash = false;
    for (const pimgen::Cube& cube : cover.cubes) {
        if (holds(cube.inputs, cover.inputs, point)) {
            const char c = cube.outputs[static_cast<std::size_t>(output)];
            one = one || c == '1';
            zero = zero || c == '0';
            dash = dash || c == '-';
        }
    }
    const PointSet set = setOfType(cover.type, one, zero, dash);
    // The phase is applied after the type's rules: under type f with phase '0', a point that no
    // cube lists is first OFF and then becomes ON. Don't-cares are the same in both phases.
    const bool swapped =
        !cover.phase.empty() && cover.phase[static_cast<std::size_t>(output)] == '0';
    if (!swapped || set == PointSet::dontCare) {
        return set;
    }
    return set == PointSet::on ? PointSet::off : PointSet::on;
}

std::vector<std::string> primesByPoints(const pimgen::Cover& cover)
{
    const std::int32_t n = cover.inputs;
    std::int64_t total = 1;
    for (std::int32_t input = 0; input < n; ++input) {
        total *= 3;
    }
    std::vector<std::string> rows;
    for (std::int64_t code = 0; code < total; ++code) {
        // The base-3 digits of code spell the cube, last input first: for n = 3, code 5 gives '-'
        // (5 % 3 = 2), then '1', then '0', so "01-".
        std::string inputs(static_cast<std::size_t>(n), '-');
        std::int64_t rest = code;
        for (std::int32_t input = n - 1; input >= 0; --input) {
            inputs[static_cast<std::size_t>(input)] = "01-"[rest % 3];
            rest /= 3;
        }
        const std::string outputs = outputsOf(cover, inputs);
        if (outputs.find('1') == std::string::npos) {
            continue;
        }
        bool prime = true;
        // Dropping one literal at a time is enough. A wider cube holds more points and can only
        // lose outputs, so if a much wider cube kept them all, each cube in between would too.
        for (std::size_t input = 0; input < inputs.size() && prime; ++input) {
            std::string wider = inputs;
            wider[input] = '-';
            prime = inputs[input] == '-' || outputsOf(cover, wider) != outputs;
        }
        if (prime) {
            rows.push_back(inputs + " " + outputs);
        }
    }
    // The codes run in the order '0', '1', '-', but '-' sorts before the digits as a byte, so the
    // rows need sorting.
    std::sort(rows.begin(), rows.end());
    return rows;
}
