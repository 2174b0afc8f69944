"""Timed runs of the programs and the rows they make.

Every run is one whole process under GNU time, its standard output in a file
whose SHA-256 is compared with the first run of the case: the tool's report,
byte for byte. The runs of one case are interleaved (one per column, then
again), so that noise on the machine hits every column alike."""

import hashlib
import mmap
import os
import platform
import signal
import statistics
import subprocess
import tempfile
import threading
import time

from .errors import BenchError
from .families import function_text, make_function

GNU_TIME = "/usr/bin/time"
AUTOMATIC = "automatic"  # the driver's name of the engine that the tool uses
ORACLE = "lookup"  # the tabular pass that the whole table sets beside the tool
CHECK_ONLY = ("all-pairs",)  # tabular passes only checked, once a case, under --smoke
# Engines that take no more than this many variables and fall back to the
# automatic one above.
ENGINE_MAX_N = {"dense": 24}
CHOICE_MARGIN = 1.2  # the automatic engine is within this factor of the faster engine alone


class Programs:
    """The tool, the drivers and the driver's engines."""

    def __init__(self, build, pimgen=None):
        self.pimgen = pimgen or os.path.join(build, "pimgen")
        self.bench = os.path.join(build, "bench", "pimgen-bench")
        self.library = os.path.join(build, "bench", "pimgen-library-call")
        self.engines = []  # the driver's names, in its order; filled by check

    def check(self, tables):
        """Raises BenchError unless every program the tables need is there;
        then asks the driver for its engines."""
        needed = [self.pimgen, self.bench] + ([self.library] if "library" in tables else [])
        for path in needed:
            if not os.access(path, os.X_OK):
                raise BenchError(f"{path} is missing: build it first "
                                 f"(cmake -S . -B build && cmake --build build -j4)")
        if not os.access(GNU_TIME, os.X_OK):
            raise BenchError(f"{GNU_TIME} is missing: install GNU time (Debian package time)")
        self.engines = list_engines(self.bench)
        for name in (AUTOMATIC, ORACLE):
            if name not in self.engines:
                raise BenchError(f"{self.bench} --list-engines names no engine {name!r}")

    def alone(self):
        """The engines that the tool picks from, each run alone."""
        return [name for name in self.engines
                if name != AUTOMATIC and name != ORACLE and name not in CHECK_ONLY]

    def checked_only(self):
        return [name for name in self.engines if name in CHECK_ONLY]


def list_engines(bench):
    """The engine names that the driver prints with --list-engines."""
    try:
        listing = subprocess.run([bench, "--list-engines"], capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL, timeout=10)
    except subprocess.TimeoutExpired:
        raise BenchError(f"{bench} --list-engines did not end within 10 s") from None
    names = [line.strip() for line in listing.stdout.splitlines() if line.strip()]
    if listing.returncode != 0 or not names:
        raise BenchError(f"{bench} --list-engines printed no engines (status "
                         f"{listing.returncode}): rebuild it")
    return names


# ------------------------------------------------------------------ one run


def report_digest(path):
    """(sha-256 of the file, the prime count of its .p line or None)."""
    if os.path.getsize(path) == 0:
        return hashlib.sha256(b"").hexdigest(), None
    with open(path, "rb") as stream, mmap.mmap(stream.fileno(), 0, access=mmap.ACCESS_READ) as data:
        digest = hashlib.sha256(data).hexdigest()
        start = data.find(b"\n.p ")
        if start < 0:
            return digest, None
        end = data.find(b"\n", start + 1)
        return digest, int(data[start + 4:end if end >= 0 else len(data)])


def kill_group(group):
    """Kills the process group of a run that is over its limit (GNU time and
    the program under it); a group that has just ended is no error."""
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


def timed_run(command, limit, folder):
    """Runs command once under GNU time, its output in a file of folder.

    Returns a dict with seconds, peak_mb, digest, primes (from the report),
    fields (of the measurement line on standard error); or None when the run
    took longer than limit seconds (it is then killed with its process
    group)."""
    out_path, peak_path = os.path.join(folder, "stdout"), os.path.join(folder, "peak")
    with open(out_path, "wb") as out, tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", peak_path] + command,
                                   stdout=out, stderr=errors, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        # A blocking wait returns as the process ends; wait(timeout=...)
        # polls with growing sleeps, which would round the short runs up.
        timer = threading.Timer(limit, kill_group, (process.pid,))
        timer.start()
        try:
            status = process.wait()
        except BaseException:
            # Interrupted (Ctrl-C): the run has a session of its own, which
            # the terminal's signal does not reach.
            kill_group(process.pid)
            raise
        finally:
            timer.cancel()
        seconds = time.perf_counter() - start
        if seconds >= limit:
            return None
        errors.seek(0)
        error_text = errors.read().decode(errors="replace")
    if status != 0:
        raise BenchError(f"{' '.join(command)} exited with status {status}: "
                         f"{error_text.strip().splitlines()[-1:] or ''}")
    with open(peak_path) as peak:
        peak_kb = float(peak.read().split()[-1])
    digest, primes = report_digest(out_path)
    os.remove(out_path)
    return {"seconds": seconds, "peak_mb": peak_kb / 1024, "digest": digest, "primes": primes,
            "fields": measurement_fields(error_text)}


def measurement_fields(error_text):
    """The key=value fields of the drivers' last measurement line, the line
    whose first field names seconds (generation_seconds=, call_seconds=)."""
    lines = [line for line in error_text.splitlines()
             if line.split("=", 1)[0].endswith("_seconds") and "=" in line]
    if not lines:
        return {}
    return dict(item.split("=", 1) for item in lines[-1].split() if "=" in item)


# ------------------------------------------------------------------ columns


class Column:
    """One program's runs on one case."""

    def __init__(self, name, command, limit, compare="digest"):
        self.name = name
        self.command = command
        self.limit = limit
        self.compare = compare  # what must match the case's first run: digest or primes
        self.state = "run"  # run, over (the limit), skipped (after a smaller n), n/a, off
        self.runs = []

    def result(self):
        if not self.runs:
            return {"state": self.state}
        entry = {"state": self.state,
                 "seconds": statistics.median(run["seconds"] for run in self.runs),
                 "peak_mb": max(run["peak_mb"] for run in self.runs)}
        for field in self.runs[0]["fields"]:
            if field.endswith("_seconds"):
                entry[field] = statistics.median(float(run["fields"].get(field, "nan"))
                                                 for run in self.runs)
        return entry


def engine_column(case, engine, limit, over, programs):
    """A driver column of one engine, its state set from the case."""
    column = Column(engine, [programs.bench, "--engine", engine, case.path], limit)
    if case.n > ENGINE_MAX_N.get(engine, case.n):
        column.state = "n/a"
    elif over.get((engine, case.key()), case.n) < case.n:
        column.state = "skipped"
    return column


def whole_columns(case, programs, arguments, over):
    """The tool, the lookup pass and each engine alone."""
    columns = [Column("pimgen", [programs.pimgen, case.path], arguments.tool_limit)]
    oracle = engine_column(case, ORACLE, arguments.oracle_limit, over, programs)
    oracle.state = "off" if arguments.no_oracle else oracle.state
    columns.append(oracle)
    for engine in programs.alone():
        column = engine_column(case, engine, arguments.engine_limit, over, programs)
        column.state = "off" if arguments.no_engines else column.state
        columns.append(column)
    return columns


def choice_columns(case, programs, arguments, over):
    """The automatic engine and each engine alone, all through the driver."""
    columns = [engine_column(case, AUTOMATIC, arguments.engine_limit, over, programs)]
    columns += [engine_column(case, engine, arguments.engine_limit, over, programs)
                for engine in programs.alone()]
    return columns


def library_columns(case, programs, arguments, over):
    """The tool's whole run and the library call's, which prints no report:
    its prime count must be the tool's."""
    return [Column("pimgen", [programs.pimgen, case.path], arguments.tool_limit),
            Column("library", [programs.library, case.path], arguments.tool_limit, "primes")]


MAKE_COLUMNS = {"whole": whole_columns, "choice": choice_columns, "library": library_columns}


# ---------------------------------------------------------------- one case


def check_agreement(case, reference, column, run, mismatches):
    """Marks column as differing when run does not match the reference run."""
    if column.compare == "primes":
        agrees = int(run["fields"].get("primes", -1)) == reference["primes"]
    else:
        agrees = run["digest"] == reference["digest"]
    if not agrees:
        mismatches.append(f"{column.name} differs from {reference['name']} on {case.name}")
        column.state = "differs"


def run_round(case, columns, over, mismatches, reference):
    """One run of each running column; returns the seconds of those that
    ended within their limits and the reference (the case's first run)."""
    seconds = 0.0
    for column in columns:
        if column.state != "run":
            continue
        run = timed_run(column.command, column.limit, case.folder)
        if run is None:
            column.state = "over"
            over[(column.name, case.key())] = case.n
            continue
        column.runs.append(run)
        seconds += run["seconds"]
        if reference is None:
            reference = dict(run, name=column.name)
        else:
            check_agreement(case, reference, column, run, mismatches)
    return seconds, reference


def timed(entry, field="seconds"):
    """entry[field] when the column has a time to compare, else None."""
    if field not in entry or entry["state"] in ("over", "differs"):
        return None
    return entry[field]


def fastest_alone(row, engines):
    """(name, generation seconds) of the engine alone that was fastest, or
    None when none has a time."""
    times = [(timed(row[engine], "generation_seconds"), engine) for engine in engines]
    times = [(seconds, engine) for seconds, engine in times if seconds is not None]
    if not times:
        return None
    seconds, engine = min(times)
    return engine, seconds


def automatic_over_fastest(row, engines):
    """The automatic engine's generation time over that of the fastest of
    engines alone, or None when either has no time."""
    automatic = timed(row[AUTOMATIC], "generation_seconds")
    fastest = fastest_alone(row, engines)
    if automatic is None or fastest is None:
        return None
    return automatic / fastest[1] if fastest[1] > 0 else 1.0


def over_margin(columns):
    """True when the automatic engine's median generation time so far is over
    CHOICE_MARGIN times that of the fastest engine alone."""
    row = {column.name: column.result() for column in columns}
    ratio = automatic_over_fastest(row, [name for name in row if name != AUTOMATIC])
    return ratio is not None and ratio > CHOICE_MARGIN


def round_wanted(case, columns, rounds, arguments):
    """arguments.repeats rounds, and for an engine-choice row over the margin
    up to as many again: on a shared machine one slow stretch can move a
    median of five by a third, and the verdict should not rest on it."""
    if not any(column.state == "run" for column in columns):
        return False
    if rounds < arguments.repeats:
        return True
    return case.table == "choice" and rounds < 2 * arguments.repeats and over_margin(columns)


def measure(case, columns, arguments, over, mismatches):
    """Interleaved rounds of runs (see round_wanted): no more once another
    round like the last would take the case past its budget. Returns the
    reference run and the count of rounds."""
    started = time.perf_counter()
    reference, rounds = None, 0
    while round_wanted(case, columns, rounds, arguments):
        seconds, reference = run_round(case, columns, over, mismatches, reference)
        rounds += 1
        if time.perf_counter() - started + seconds > arguments.case_budget:
            break
    if columns[0].name == "pimgen" and columns[0].state == "over":
        raise BenchError(f"pimgen took longer than {arguments.tool_limit} s on {case.name}")
    if reference is None:
        raise BenchError(f"every run of {case.name} took longer than its limit")
    return reference, rounds


def check_only_passes(case, programs, arguments, reference, mismatches):
    """One run of each check-only pass, whose report must be the tool's too."""
    for engine in programs.checked_only():
        run = timed_run([programs.bench, "--engine", engine, case.path],
                        arguments.oracle_limit, case.folder)
        if run is not None and run["digest"] != reference["digest"]:
            mismatches.append(f"{engine} differs from pimgen on {case.name}")


def callgrind_instructions(command, folder):
    """Instructions of one run under callgrind, from its summary line."""
    out_file = os.path.join(folder, "callgrind.out")
    status = subprocess.call(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}"]
                             + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL)
    if status != 0:
        raise BenchError(f"valgrind exited with status {status} on {' '.join(command)}")
    with open(out_file) as profile:
        for line in profile:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise BenchError(f"no summary line in the callgrind output of {' '.join(command)}")


def whole_extras(case, columns, programs, arguments, reference, mismatches):
    """The whole table's extra cells: the lookup pass's implicants and the
    tool's instructions; under --smoke, the check-only passes."""
    extras = {"implicants": None, "instructions": None}
    if arguments.smoke:
        check_only_passes(case, programs, arguments, reference, mismatches)
    lookup = next(column for column in columns if column.name == ORACLE)
    if lookup.runs:
        terms = lookup.runs[0]["fields"].get("terms", "")
        extras["implicants"] = sum(int(count) for count in terms.split(",") if count)
    tool = columns[0]
    if arguments.callgrind and tool.result()["seconds"] <= arguments.callgrind_max:
        extras["instructions"] = callgrind_instructions(tool.command, case.folder)
    return extras


def run_case(case, programs, arguments, folder, over, mismatches):
    """Writes the case's input file, runs its columns and returns its row."""
    case.folder = folder
    case.path = os.path.join(folder, "function.pla")
    with open(case.path, "w") as out:
        out.write(function_text(case.n, *make_function(case.kind, case.n, case.extra)))
    columns = MAKE_COLUMNS[case.table](case, programs, arguments, over)
    reference, rounds = measure(case, columns, arguments, over, mismatches)
    row = {"table": case.table, "name": case.name, "kind": case.kind, "n": case.n,
           "arguments": list(case.extra), "family": case.family, "primes": reference["primes"],
           "runs": rounds}
    row.update({column.name: column.result() for column in columns})
    if case.table == "whole":
        row.update(whole_extras(case, columns, programs, arguments, reference, mismatches))
    return row


# ------------------------------------------------------------ the machine


def machine_line():
    model = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as info:
            names = [line.split(":", 1)[1].strip() for line in info
                     if line.startswith("model name")]
        model = names[0] if names else model
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def spawn_floor(folder):
    """Median seconds of an empty run (/bin/true) measured like the others."""
    runs = [timed_run(["true"], 10, folder) for _ in range(5)]
    return statistics.median(run["seconds"] for run in runs if run is not None)
