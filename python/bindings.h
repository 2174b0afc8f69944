// The module's binding files, one line each: the function that adds the
// file's names to the module, in the order they are added. module.cpp reads
// this list twice, to declare the functions and to call them.
//
// PIMGEN_BINDING(addSomething) declares
//     void addSomething(pybind11::module_& module);
// in namespace pimgen::python; the file that defines it is listed in
// python/CMakeLists.txt.
PIMGEN_BINDING(addWorkerCalls)
PIMGEN_BINDING(addReadCalls)
PIMGEN_BINDING(addFunctionClass)
PIMGEN_BINDING(addPrimeCalls)
PIMGEN_BINDING(addPlaCalls)
PIMGEN_BINDING(addCoverCalls)
