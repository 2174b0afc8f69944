// The covering matrix against the rows that points give, the check against
// planted faults, the classes and the minimum against every subset of the
// primes, and the library calls on both kinds of function.

#include "../../cover/coverProblem.h"

#include "../../api/coverFunction.h"
#include "../../include/pimgen/cover.hpp"
#include "../../reference/cubeOracles.h"
#include "../cubes/cubeTestSupport.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace
{

// A small function by points: for every output and point whether it is ON,
// and whether it is ON or DC.
struct PointFunction {
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    std::vector<std::vector<bool>> on;      // [output][point]
    std::vector<std::vector<bool>> allowed; // ON or DC, [output][point]
};

// Point x of cube: input i is bit inputs - 1 - i of x, as in a minterm.
bool cubeHasPoint(const cubes::CubeShape& shape, const std::uint64_t* cube, std::uint32_t point)
{
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        const std::uint32_t bit = (point >> (shape.inputs - 1 - input)) & 1u;
        if ((cubes::inputCode(cube, input) & (bit != 0 ? cubes::CODE_ONE : cubes::CODE_ZERO)) ==
            0) {
            return false;
        }
    }
    return true;
}

bool dontCareAt(const cubes::CubeList& dontCare, std::size_t output, std::uint32_t point)
{
    for (std::size_t index = 0; index < cubes::cubeCount(dontCare); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(dontCare, index);
        if (cubes::hasOutput(dontCare.shape, cube, static_cast<std::int32_t>(output)) &&
            cubeHasPoint(dontCare.shape, cube, point)) {
            return true;
        }
    }
    return false;
}

// The function's points; a pair both ON and DC is DC.
PointFunction pointsOf(const cubes::CubeList& on, const cubes::CubeList& dontCare)
{
    PointFunction function;
    function.inputs = on.shape.inputs;
    function.outputs = on.shape.outputs;
    const std::uint32_t points = std::uint32_t{1} << function.inputs;
    function.on.assign(static_cast<std::size_t>(function.outputs), std::vector<bool>(points));
    function.allowed = function.on;
    for (const cubes::CubeList* list : {&on, &dontCare}) {
        for (std::size_t index = 0; index < cubes::cubeCount(*list); ++index) {
            const std::uint64_t* cube = cubes::cubeAt(*list, index);
            for (std::int32_t output = 0; output < function.outputs; ++output) {
                for (std::uint32_t point = 0; point < points; ++point) {
                    if (cubes::hasOutput(list->shape, cube, output) &&
                        cubeHasPoint(list->shape, cube, point)) {
                        function.allowed[static_cast<std::size_t>(output)][point] = true;
                        if (list == &on) {
                            function.on[static_cast<std::size_t>(output)][point] = true;
                        }
                    }
                }
            }
        }
    }
    for (std::size_t output = 0; output < function.on.size(); ++output) {
        for (std::uint32_t point = 0; point < points; ++point) {
            function.on[output][point] =
                function.on[output][point] && !dontCareAt(dontCare, output, point);
        }
    }
    return function;
}

// For every ON pair outside DC, the primes that cover it (ascending).
std::vector<std::vector<std::int32_t>> rowsByPoints(const PointFunction& function,
                                                    const cubes::CubeList& primes)
{
    std::vector<std::vector<std::int32_t>> rows;
    const std::uint32_t points = std::uint32_t{1} << function.inputs;
    for (std::int32_t output = 0; output < function.outputs; ++output) {
        for (std::uint32_t point = 0; point < points; ++point) {
            if (!function.on[static_cast<std::size_t>(output)][point]) {
                continue;
            }
            rows.emplace_back();
            for (std::size_t index = 0; index < cubes::cubeCount(primes); ++index) {
                const std::uint64_t* prime = cubes::cubeAt(primes, index);
                if (cubes::hasOutput(primes.shape, prime, output) &&
                    cubeHasPoint(primes.shape, prime, point)) {
                    rows.back().push_back(static_cast<std::int32_t>(index));
                }
            }
        }
    }
    return rows;
}

std::set<std::vector<std::int32_t>> rowSet(const CoveringMatrix& matrix)
{
    std::set<std::vector<std::int32_t>> rows;
    for (std::size_t row = 0; row + 1 < matrix.rowStart.size(); ++row) {
        rows.emplace(matrix.rowColumns.begin() + static_cast<std::ptrdiff_t>(matrix.rowStart[row]),
                     matrix.rowColumns.begin() +
                         static_cast<std::ptrdiff_t>(matrix.rowStart[row + 1]));
    }
    return rows;
}

// The rows the matrix keeps of these distinct rows: a row of one column
// makes that column essential, and a longer row that holds an essential
// column says nothing more.
std::set<std::vector<std::int32_t>>
rowsBesideEssentials(const std::vector<std::vector<std::int32_t>>& rows)
{
    std::set<std::int32_t> essential;
    for (const auto& row : rows) {
        if (row.size() == 1) {
            essential.insert(row[0]);
        }
    }
    std::set<std::vector<std::int32_t>> kept;
    for (const auto& row : rows) {
        if (row.size() == 1 || std::none_of(row.begin(), row.end(), [&](std::int32_t column) {
                return essential.count(column) != 0;
            })) {
            kept.insert(row);
        }
    }
    return kept;
}

// The fewest columns whose rows cover every row, trying every subset.
std::int32_t fewestColumns(const std::vector<std::vector<std::int32_t>>& rows, std::int32_t columns)
{
    std::int32_t best = columns + 1;
    for (std::uint32_t subset = 0; subset < (std::uint32_t{1} << columns); ++subset) {
        std::int32_t size = 0;
        for (std::uint32_t bits = subset; bits != 0; bits &= bits - 1) {
            ++size;
        }
        if (size >= best) {
            continue;
        }
        bool covers = true;
        for (const std::vector<std::int32_t>& row : rows) {
            covers = covers && std::any_of(row.begin(), row.end(), [subset](std::int32_t column) {
                         return ((subset >> column) & 1u) != 0;
                     });
        }
        best = covers ? size : best;
    }
    return best;
}

// A random cube text of inputs characters, with about dashShare dashes.
std::string randomInputs(std::mt19937& random, std::int32_t inputs, double dashShare)
{
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::string text;
    for (std::int32_t input = 0; input < inputs; ++input) {
        text += share(random) < dashShare ? '-' : (random() % 2 == 0 ? '0' : '1');
    }
    return text;
}

std::string randomOutputs(std::mt19937& random, std::int32_t outputs)
{
    std::string text(static_cast<std::size_t>(outputs), '0');
    text[random() % static_cast<std::size_t>(outputs)] = '1';
    for (char& mark : text) {
        mark = random() % 3 == 0 ? '1' : mark;
    }
    return text;
}

// A random function of cubes: its ON and DC rows as text.
struct RandomFunction {
    std::vector<std::string> on;
    std::vector<std::string> dontCare;
};

RandomFunction randomFunction(std::mt19937& random, std::int32_t inputs, std::int32_t outputs,
                              std::int32_t onCubes, std::int32_t dontCareCubes)
{
    RandomFunction function;
    for (std::int32_t cube = 0; cube < onCubes + dontCareCubes; ++cube) {
        std::string row = randomInputs(random, inputs, 0.4) + " " + randomOutputs(random, outputs);
        (cube < onCubes ? function.on : function.dontCare).push_back(row);
    }
    return function;
}

cubes::CubeList primesOf(const cubes::CubeList& on, const cubes::CubeList& dontCare)
{
    cubes::CubeList both = on;
    both.words.insert(both.words.end(), dontCare.words.begin(), dontCare.words.end());
    return coverFromRows(on.shape.inputs, on.shape.outputs, oracles::primesByPoints(both));
}

TEST(CoverMatrix, HasTheRowsOfThePointsForRandomCubeFunctions)
{
    // The last trials have many ON cubes, so that many rows holding an
    // essential column come before the row that shows it essential.
    std::mt19937 random(7);
    for (std::int32_t trial = 0; trial < 300; ++trial) {
        const std::int32_t inputs = 1 + trial % 7;
        const std::int32_t outputs = 1 + trial % 3;
        const std::int32_t onCubes = trial < 200 ? 1 + trial % 6 : 6 + trial % 10;
        SCOPED_TRACE(trial);
        const RandomFunction text = randomFunction(random, inputs, outputs, onCubes, trial % 3);
        const cubes::CubeList on = coverFromRows(inputs, outputs, text.on);
        const cubes::CubeList dontCare = coverFromRows(inputs, outputs, text.dontCare);
        const cubes::CubeList primes = primesOf(on, dontCare);
        WorkMeter meter = quietWorkMeter();
        CoveringMatrix matrix;
        ASSERT_EQ(MatrixOutcome::built, coverMatrixFrom(on, dontCare, primes, meter, matrix));
        EXPECT_EQ(rowsBesideEssentials(rowsByPoints(pointsOf(on, dontCare), primes)),
                  rowSet(matrix));
        EXPECT_EQ(rowSet(matrix).size(), matrix.rowStart.size() - 1); // merged
        ASSERT_EQ(static_cast<std::int32_t>(cubes::cubeCount(primes)), matrix.columns);
        for (std::int32_t column = 0; column < matrix.columns; ++column) {
            EXPECT_EQ(inputLiterals(primes.shape,
                                    cubes::cubeAt(primes, static_cast<std::size_t>(column))),
                      matrix.columnCost[static_cast<std::size_t>(column)]);
        }
    }
}

TEST(CoverMatrix, SaysSoWhenThePrimesMissAnOnPair)
{
    const cubes::CubeList on = coverFromRows(3, 1, {"1-- 1"});
    const cubes::CubeList primes = coverFromRows(3, 1, {"11- 1", "1-1 1"}); // misses 100
    WorkMeter meter = quietWorkMeter();
    CoveringMatrix matrix;
    EXPECT_EQ(MatrixOutcome::uncoveredOn,
              coverMatrixFrom(on, coverFromRows(3, 1, {}), primes, meter, matrix));
    // A don't-care there needs no cover.
    EXPECT_EQ(MatrixOutcome::built,
              coverMatrixFrom(on, coverFromRows(3, 1, {"100 1"}), primes, meter, matrix));
}

TEST(CoverMatrix, SplitsCubesOfManyInputsWithoutPoints)
{
    // 70 inputs, so three input words, of which x0, x40 and x69 matter: ON
    // is every point of them but 000 and 111, whose six primes make a cycle
    // (no prime essential, each point in two primes).
    const auto row = [](char x0, char x40, char x69) {
        std::string inputs(70, '-');
        inputs[0] = x0;
        inputs[40] = x40;
        inputs[69] = x69;
        return inputs + " 1";
    };
    const std::vector<std::string> cycle = {row('0', '1', '-'), row('-', '0', '1'),
                                            row('1', '-', '0'), row('1', '0', '-'),
                                            row('-', '1', '0'), row('0', '-', '1')};
    const cubes::CubeList on = coverFromRows(70, 1, cycle);
    const cubes::CubeList primes = coverFromRows(70, 1, cycle);
    WorkMeter meter = quietWorkMeter();
    CoveringMatrix matrix;
    ASSERT_EQ(MatrixOutcome::built,
              coverMatrixFrom(on, coverFromRows(70, 1, {}), primes, meter, matrix));
    // The points 001, 010, 011, 100, 101 and 110 in turn.
    const std::set<std::vector<std::int32_t>> expected = {{1, 5}, {0, 4}, {0, 5},
                                                          {2, 3}, {1, 3}, {2, 4}};
    EXPECT_EQ(expected, rowSet(matrix));
    // With 110 a don't-care, it needs no cover.
    ASSERT_EQ(MatrixOutcome::built, coverMatrixFrom(on, coverFromRows(70, 1, {row('1', '1', '0')}),
                                                    primes, meter, matrix));
    const std::set<std::vector<std::int32_t>> outsideDontCare = {
        {1, 5}, {0, 4}, {0, 5}, {2, 3}, {1, 3}};
    EXPECT_EQ(outsideDontCare, rowSet(matrix));
    // Of x0 x69 + x40 x69 both primes are essential, and their rows alone
    // are left.
    const cubes::CubeList pair = coverFromRows(70, 1, {row('1', '-', '1'), row('-', '1', '1')});
    ASSERT_EQ(MatrixOutcome::built,
              coverMatrixFrom(pair, coverFromRows(70, 1, {}), pair, meter, matrix));
    const std::set<std::vector<std::int32_t>> essentialsAlone = {{0}, {1}};
    EXPECT_EQ(essentialsAlone, rowSet(matrix));
}

TEST(CoverMatrix, FindsAnEssentialPrimeWhoseOwnPointIsHardToReach)
{
    // ON is x0, every point of it a don't-care cube but the last: the only
    // prime x0 is essential by that point, which the search for a point of
    // its own reaches after its 256 pieces (10 inputs) or does not try
    // among more than 1,024 cubes (12 inputs). The rows find it anyway.
    // With the last point a don't-care too, there is no row at all.
    for (const std::int32_t inputs : {10, 12}) {
        for (const bool lastOn : {true, false}) {
            SCOPED_TRACE(inputs);
            SCOPED_TRACE(lastOn);
            const std::uint32_t half = std::uint32_t{1} << (inputs - 1);
            std::vector<std::string> dontCareRows;
            for (std::uint32_t low = 0; low < (lastOn ? half - 1 : half); ++low) {
                std::string row = "1";
                for (std::int32_t bit = inputs - 2; bit >= 0; --bit) {
                    row += ((low >> bit) & 1u) != 0 ? '1' : '0';
                }
                dontCareRows.push_back(row + " 1");
            }
            const std::string x0 = "1" + std::string(static_cast<std::size_t>(inputs - 1), '-');
            const cubes::CubeList on = coverFromRows(inputs, 1, {x0 + " 1"});
            const cubes::CubeList dontCare = coverFromRows(inputs, 1, dontCareRows);
            WorkMeter meter = quietWorkMeter();
            CoveringMatrix matrix;
            ASSERT_EQ(MatrixOutcome::built, coverMatrixFrom(on, dontCare, on, meter, matrix));
            EXPECT_EQ(lastOn ? std::set<std::vector<std::int32_t>>{{0}}
                             : std::set<std::vector<std::int32_t>>{},
                      rowSet(matrix));
        }
    }
}

TEST(CoverCheck, AcceptsACoverAndCatchesPlantedFaults)
{
    // Output 1 is x0 x1 + x1' x2 with DC 011, output 2 is x1' x2 with DC
    // 101.
    const cubes::CubeList on = coverFromRows(3, 2, {"11- 10", "-01 11"});
    const cubes::CubeList dontCare = coverFromRows(3, 2, {"011 10", "101 01"});
    WorkMeter meter = quietWorkMeter();
    struct CheckCase {
        const char* name;
        std::vector<std::string> chosen;
        bool correct;
    };
    const CheckCase cases[] = {
        {"the cover", {"11- 10", "-01 11"}, true},
        {"a don't-care cube too", {"11- 10", "-01 11", "011 10"}, true},
        {"an ON pair that is DC as well left out", {"11- 10", "-01 10", "001 01"}, true},
        {"a cube left out", {"11- 10"}, false},
        {"an output left out", {"11- 10", "-01 10"}, false},
        {"a cube reaching into OFF", {"1-- 10", "-01 11"}, false},
        {"an output reaching into OFF", {"11- 11", "-01 11"}, false},
    };
    for (const CheckCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::string problem;
        EXPECT_EQ(row.correct,
                  coverIsCorrect(on, dontCare, coverFromRows(3, 2, row.chosen), meter, problem));
        EXPECT_EQ(row.correct, problem.empty()) << problem;
    }
}

TEST(PrimeClasses, FollowTheirDefinitionsOnRandomFunctions)
{
    std::mt19937 random(11);
    for (std::int32_t trial = 0; trial < 150; ++trial) {
        const std::int32_t inputs = 2 + trial % 5;
        const std::int32_t outputs = 1 + trial % 2;
        SCOPED_TRACE(trial);
        const RandomFunction text = randomFunction(random, inputs, outputs, 2 + trial % 5, 1);
        const cubes::CubeList on = coverFromRows(inputs, outputs, text.on);
        const cubes::CubeList dontCare = coverFromRows(inputs, outputs, text.dontCare);
        const cubes::CubeList primes = primesOf(on, dontCare);
        WorkMeter meter = quietWorkMeter();
        CoveringMatrix matrix;
        ASSERT_EQ(MatrixOutcome::built, coverMatrixFrom(on, dontCare, primes, meter, matrix));
        const std::vector<PrimeClass> classes = primeClassesOf(matrix);
        const auto rows = rowsByPoints(pointsOf(on, dontCare), primes);
        std::vector<bool> essential(static_cast<std::size_t>(matrix.columns));
        for (const auto& row : rows) {
            if (row.size() == 1) {
                essential[static_cast<std::size_t>(row[0])] = true;
            }
        }
        for (std::int32_t column = 0; column < matrix.columns; ++column) {
            bool onlyByEssentials = true;
            for (const auto& row : rows) {
                const bool has = std::find(row.begin(), row.end(), column) != row.end();
                const bool byEssential = std::any_of(row.begin(), row.end(), [&](std::int32_t c) {
                    return essential[static_cast<std::size_t>(c)];
                });
                onlyByEssentials = onlyByEssentials && (!has || byEssential);
            }
            const PrimeClass expected = essential[static_cast<std::size_t>(column)]
                                            ? PrimeClass::essential
                                            : (onlyByEssentials ? PrimeClass::totallyRedundant
                                                                : PrimeClass::partiallyRedundant);
            EXPECT_EQ(expected, classes[static_cast<std::size_t>(column)]) << column;
        }
    }
}

// The PLA text of a random function, as a pimgen::Cover of type fd.
pimgen::Cover coverOf(const RandomFunction& function, std::int32_t inputs, std::int32_t outputs)
{
    pimgen::Cover cover;
    cover.inputs = inputs;
    cover.outputs = outputs;
    for (const std::string& row : function.on) {
        cover.cubes.push_back({row.substr(0, static_cast<std::size_t>(inputs)),
                               row.substr(static_cast<std::size_t>(inputs) + 1)});
    }
    for (const std::string& row : function.dontCare) {
        std::string marks = row.substr(static_cast<std::size_t>(inputs) + 1);
        std::replace(marks.begin(), marks.end(), '1', '-');
        cover.cubes.push_back({row.substr(0, static_cast<std::size_t>(inputs)), marks});
    }
    return cover;
}

TEST(MinimumCover, HasTheFewestPrimesOfEverySubsetForTinyFunctions)
{
    std::mt19937 random(5);
    std::int32_t compared = 0;
    for (std::int32_t trial = 0; trial < 300; ++trial) {
        const std::int32_t inputs = 2 + trial % 4;
        const std::int32_t outputs = 1 + trial % 3;
        SCOPED_TRACE(trial);
        const RandomFunction text = randomFunction(random, inputs, outputs, 2 + trial % 6, 1);
        const cubes::CubeList on = coverFromRows(inputs, outputs, text.on);
        const cubes::CubeList dontCare = coverFromRows(inputs, outputs, text.dontCare);
        const cubes::CubeList primes = primesOf(on, dontCare);
        const auto count = static_cast<std::int32_t>(cubes::cubeCount(primes));
        if (count > 18) {
            continue;
        }
        ++compared;
        const std::int32_t fewest =
            fewestColumns(rowsByPoints(pointsOf(on, dontCare), primes), count);
        pimgen::MinimumCover cover;
        ASSERT_EQ(pimgen::Status::ok,
                  pimgen::findMinimumCover(coverOf(text, inputs, outputs), {}, cover));
        EXPECT_EQ(pimgen::CoverStatus::optimal, cover.status);
        EXPECT_EQ(fewest, cover.cost.cubes);
        EXPECT_EQ(fewest, cover.lowerBound);
        EXPECT_EQ(count, cover.primes);
        std::vector<std::string> rows;
        for (const pimgen::Cube& cube : cover.cubes) {
            rows.push_back(cube.inputs + " " + cube.outputs);
        }
        std::string problem;
        WorkMeter meter = quietWorkMeter();
        EXPECT_TRUE(
            coverIsCorrect(on, dontCare, coverFromRows(inputs, outputs, rows), meter, problem));
    }
    EXPECT_GT(compared, 200);
}

} // namespace

namespace
{

// Whether cube (text) holds the point over n inputs.
bool textHasPoint(const std::string& inputs, std::uint32_t point)
{
    const auto n = static_cast<std::int32_t>(inputs.size());
    for (std::int32_t input = 0; input < n; ++input) {
        const char bit = ((point >> (n - 1 - input)) & 1u) != 0 ? '1' : '0';
        if (inputs[static_cast<std::size_t>(input)] != '-' &&
            inputs[static_cast<std::size_t>(input)] != bit) {
            return false;
        }
    }
    return true;
}

// A random function of n inputs, half its points ON and a tenth don't-care,
// as a description and as a PLA of one minterm a line.
struct RandomPoints {
    std::vector<char> kind; // '1', '-' or '0' for every point
    pimgen::Function function;
    pimgen::Cover cover;
};

RandomPoints randomPoints(std::mt19937& random, std::int32_t n)
{
    RandomPoints made;
    made.function.variables = n;
    made.cover.inputs = n;
    made.cover.outputs = 1;
    made.kind.assign(std::size_t{1} << n, '0');
    for (std::uint32_t point = 0; point < (std::uint32_t{1} << n); ++point) {
        const auto draw = static_cast<std::uint32_t>(random() % 10);
        const char kind = draw < 5 ? '1' : (draw == 5 ? '-' : '0');
        made.kind[point] = kind;
        if (kind == '0') {
            continue;
        }
        (kind == '1' ? made.function.minterms : made.function.dontCares)
            .push_back(static_cast<std::int32_t>(point));
        std::string inputs;
        for (std::int32_t input = 0; input < n; ++input) {
            inputs += ((point >> (n - 1 - input)) & 1u) != 0 ? '1' : '0';
        }
        made.cover.cubes.push_back({inputs, std::string(1, kind)});
    }
    return made;
}

// Whether cover holds every ON point and no OFF point of made.
bool coversExactly(const pimgen::MinimumCover& cover, const RandomPoints& made)
{
    for (std::uint32_t point = 0; point < made.kind.size(); ++point) {
        const bool covered =
            std::any_of(cover.cubes.begin(), cover.cubes.end(), [point](const pimgen::Cube& cube) {
                return textHasPoint(cube.inputs, point);
            });
        if (made.kind[point] != '-' && covered != (made.kind[point] == '1')) {
            return false;
        }
    }
    return true;
}

TEST(MinimumCover, OfRandomFunctionsIsTheSameByMintermsAndByCubes)
{
    // The description's primes and the cube engine's give covers of one
    // size, each exactly the function. Twelve inputs take the solver longer
    // than a test may: there both bounds hold the other's size.
    std::mt19937 random(12);
    for (const std::int32_t n : {6, 8, 9, 10, 12}) {
        SCOPED_TRACE(n);
        const RandomPoints made = randomPoints(random, n);
        pimgen::CoverOptions options;
        options.budgetSeconds = n == 12 ? 0.3 : 0.0;
        pimgen::MinimumCover byMinterms;
        pimgen::MinimumCover byCubes;
        ASSERT_EQ(pimgen::Status::ok, pimgen::findMinimumCover(made.function, options, byMinterms));
        ASSERT_EQ(pimgen::Status::ok, pimgen::findMinimumCover(made.cover, options, byCubes));
        EXPECT_EQ(byMinterms.primes, byCubes.primes);
        EXPECT_TRUE(coversExactly(byMinterms, made));
        EXPECT_TRUE(coversExactly(byCubes, made));
        EXPECT_LE(byMinterms.lowerBound, byCubes.cost.cubes);
        EXPECT_LE(byCubes.lowerBound, byMinterms.cost.cubes);
        if (n < 12) {
            EXPECT_EQ(pimgen::CoverStatus::optimal, byMinterms.status);
            EXPECT_EQ(pimgen::CoverStatus::optimal, byCubes.status);
            EXPECT_EQ(byMinterms.cost.cubes, byCubes.cost.cubes);
        }
    }
}

TEST(MinimumCover, GivesTheBestFoundWithItsBoundOnceTheBudgetIsSpent)
{
    // max1024's minimum takes the solver far longer than this budget.
    pimgen::Cover cover;
    pimgen::PlaDiagnostics diagnostics;
    ASSERT_EQ(pimgen::Status::ok,
              pimgen::readPlaFile(PIMGEN_BENCHMARK_FOLDER "/max1024.pla", cover, diagnostics));
    pimgen::CoverOptions options;
    options.budgetSeconds = 0.2;
    pimgen::MinimumCover result;
    ASSERT_EQ(pimgen::Status::ok, pimgen::findMinimumCover(cover, options, result));
    EXPECT_EQ(pimgen::CoverStatus::bounded, result.status);
    EXPECT_LE(result.lowerBound, 259);
    EXPECT_GE(result.cost.cubes, 259);
    EXPECT_EQ(result.cost.cubes, static_cast<std::int64_t>(result.cubes.size()));
}

// The fractions a call handed its progress callback.
struct Fractions {
    std::vector<double> seen;
    std::function<void(double)> callback()
    {
        return [this](double fraction) { seen.push_back(fraction); };
    }
};

// Never back, each in [0, 1], 1 once and last.
void expectWholeProgress(const std::vector<double>& seen)
{
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.front(), 0.0);
    EXPECT_EQ(1.0, seen.back());
    EXPECT_EQ(1, std::count(seen.begin(), seen.end(), 1.0));
}

TEST(MinimumCover, ReportsProgressThroughTheWholeCall)
{
    // A budget far above the meter's interval that twelve random inputs use
    // up: the search runs for all of it and reports as it goes, and 1 comes
    // once, after the check.
    std::mt19937 random(5);
    const RandomPoints made = randomPoints(random, 12);
    for (const bool byCubes : {false, true}) {
        SCOPED_TRACE(byCubes);
        Fractions fractions;
        pimgen::CoverOptions options;
        options.budgetSeconds = 1.0;
        options.progress = fractions.callback();
        pimgen::MinimumCover cover;
        ASSERT_EQ(pimgen::Status::ok,
                  byCubes ? pimgen::findMinimumCover(made.cover, options, cover)
                          : pimgen::findMinimumCover(made.function, options, cover));
        ASSERT_EQ(pimgen::CoverStatus::bounded, cover.status);
        expectWholeProgress(fractions.seen);
        // The search's reports move on with the budget.
        ASSERT_GE(fractions.seen.size(), 3u);
        EXPECT_LT(fractions.seen.front(), fractions.seen[fractions.seen.size() - 2]);
    }
}

TEST(MinimumCover, AProgressCallbackThatThrowsReachesTheCallerFromTheSearch)
{
    // The second report comes while the search runs (inside the integer
    // search where it is built in); what it throws reaches the caller, and
    // the next search runs as before.
    std::mt19937 random(5);
    const RandomPoints made = randomPoints(random, 12);
    struct Thrown {
    };
    std::int32_t reports = 0;
    pimgen::CoverOptions options;
    options.budgetSeconds = 1.0;
    options.progress = [&reports](double) {
        if (++reports == 2) {
            throw Thrown{};
        }
    };
    pimgen::MinimumCover cover;
    EXPECT_THROW(pimgen::findMinimumCover(made.cover, options, cover), Thrown);
    EXPECT_EQ(2, reports);
    options.progress = nullptr;
    options.budgetSeconds = 0.2;
    ASSERT_EQ(pimgen::Status::ok, pimgen::findMinimumCover(made.cover, options, cover));
    EXPECT_EQ(pimgen::CoverStatus::bounded, cover.status);
}

TEST(MinimumCover, ReportsNothingForAShortCall)
{
    pimgen::Function function;
    function.variables = 4;
    function.minterms = {0, 3, 5, 6, 9, 10, 12, 15};
    Fractions fractions;
    pimgen::CoverOptions options;
    options.progress = fractions.callback();
    pimgen::MinimumCover cover;
    ASSERT_EQ(pimgen::Status::ok, pimgen::findMinimumCover(function, options, cover));
    std::vector<pimgen::ClassifiedPrime> primes;
    ASSERT_EQ(pimgen::Status::ok, pimgen::classifyPrimes(function, options, primes));
    EXPECT_TRUE(fractions.seen.empty());
}

TEST(MinimumCover, StopsWhenCancelledAndLeavesTheCoverEmpty)
{
    pimgen::Function function;
    function.variables = 3;
    function.minterms = {0, 1, 2};
    const std::atomic<bool> cancel{true};
    pimgen::CoverOptions options;
    options.cancel = &cancel;
    pimgen::MinimumCover cover;
    EXPECT_EQ(pimgen::Status::cancelled, pimgen::findMinimumCover(function, options, cover));
    EXPECT_EQ(pimgen::CoverStatus::cancelled, cover.status);
    EXPECT_TRUE(cover.cubes.empty());
    std::vector<pimgen::ClassifiedPrime> primes;
    EXPECT_EQ(pimgen::Status::cancelled, pimgen::classifyPrimes(function, options, primes));
    EXPECT_TRUE(primes.empty());
}

TEST(MinimumCover, RefusesTooManyInputsAndTooManyPrimes)
{
    pimgen::Function wide;
    wide.variables = COVER_MAX_INPUTS + 1;
    pimgen::MinimumCover cover;
    EXPECT_EQ(pimgen::Status::variableCountOutOfRange, pimgen::findMinimumCover(wide, {}, cover));
    pimgen::Function function;
    function.variables = 4;
    function.minterms = {0, 3, 5, 6, 9, 10, 12, 15}; // parity: 8 primes
    pimgen::CoverOptions options;
    options.maxPrimes = 7;
    EXPECT_EQ(pimgen::Status::limitReached, pimgen::findMinimumCover(function, options, cover));
    options.maxPrimes = 8;
    EXPECT_EQ(pimgen::Status::ok, pimgen::findMinimumCover(function, options, cover));
    EXPECT_EQ(8, cover.cost.cubes);
}

} // namespace
