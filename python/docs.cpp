// The module's docstrings (see docs.h).

#include "docs.h"

namespace pimgen::python
{

// Holds the help texts that Python shows for the module, its classes, calls and exceptions, as
// constants that the binding code passes on when it registers a name, as addCoverCalls() does. The
// texts for classes and calls open with a signature line, then "--" and a blank line, the form
// CPython recognises as a text signature. That first line has to agree with the py::arg names and
// defaults of the binding, since nothing here checks it. Where a call has several forms, or a
// return type to show, they are spelled out again below the signature.
const char* const MODULE_DOC = R"(Every prime implicant of a single-output Boolean function.

The primes are those that the tabular (Quine-McCluskey) method finds, in the
order it leaves them, which is also the order of the pimgen command's report.
Import it as pimgen; this extension module is its implementation.)";

// With 2 variables the numbers run from 0 to 3, and with 0 variables only 0 is allowed. As copies
// are kept, Function(1, (1, 1)) and Function(1, (1,)) have the same primes but compare unequal.
const char* const FUNCTION_DOC =
    R"(Function(variables, minterms=(), dontcares=())
--

A Boolean function of `variables` inputs: its ON-set `minterms` and its
don't-care set `dontcares`, each a tuple of ints in the order given.

Numbers run from 0 to 2**variables - 1 (from 32 variables on, to 2**32 - 1:
only the low 32 bits of a number exist). Copies are kept: like the order,
they change the report but not the set of primes. Every call that takes a
variable count and numbers also takes a Function in their place. Functions
compare equal when all three attributes are equal; they pickle.)";

// One signature has to serve both forms, so minterms shows None although the first form needs it.
// The upper limit and the engine names are written out by hand, while variableCount() checks
// pimgen::MAX_VARIABLES and engineNames() asks the library; a change there needs an edit here.
const char* const PRIMES_DOC =
    R"(primes(variables, minterms=None, dontcares=None, engine='automatic')
--

primes(variables, minterms, dontcares=(), engine='automatic') -> list[str]
primes(function, *, engine='automatic') -> list[str]

Every prime implicant, in the report's order, as a string of '0', '1' and
'-' per variable, the leftmost variable (the highest bit) first.

variables: the variable count, 0 to 1073741823.
minterms, dontcares: any iterables of ints (lists, ranges, numpy integer
    arrays), 0 to 2**variables - 1, or to 2**32 - 1 above 31 variables.
function: a Function, in place of the three arguments above.
engine: the name of an engine, one of pimgen.ENGINES: 'automatic' (the
    pick per function and sub-function), 'dense' (the bitmap walk) or
    'recursive' (the Shannon expansion); each gives the same primes in
    the same order.

Raises ValueError for a number or a count out of range and for an unknown
engine, TypeError for arguments of the wrong type, MemoryError when memory
runs out, KeyboardInterrupt when Ctrl-C stops the call. The call runs
without the GIL.)";

// For example, with 3 variables the prime "1-0" has its 1 at text position 0, which is bit 2, and
// its dash at position 1, which is bit 1, so its pair is (4, 2).
const char* const PRIME_MASKS_DOC =
    R"(prime_masks(variables, minterms=None, dontcares=None, engine='automatic')
--

prime_masks(variables, minterms, dontcares=(), engine='automatic') -> list[tuple[int, int]]
prime_masks(function, *, engine='automatic') -> list[tuple[int, int]]

The primes of primes() as (ones, dashes) pairs of ints, in the same order:
bit b of a mask stands for the variable whose text position is
variables - 1 - b. Above 32 variables only the low 32 variables can hold a
1 or a dash; the others are 0 in every prime. Takes and raises what
primes() does.)";

// The negative numbers come from the signed 32-bit form that storedNumber() makes: 2**31 becomes
// -2147483648 and 2**32 - 1 becomes -1. Below 32 variables the largest number is 2**31 - 1 at
// most, so none turns negative.
const char* const REPORT_DOC =
    R"(report(variables, minterms=None, dontcares=None, engine='automatic')
--

report(variables, minterms, dontcares=(), engine='automatic') -> str
report(function, *, engine='automatic') -> str

The report that the pimgen command prints for the function, byte for byte:
an empty line, .i with the count, the .m and .d numbers (each followed by a
space; from 32 variables on, numbers of 2**31 or more print as negative),
.p with the prime count, one line per prime and .end. Takes and raises
what primes() does.)";

// Folding is what sets a file apart from the Function constructor: with 3 variables a 9 in a file
// becomes 9 & 7 = 1, whereas makeFunction() raises ValueError for it.
const char* const READ_DOC = R"(read(path)
--

read(path) -> Function

Reads a description file, the pimgen command's input, as that command does,
numbers folded into range by the file format's rule (they keep their low
min(variables, 32) bits). report(read(path)) is what `pimgen path` prints
for a file that reads.

Raises a ReadError subclass whose message is the command's: OpenError
("File open error!!", also an OSError), FormatError ("Format Error!!"),
UnknownOptionError ("Unknown Options!!"), ReadFailedError ("Read PLA file
failed!!"). Its attribute path is the path given.)";

// An exception class gets plain text without a signature line. The two literals are joined by the
// compiler, so the line break has to be written as \n.
const char* const READ_ERROR_DOC =
    "A description file could not be read; str(error) is the pimgen command's\n"
    "message and error.path the path given.";

// The warnings attribute is missing from the signature because it comes from reading a file and is
// not a constructor argument.
const char* const COVER_DOC =
    R"(Cover(inputs, outputs, cubes=(), type='fd', input_names=(), output_names=(), phase='')
--

A cover of cubes with several outputs, as a Berkeley PLA file gives it:
the counts of .i and .o, the cubes as (inputs, outputs) pairs of strings
in file order ('0', '1', '-' per input; '1', '0', '-', '~' per output),
the .type ('f', 'fd', 'fr', 'fdr', 'r' or 'dr'), the names of .ilb and .ob
and the .phase (empty when not given). Checked when made: every part has
its count of allowed characters. Covers compare equal when every
attribute is equal; they pickle. A cover that read_pla returns also has
warnings: the (line, text) pairs of the lines the reader skipped.)";

// Repeats the parameters of COVER_DOC with self in front, so the two have to change together. The
// \n--\n\n must stay exact for the signature to be recognised.
const char* const COVER_INIT_DOC =
    "__init__(self, inputs, outputs, cubes=(), type='fd', input_names=(), output_names=(), "
    "phase='')\n--\n\nSee Cover.";

// A str is taken as a path here, unlike in minimum_cover(), where a str is the PLA's text itself.
const char* const READ_PLA_DOC = R"(read_pla(source)
--

read_pla(source: str | os.PathLike | bytes | file) -> Cover

Reads a Berkeley PLA file as pimgen-pla does: source is a path, the
file's bytes, or a file object (text or binary) whose read() gives them.

Raises PlaError for a file the reader refuses, its text
"NAME:LINE: message" and its attributes line and message the reader's
own; OSError when the file cannot be opened or read.)";

// The lone * makes max_primes keyword-only. The sort order is plain ASCII order, in which '-' (45)
// comes before '0' (48) and '1' (49).
const char* const MULTI_OUTPUT_PRIMES_DOC = R"(multi_output_primes(cover, *, max_primes=0)
--

multi_output_primes(cover, *, max_primes=0) -> list[tuple[str, str]]

Every multi-output prime implicant of cover as an (inputs, outputs) pair:
an input cube with the outputs it implies marked '1', the others '0'. The
rows are sorted by their text, input part first ('-' before '0' before
'1'), as pimgen-pla writes them.

max_primes: the most primes wanted, 0 for no limit; a cover with more
    raises LimitError.

Raises PlaError for a cover that is not consistent (a point both ON and
OFF), MemoryError when memory runs out, KeyboardInterrupt when Ctrl-C
stops the call. The call runs without the GIL.)";

// The round trip needs encode() because read_pla() would take the str as a path; bytes are taken
// as the file's contents.
const char* const PLA_TEXT_DOC = R"(pla_text(cover)
--

pla_text(cover) -> str

The cover as a PLA file: .i, .o, .ilb, .ob, .type when not fd, .phase when
given, .p, the cubes and .e. read_pla(pla_text(cover).encode()) == cover.)";

const char* const PLA_ERROR_DOC =
    "A PLA file or cover the library refuses; str(error) is \"NAME:LINE: message\",\n"
    "error.line the line (0 when none is at fault) and error.message the reader's text.";

// Does not arise with max_primes=0, which sets no limit.
const char* const LIMIT_ERROR_DOC = "A call found more primes than its max_primes allows.";
// The four forms share one signature, with the Function, Cover or text passed in the place of
// variables. The keys listed must match those minimumCoverCall() puts in its dict. A negative or
// NaN budget is a ValueError as well.
const char* const MINIMUM_COVER_DOC =
    R"(minimum_cover(variables, minterms=None, dontcares=None, *, budget=0.0)
--

minimum_cover(variables, minterms, dontcares=(), *, budget=0.0) -> dict
minimum_cover(function, *, budget=0.0) -> dict
minimum_cover(cover, *, budget=0.0) -> dict

A minimum cover: the fewest prime implicants that cover every ON point of
every output; don't-cares need no cover, and a point both ON and don't-care
is a don't-care. The cover is checked against the function before it is
returned.

variables, minterms, dontcares, function: as for primes().
cover: a Cover (see read_pla()), or a Berkeley PLA's text as a str.
budget: seconds the search may take, 0 for no limit; then the best cover
    found comes back with optimal False and its proven lower bound.

Returns a dict: 'cubes', the chosen primes as strings ('0', '1', '-' per
input; for a PLA a blank and the output part, '1' for each output the cube
is listed under), 'optimal', 'lower_bound', 'input_literals', 'output_ones'
and 'primes' (how many the cover was chosen from). Raises ValueError for a
PLA that cannot be read (with its line) or has a point both ON and OFF, and
RuntimeError if a cover failed its check; the rest as primes().)";

// The three names are the keys in the table of classifyPrimesCall(). For example, 3 variables with
// ON points 0, 1, 3 and 7 have the primes 00-, 0-1 and -11: only 00- covers 0 and only -11 covers
// 7, so both are essential, and 0-1 is totally redundant because they already cover its points 1
// and 3.
const char* const CLASSIFY_PRIMES_DOC =
    R"(classify_primes(variables, minterms=None, dontcares=None)
--

classify_primes(variables, minterms, dontcares=()) -> dict
classify_primes(function) -> dict
classify_primes(cover) -> dict

Every prime (multi-output for a PLA) by its role, each list sorted by text:
'essential' (the only prime of some ON point: every cover has it),
'totally_redundant' (every ON point it covers is covered by essential
primes) and 'partially_redundant' (the rest). Arguments, texts and errors
as minimum_cover().)";

} // namespace pimgen::python
