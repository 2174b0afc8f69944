/*
 * Turns the program's data into forms a test can compare, and judges prime implicants by direct
 * checks of the points they cover. Text goes through a temporary file that is removed once the
 * reader returns. Point lists run from pointsWhere through an engine or bruteForcePrimes into
 * MaskCube lists, which sortCubes puts in one order for comparison. badPrimes judges a list
 * without a second one to compare with, and leans on isImplicantOf, so its points must be in
 * ascending order.
 */
#include "testSupport.h"

#include "testFiles.h"

#include <cstdio>

std::string cubeText(std::int32_t n, const Cube* cube)
{
    // Indexed by the two-bit code of a position. Each element of cube holds 16 codes, position 0
    // in the lowest bits: position 17 is read from bits 2 and 3 of cube[1].
    static const char text[4] = {'?', '1', '0', '-'};
    std::string result;
    for (std::int32_t position = 0; position < n; ++position) {
        const std::uint32_t shift = 2u * static_cast<std::uint32_t>(position % 16);
        result += text[(cube[position / 16] >> shift) & 3u];
    }
    return result;
}

std::vector<std::string> listTexts(std::int32_t n, const TermNode* head)
{
    std::vector<std::string> texts;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        texts.push_back(cubeText(n, node->cube));
    }
    return texts;
}

std::vector<std::int32_t> listValues(std::int32_t n, const TermNode* head)
{
    std::vector<std::int32_t> values;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        values.push_back(cubeValue(n, node->cube));
    }
    return values;
}

namespace
{

// Writes bytes to a file of the running test's own, in binary mode, and
// returns its path.
std::string writtenFile(const std::string& bytes)
{
    const std::string path = testFilePath("pimgen");
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

} // namespace

ReadResult readText(const std::string& bytes)
{
    const std::string path = writtenFile(bytes);
    ReadResult result;
    result.status = pimgen::readDescriptionFile(path.c_str(), result.function);
    std::remove(path.c_str());
    return result;
}

ReadResult readStream(const std::string& bytes)
{
    const std::string path = writtenFile(bytes);
    std::FILE* const stream = std::fopen(path.c_str(), "r");
    ReadResult result;
    result.status = pimgen::readDescriptionStream(stream, result.function);
    // The stream is closed before the file is removed, since Windows does not delete a file that
    // is still open.
    std::fclose(stream);
    std::remove(path.c_str());
    return result;
}

#include <algorithm>
#include <ostream>

std::vector<MaskCube> sortCubes(std::vector<MaskCube> cubes)
{
    // Comparing both masks leaves no ties between different cubes, so equal cubes end up adjacent,
    // as std::unique in badPrimes needs.
    std::sort(cubes.begin(), cubes.end(), [](const MaskCube& a, const MaskCube& b) {
        return a.dashes != b.dashes ? a.dashes < b.dashes : a.ones < b.ones;
    });
    return cubes;
}

bool operator==(const MaskCube& a, const MaskCube& b)
{
    return a.ones == b.ones && a.dashes == b.dashes;
}

std::ostream& operator<<(std::ostream& out, const MaskCube& cube)
{
    return out << "{ones " << cube.ones << ", dashes " << cube.dashes << "}";
}

std::vector<std::uint32_t> pointsWhere(std::int32_t width,
                                       const std::function<bool(std::uint32_t)>& inSet)
{
    std::vector<std::uint32_t> points;
    // The shift needs a width below 32.
    for (std::uint32_t point = 0; point < (std::uint32_t{1} << static_cast<std::uint32_t>(width));
         ++point) {
        if (inSet(point)) {
            points.push_back(point);
        }
    }
    return points;
}

bool isImplicantOf(const std::vector<std::uint32_t>& points, std::uint32_t ones,
                   std::uint32_t dashes)
{
    // Steps down through the submasks of dashes: 5 gives 5, 4, 1, 0. Zero is tested after its
    // point is looked up, because the next step from 0 would wrap round to dashes and never end.
    for (std::uint32_t sub = dashes;; sub = (sub - 1u) & dashes) {
        if (!std::binary_search(points.begin(), points.end(), ones | sub)) {
            return false;
        }
        if (sub == 0u) {
            return true;
        }
    }
}

std::vector<MaskCube> bruteForcePrimes(const std::vector<std::uint32_t>& points, std::int32_t width)
{
    const std::uint32_t size = std::uint32_t{1} << static_cast<std::uint32_t>(width);
    // A table over all points, so the order of points does not matter here, but each must be below
    // size.
    std::vector<bool> inSet(size, false);
    for (const std::uint32_t point : points) {
        inSet[point] = true;
    }
    // A cube (ones, dashes) is an implicant when every point it covers is in
    // the set: ones plus every submask of dashes.
    const auto isImplicant = [&](std::uint32_t ones, std::uint32_t dashes) {
        for (std::uint32_t sub = dashes;; sub = (sub - 1u) & dashes) {
            if (!inSet[ones | sub]) {
                return false;
            }
            if (sub == 0u) {
                return true;
            }
        }
    };
    std::vector<MaskCube> primes;
    for (std::uint32_t dashes = 0; dashes < size; ++dashes) {
        for (std::uint32_t ones = 0; ones < size; ++ones) {
            // A bit in both masks would describe a cube already covered by the pair without it in
            // ones.
            if ((ones & dashes) != 0u || !isImplicant(ones, dashes)) {
                continue;
            }
            bool prime = true;
            for (std::uint32_t bit = 1; prime && bit < size; bit <<= 1u) {
                // Growing by one bit is enough: if a larger implicant contains this cube, so does
                // one with a single further dash.
                if ((dashes & bit) == 0u && isImplicant(ones & ~bit, dashes | bit)) {
                    prime = false;
                }
            }
            if (prime) {
                primes.push_back(MaskCube{ones, dashes});
            }
        }
    }
    return sortCubes(primes);
}

std::vector<MaskCube> denseAlone(const std::vector<std::uint32_t>& points, std::int32_t width)
{
    WorkMeter meter = quietWorkMeter();
    return densePrimes(points, width, meter);
}

std::vector<MaskCube> recursiveAlone(const std::vector<std::uint32_t>& points, std::int32_t width)
{
    WorkMeter meter = quietWorkMeter();
    return recursivePrimes(points, width, nullptr, meter);
}

std::int32_t badPrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                       std::vector<MaskCube> cubes)
{
    cubes = sortCubes(cubes);
    // Counts the repeats that std::unique leaves over: A, A, B gives 1.
    std::int32_t bad =
        static_cast<std::int32_t>(cubes.end() - std::unique(cubes.begin(), cubes.end()));
    const std::uint32_t all =
        width >= 32 ? ~0u : (std::uint32_t{1} << static_cast<std::uint32_t>(width)) - 1u;
    for (const MaskCube& cube : cubes) {
        bool prime = (cube.ones & cube.dashes) == 0u && ((cube.ones | cube.dashes) & ~all) == 0u &&
                     isImplicantOf(points, cube.ones, cube.dashes);
        // At width 32 every bit is within all, so the loop ends when the shift past the top bit
        // gives 0.
        for (std::uint32_t bit = 1; prime && bit != 0u && bit <= all; bit <<= 1u) {
            prime =
                (cube.dashes & bit) != 0u || !isImplicantOf(points, cube.ones ^ bit, cube.dashes);
        }
        bad += prime ? 0 : 1;
    }
    return bad;
}

std::uint32_t adderSum(std::uint32_t point, std::int32_t n)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(n / 2);
    // Serves as both the mask and the width of the carry. For n = 5, point 23 (10111) has carry 1,
    // b = 3 and a = 2, sum 6; for even n it is 0 and no bit is taken.
    const std::uint32_t carryInBits = n % 2 == 1 ? 1u : 0u;
    const std::uint32_t carryIn = point & carryInBits;
    const std::uint32_t b = (point >> carryInBits) & ((std::uint32_t{1} << bits) - 1u);
    const std::uint32_t a = point >> (bits + carryInBits);
    return a + b + carryIn;
}
