// The class Function (see functionClass.h).

#include "functionClass.h"

#include "arguments.h"
#include "docs.h"

#include <cstddef>
#include <string>

namespace pimgen::python
{

namespace
{

// Functions of at most this many numbers show them in their repr.
constexpr std::size_t REPR_MAX_NUMBERS = 16;

// The constructor call for a small function, a summary for a large one.
std::string functionRepr(const pimgen::Function& function)
{
    const std::size_t count = function.minterms.size() + function.dontCares.size();
    if (count > REPR_MAX_NUMBERS) {
        return "<pimgen.Function of " + std::to_string(function.variables) + " variables, " +
               std::to_string(function.minterms.size()) + " minterms, " +
               std::to_string(function.dontCares.size()) + " don't-cares>";
    }
    const std::string minterms = py::repr(numberTuple(function.variables, function.minterms));
    const std::string dontCares = py::repr(numberTuple(function.variables, function.dontCares));
    return "pimgen.Function(" + std::to_string(function.variables) + ", " + minterms + ", " +
           dontCares + ")";
}

// Equal variable counts and the same numbers in the same order.
bool functionsEqual(const pimgen::Function& a, const pimgen::Function& b)
{
    return a.variables == b.variables && a.minterms == b.minterms && a.dontCares == b.dontCares;
}

// What pickle keeps of a Function: the constructor's three arguments.
py::tuple functionState(const pimgen::Function& function)
{
    return py::make_tuple(function.variables, numberTuple(function.variables, function.minterms),
                          numberTuple(function.variables, function.dontCares));
}

// The Function of a pickled state, checked as the constructor checks.
pimgen::Function functionFromState(const py::tuple& state)
{
    if (state.size() != 3) {
        throw py::value_error("a Function's state is (variables, minterms, dontcares)");
    }
    return makeFunction(state[0], state[1], state[2]);
}

// What pickle makes of a Function at every protocol: a call of the class
// with the three arguments. (pybind11's own pickling allocates a bare
// instance, which protocols 0 and 1 cannot.)
py::tuple functionReduce(const py::object& self)
{
    return py::make_tuple(self.attr("__class__"),
                          functionState(self.cast<const pimgen::Function&>()));
}

} // namespace

// The function a call works on: first itself when it is a Function (then
// neither set of numbers may be given), else one made from the arguments.
FunctionPointer callFunction(py::handle first, py::handle minterms, py::handle dontCares)
{
    if (py::isinstance<pimgen::Function>(first)) {
        if (!minterms.is_none() || !dontCares.is_none()) {
            throw py::type_error("a Function carries its own minterms and don't-cares: pass it "
                                 "alone (and the engine by keyword)");
        }
        return first.cast<std::shared_ptr<pimgen::Function>>();
    }
    if (minterms.is_none()) {
        throw py::type_error("the minterms are missing: pass a variable count and the minterms, "
                             "or a Function");
    }
    return std::make_shared<const pimgen::Function>(
        makeFunction(first, minterms, dontCares.is_none() ? py::tuple() : dontCares));
}

// The class Function, held by shared pointer.
void addFunctionClass(py::module_& module)
{
    // Held by shared pointer, so that a worker thread can hold it too.
    py::class_<pimgen::Function, std::shared_ptr<pimgen::Function>> functionClass(
        module, "Function", FUNCTION_DOC);
    // Named as the package shows it, so that pickle finds it there.
    functionClass.attr("__module__") = "pimgen";
    functionClass
        .def(py::init(&makeFunction),
             "__init__(self, variables, minterms=(), dontcares=())\n--\n\nSee Function.",
             py::arg("variables"), py::arg("minterms") = py::tuple(),
             py::arg("dontcares") = py::tuple())
        .def_property_readonly(
            "variables", [](const pimgen::Function& function) { return function.variables; },
            "The variable count.")
        .def_property_readonly(
            "minterms",
            [](const pimgen::Function& function) {
                return numberTuple(function.variables, function.minterms);
            },
            "The ON-set, a tuple of ints in input order.")
        .def_property_readonly(
            "dontcares",
            [](const pimgen::Function& function) {
                return numberTuple(function.variables, function.dontCares);
            },
            "The don't-care set, a tuple of ints in input order.")
        .def("__eq__", &functionsEqual, py::is_operator())
        .def("__repr__", &functionRepr)
        .def("__reduce__", &functionReduce)
        // Still reads what a pickle of version 1.0 holds (a bare instance
        // and its state).
        .def(py::pickle(&functionState, &functionFromState));
}

} // namespace pimgen::python
