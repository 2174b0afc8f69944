#pragma once

// The checks of pimgen-check-primes: whether a list of rows (c, O), input
// cube and output set, is the list of multi-output primes of a PLA's
// function, decided from the function itself and no expected list.
//
//   1. every row is an implicant: c lies inside ON_j u DC_j for each j in O;
//   2. every row is prime: freeing any bound input of c leaves ON u DC for
//      some j in O, and c lies outside ON_j u DC_j for each j not in O;
//   3. no row is twice, and none lies inside another (c in c', O in O');
//   4. for each output j, the rows that list j cover ON_j u DC_j (each of
//      its cubes lies inside the union of those rows' input cubes): every
//      point of ON_j u DC_j lies in a prime of j, and a prime of j is the
//      input cube of a row that lists j;
//   5. every prime of output j alone, found by another route (the library's
//      dense engine from the output's points, up to DENSE_ROUTE_MAX_INPUTS
//      inputs; iterated consensus on the output's cubes above that, within
//      a budget), is the input cube of a row that lists j;
//   6. the rows are closed: for every row (c, O), output k not in O and
//      prime p of k alone (from 5) that meet, (c n p, O u {k}) lies inside
//      a row.
// 1 to 3 say that the rows are primes and distinct; 4 and 5 are necessary
// for the list to hold every prime, and 5 and 6 together are enough:
//   Take a prime (c, O), O = {j1, ..., jm}. For each ji a prime p_i of ji
//   alone contains c, and c = p_1 n ... n p_m (that meet is an implicant
//   of O holding c). Let c_t = p_1 n ... n p_t. (c_1, {j1}) lies inside a
//   row by 5; if (c_t-1, {j1..jt-1}) lies inside a row (r, R), then
//   (c_t, {j1..jt}) lies inside (r, R) when jt is in R, and inside the row
//   that 6 gives for (r n p_t, R u {jt}) when not. So (c, O) lies inside a
//   row, an implicant by 1, which is (c, O) since (c, O) is prime.
// 6 needs every output's primes, so it is not made when 5 skipped one.
// Containment is decided the plain way (bench/plainContainment.h), never by
// the cube engine that made the rows.

#include "../cubes/cube.h"
#include "../pla/pla.h"

#include <cstdint>
#include <string>
#include <vector>

// The function as the checks see it: each output's ON u DC by input cubes.
struct CheckedFunction {
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    std::vector<cubes::CubeList> onAndDontCare; // per output; cubes of shape (inputs, 1)
    std::vector<std::string> outputNames;       // as messages give them
    std::vector<std::string> inputNames;
};

// Fills function from read: ON u DC after the type and the phase, by the
// reference's conversion (oracles::onAndDontCareOf). Returns false with a
// message when a point is both ON and OFF.
bool checkedFunctionFrom(const PlaRead& read, CheckedFunction& function, std::string& message);

// The rows to check, as read from the primes file.
struct PrimeRows {
    cubes::CubeList rows;            // shape (inputs, outputs) of the function
    std::vector<std::int32_t> lines; // each row's line in the file, from 1
};

// The outcome of one check.
struct CheckOutcome {
    bool passed = true;
    std::string counts;    // what was checked, for the check's line
    std::int32_t row = -1; // the row at fault, or -1 when the fault is not one row's
    std::string fault;     // what is wrong, one line; empty when passed
    bool ran = true;       // false for a check that could not be made (passed is then true)
};

// The rows sorted by their input cubes, so that the rows whose inputs
// 0 to i - 1 agree stand together for every i: the index that checks 3
// and 5 search.
struct RowIndex {
    std::vector<std::uint32_t> order; // row indices in key order
    std::vector<std::uint64_t> keys;  // per row (file order), inputWords words
    std::int32_t keyWords = 0;        // words of one key
};

// The index of rows.
RowIndex makeRowIndex(const PrimeRows& rows);

// Above this many inputs the second route to the primes of one output is
// iterated consensus. Up to it the output's points, listed again for each
// cube that holds them, stay a few million: at 20 inputs mark1's cubes of
// 2^19 don't-cares list 10^8 points for each output, a second apiece.
constexpr std::int32_t DENSE_ROUTE_MAX_INPUTS = 16;

// The checks in their order. Each returns the first fault in file order
// (the least row, or output), so that a run names the same fault each time.
CheckOutcome checkImplicants(const CheckedFunction& function, const PrimeRows& rows);
CheckOutcome checkPrime(const CheckedFunction& function, const PrimeRows& rows);
CheckOutcome checkDistinct(const PrimeRows& rows, const RowIndex& index);
CheckOutcome checkCoverage(const CheckedFunction& function, const PrimeRows& rows);

// How the primes of one output were found for checks 5 and 6.
enum class PrimeRoute : std::uint8_t { dense, consensus, skipped };

// Each output's own primes by the second route.
struct OutputPrimes {
    std::vector<cubes::CubeList> primes; // per output, shape (inputs, 1); none when skipped
    std::vector<PrimeRoute> routes;      // per output
};

// The default budget of iterated consensus on one output, in looks of a
// work meter (CHECK_UNITS word operations each): 2^28 word operations,
// about a second. Past it the output is skipped.
constexpr std::int64_t CONSENSUS_BUDGET = std::int64_t{1} << 12;

// Each output's primes: by the dense engine up to DENSE_ROUTE_MAX_INPUTS
// inputs, else by iterated consensus within budget looks.
OutputPrimes outputPrimesOf(const CheckedFunction& function, const PlaRead& read,
                            std::int64_t budget);

CheckOutcome checkPerOutputPrimes(const CheckedFunction& function, const OutputPrimes& own,
                                  const PrimeRows& rows, const RowIndex& index);
CheckOutcome checkClosure(const CheckedFunction& function, const OutputPrimes& own,
                          const PrimeRows& rows, const RowIndex& index);
