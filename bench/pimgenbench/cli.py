"""Benchmark of pimgen.

Makes seeded functions in pimgen's input format and times whole runs of the
tool (build/pimgen) and of the driver build/bench/pimgen-bench with each of
its engines (it lists them with --list-engines), checks that every run prints
the tool's report byte for byte, records peak memory with GNU time and prints
three Markdown tables: whole runs beside the lookup pass (the tabular oracle)
and each engine alone; the automatic engine beside each engine alone; the
library call (build/bench/pimgen-library-call) beside the command's whole
run. It can also count instructions under callgrind and draw the timings as
an SVG plot.

  bench/bench.py --build build --smoke                 small sizes only (CI)
  bench/bench.py run --build build --json t.json --svg bench/timings.svg
  bench/bench.py run --build build --table choice      the engine choice alone
  bench/bench.py make carry 16 > carry16.pla           one input file
  bench/bench.py plot --json t.json --svg bench/timings.svg

Subcommands: run (the default), make, plot. Each has --help.
"""

import argparse
import json
import shutil
import sys
import tempfile
import time

from . import cases as case_lists
from . import plot, runner, table
from .errors import BenchError, UsageError
from .families import KINDS, function_text, make_function


def print_table(name, cases, programs, arguments, folder, state):
    """Runs the cases of one table, printing each row as it ends; returns
    the rows."""
    engines = programs.alone()
    print(f"{table.title(name)}\n\n{table.header(name, engines, arguments)}", flush=True)
    rows = []
    for case in cases:
        rows.append(runner.run_case(case, programs, arguments, folder, state["over"],
                                    state["mismatches"]))
        print(table.row_line(rows[-1], engines, arguments), flush=True)
    print(f"\n{table.notes(name, engines, arguments, state['floor'])}\n", flush=True)
    return rows


def save_results(arguments, programs, rows):
    if arguments.json:
        with open(arguments.json, "w") as out:
            json.dump({"machine": runner.machine_line(), "repeats": arguments.repeats,
                       "engines": programs.engines, "rows": rows}, out, indent=1)
    if arguments.svg:
        plot.write_svg(arguments.svg, rows, f"pimgen, whole runs ({runner.machine_line()})")


def command_run(arguments):
    if arguments.smoke:
        arguments.repeats = min(arguments.repeats, 3)
        arguments.oracle_limit = min(arguments.oracle_limit, 10)
        arguments.engine_limit = min(arguments.engine_limit, 10)
    tables = arguments.table or case_lists.TABLES
    programs = runner.Programs(arguments.build, arguments.pimgen)
    programs.check(tables)
    if arguments.callgrind and shutil.which("valgrind") is None:
        raise BenchError("--callgrind needs valgrind")
    cases = case_lists.select_cases(arguments.smoke, tables, arguments.only)
    if not cases:
        raise UsageError(f"no case of {', '.join(tables)} has a name that contains "
                         f"{arguments.only!r}")
    print(f"Machine: {runner.machine_line()}.\n")
    started = time.perf_counter()
    rows = []
    with tempfile.TemporaryDirectory(prefix="pimgen-bench-") as folder:
        state = {"over": {}, "mismatches": [], "floor": runner.spawn_floor(folder)}
        for name in case_lists.TABLES:
            chosen = [case for case in cases if case.table == name]
            if chosen:
                rows += print_table(name, chosen, programs, arguments, folder, state)
    print(f"({time.perf_counter() - started:.1f} s in all.)")
    save_results(arguments, programs, rows)
    if state["mismatches"]:
        for line in state["mismatches"][:20]:
            print(f"bench.py: {line}", file=sys.stderr)
        raise BenchError(f"{len(state['mismatches'])} runs differ from the case's first run")


def command_make(arguments):
    minterms, dont_cares = make_function(arguments.kind, arguments.n, arguments.arguments)
    sys.stdout.write(function_text(arguments.n, minterms, dont_cares))


def command_plot(arguments):
    try:
        with open(arguments.json) as stream:
            results = json.load(stream)
        rows = results["rows"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise BenchError(f"cannot read results from {arguments.json}: {error}") from None
    plot.write_svg(arguments.svg, rows, f"pimgen, whole runs ({results.get('machine', '')})")


class Parser(argparse.ArgumentParser):
    """argparse whose errors are one line."""

    def error(self, message):
        raise UsageError(f"{self.prog}: {message}")


def positive_number(text):
    try:
        value = float(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a number: {text!r}") from None
    if not value > 0:
        raise argparse.ArgumentTypeError(f"must be above 0: {text!r}")
    return value


def positive_count(text):
    value = positive_number(text)
    if value != int(value):
        raise argparse.ArgumentTypeError(f"not a whole number: {text!r}")
    return int(value)


def add_run_parser(commands):
    run = commands.add_parser("run", help="time the cases and print the tables (the default)",
                              description="Times whole runs of pimgen and of the driver's "
                                          "engines, checks that every run prints pimgen's "
                                          "report, prints a Markdown table per kind of row.")
    run.add_argument("--build", default="build", help="the CMake build folder (default: build)")
    run.add_argument("--pimgen", help="the tool to time (default: BUILD/pimgen)")
    run.add_argument("--smoke", action="store_true",
                     help="small sizes and no slow case, about ten seconds; also checks the "
                          "all-pairs pass")
    run.add_argument("--table", action="append", choices=case_lists.TABLES,
                     help="only the rows of this table (whole, choice or library); may be "
                          "given more than once (default: all three)")
    run.add_argument("--repeats", type=positive_count, default=5,
                     help="rounds of runs per case; the median is shown (default: 5)")
    run.add_argument("--case-budget", type=positive_number, default=90.0, metavar="SECONDS",
                     help="no further round once another like the last would take a case "
                          "past this (default: 90)")
    run.add_argument("--oracle-limit", type=positive_number, default=20.0, metavar="SECONDS",
                     help="time limit of one lookup run (default: 20)")
    run.add_argument("--engine-limit", type=positive_number, default=20.0, metavar="SECONDS",
                     help="time limit of one run of an engine through the driver (default: 20)")
    run.add_argument("--tool-limit", type=positive_number, default=300.0, metavar="SECONDS",
                     help="time limit of one pimgen run; over it is an error (default: 300)")
    run.add_argument("--no-oracle", action="store_true",
                     help="skip the lookup pass in the whole table")
    run.add_argument("--no-engines", action="store_true",
                     help="skip the engines alone in the whole table")
    run.add_argument("--only", metavar="TEXT", help="only the cases whose name contains TEXT")
    run.add_argument("--callgrind", action="store_true",
                     help="count instructions of pimgen under callgrind on the small cases")
    run.add_argument("--callgrind-max", type=positive_number, default=0.1, metavar="SECONDS",
                     help="a case is small when pimgen's median run is within this (default: 0.1)")
    run.add_argument("--json", metavar="FILE", help="write the results to FILE")
    run.add_argument("--svg", metavar="FILE", help="draw the timings to FILE")
    run.set_defaults(handler=command_run)


def add_make_parser(commands):
    kinds = "\n".join(f"  {name:18} {kind.summary}; arguments: "
                      f"{' '.join(kind.parameters) or 'none'}" for name, kind in KINDS.items())
    defaults = "; ".join(f"{name}: {kind.default_text}" for name, kind in KINDS.items()
                         if kind.default_text)
    make = commands.add_parser("make", help="write one input file to standard output",
                               formatter_class=argparse.RawDescriptionHelpFormatter,
                               description="Writes one seeded function in pimgen's input "
                                           "format to standard output.",
                               epilog=f"kinds:\n{kinds}\n\nMissing arguments take their "
                                      f"defaults ({defaults}).")
    make.add_argument("kind", choices=sorted(KINDS), metavar="KIND",
                      help=f"one of: {', '.join(KINDS)}")
    make.add_argument("n", type=positive_count, metavar="N", help="the number of variables")
    make.add_argument("arguments", nargs="*", type=int, metavar="ARG",
                      help="the kind's arguments (whole numbers)")
    make.set_defaults(handler=command_make)


def add_plot_parser(commands):
    plot_command = commands.add_parser("plot", help="draw the SVG plot from saved results",
                                       description="Draws whole-run time against n for each "
                                                   "family from the results that run --json "
                                                   "saved.")
    plot_command.add_argument("--json", required=True, metavar="FILE",
                              help="results of run --json")
    plot_command.add_argument("--svg", default="bench/timings.svg", metavar="FILE",
                              help="the plot to write (default: bench/timings.svg)")
    plot_command.set_defaults(handler=command_plot)


def parse(argv):
    parser = Parser(prog="bench.py", description=__doc__,
                    formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(metavar="{run,make,plot}", parser_class=Parser)
    add_run_parser(commands)
    add_make_parser(commands)
    add_plot_parser(commands)
    if not argv or argv[0] not in ("run", "make", "plot", "-h", "--help"):
        argv = ["run"] + argv
    return parser.parse_args(argv)


def main(argv):
    try:
        arguments = parse(argv)
        arguments.handler(arguments)
    except BenchError as error:
        message = str(error)
        print(message if message.startswith("bench.py") else f"bench.py: {message}",
              file=sys.stderr)
        return error.status
    except BrokenPipeError:
        # A reader that stops early (head, say) is no failure of ours.
        sys.stderr.close()
        return 0
    except KeyboardInterrupt:
        return 130
    except OSError as error:
        print(f"bench.py: {error}", file=sys.stderr)
        return 1
    return 0
