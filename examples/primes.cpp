// Prints the prime implicants of a description file through the C++ API,
// one text a line in the report's order: the cube lines of the report.
//     c++ -std=c++17 primes.cpp $(pkg-config --cflags --libs pimgen) -o primes

#include <cstdio>
#include <pimgen/pimgen.hpp>

int main(int argumentCount, char* argumentVector[])
{
    if (argumentCount != 2) {
        std::fputs("usage: primes input_file\n", stderr);
        return 2;
    }
    pimgen::Function function;
    pimgen::Status status = pimgen::readDescriptionFile(argumentVector[1], function);
    if (status == pimgen::Status::ok) {
        status = pimgen::forEachPrime(function, pimgen::Options{}, [&](pimgen::Prime prime) {
            std::puts(pimgen::primeText(function.variables, prime).c_str());
        });
    }
    if (status != pimgen::Status::ok) {
        std::fprintf(stderr, "primes: %s: %s\n", argumentVector[1], pimgen::statusText(status));
        return 1;
    }
    return 0;
}
