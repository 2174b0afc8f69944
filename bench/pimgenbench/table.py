"""The Markdown tables of a run, one per kind of row, and the notes under
each. A row is the dict that runner.run_case returns."""

from .runner import (AUTOMATIC, CHOICE_MARGIN, ENGINE_MAX_N, automatic_over_fastest,
                     fastest_alone, timed)

TITLES = {
    "whole": "Whole runs: the tool beside the lookup pass and each engine alone",
    "choice": "Engine choice: the automatic engine beside each engine alone",
    "library": "Library call: pimgen::forEachPrime beside the command's whole run",
}


def milliseconds(entry, field="seconds"):
    """A time cell: milliseconds of entry[field], or why there is none."""
    state = entry["state"]
    if field not in entry or state == "over":
        return {"over": "—", "skipped": "—", "n/a": "n/a", "off": "", "differs": "differs"}.get(
            state, "—")
    seconds = entry[field]
    text = f"{seconds * 1000:,.1f}" if seconds < 10 else f"{seconds * 1000:,.0f}"
    return text + (" (differs)" if state == "differs" else "")


def ratio_text(ratio, decimals=1):
    return f"{ratio:,.0f}x" if ratio >= 10 else f"{ratio:.{decimals}f}x"


def count_text(value):
    return "—" if value is None else f"{value:,}"


def markdown_header(head):
    align = ["---", "---:"] + ["---:"] * (len(head) - 2)
    return f"| {' | '.join(head)} |\n|{'|'.join(align)}|"


def markdown_row(cells):
    return f"| {' | '.join(cells)} |"


# ------------------------------------------------------------------ whole runs


def speed_up(row):
    tool, oracle = row["pimgen"], row["lookup"]
    if oracle["state"] == "off":
        return ""
    if timed(oracle) is None:
        return "—"
    return ratio_text(oracle["seconds"] / tool["seconds"])


def whole_header(engines, arguments):
    head = ["function", "n", "primes", "tabular implicants", "pimgen ms", "peak MB",
            "lookup ms", "lookup MB", "speed-up"] + [f"{engine} ms" for engine in engines]
    if arguments.callgrind:
        head.append("pimgen instructions")
    return markdown_header(head + ["runs"])


def whole_row(row, engines, arguments):
    lookup = row["lookup"]
    lookup_mb = "" if lookup["state"] == "off" else "—"
    if "peak_mb" in lookup and lookup["state"] != "over":
        lookup_mb = f"{lookup['peak_mb']:.1f}"
    cells = [row["name"], str(row["n"]), count_text(row["primes"]),
             count_text(row["implicants"]), milliseconds(row["pimgen"]),
             f"{row['pimgen']['peak_mb']:.1f}", milliseconds(lookup), lookup_mb, speed_up(row)]
    cells += [milliseconds(row[engine]) for engine in engines]
    if arguments.callgrind:
        cells.append(count_text(row["instructions"]))
    return markdown_row(cells + [str(row["runs"])])


def limit_notes(engines):
    """'; n/a: ...' for each engine that has a limit of variables, or ''."""
    return "".join(f"; n/a: {engine} above {top} variables, where it falls back to the "
                   f"automatic engine" for engine, top in ENGINE_MAX_N.items()
                   if engine in engines)


def whole_notes(engines, arguments, floor):
    return (f"Whole runs, median of up to {arguments.repeats} (runs), each under GNU time (an "
            f"empty run, /bin/true, takes {floor * 1000:.1f} ms so); peak MB is the largest "
            f"resident size GNU time saw. Limits: lookup {arguments.oracle_limit:g} s, "
            f"{', '.join(engines)} {arguments.engine_limit:g} s a run; — : over the limit (or "
            f"over it at a smaller n of the same family){limit_notes(engines)}.")


# --------------------------------------------------------------- engine choice


def choice_verdict(row, engines):
    """(automatic over the fastest alone, within the margin) as cells."""
    ratio = automatic_over_fastest(row, engines)
    if ratio is None:
        return "—", "—"
    # Two decimals, so that a ratio just over the margin does not print as it.
    return ratio_text(ratio, 2), "yes" if ratio <= CHOICE_MARGIN else "**no**"


def choice_header(engines, arguments):
    head = ["function", "n", "primes", f"{AUTOMATIC} ms"] + [f"{engine} ms" for engine in engines]
    head += ["fastest alone", f"{AUTOMATIC} / fastest", f"within {CHOICE_MARGIN:g}x", "runs"]
    return markdown_header(head)


def choice_row(row, engines, arguments):
    cells = [row["name"], str(row["n"]), count_text(row["primes"]),
             milliseconds(row[AUTOMATIC], "generation_seconds")]
    cells += [milliseconds(row[engine], "generation_seconds") for engine in engines]
    fastest = fastest_alone(row, engines)
    cells += [fastest[0] if fastest else "—", *choice_verdict(row, engines), str(row["runs"])]
    return markdown_row(cells)


def choice_notes(engines, arguments, floor):
    return (f"Times are the driver's generation_seconds (points, engine and report order; "
            f"reading and printing left out), median of the interleaved runs (runs): "
            f"{arguments.repeats}, and up to {2 * arguments.repeats} for a row over "
            f"{CHOICE_MARGIN:g}x after {arguments.repeats}. Every engine prints the same report "
            f"byte for byte. Limit {arguments.engine_limit:g} s a run; — : over "
            f"it{limit_notes(engines)}. \"within {CHOICE_MARGIN:g}x\": the automatic engine "
            f"takes at most {CHOICE_MARGIN:g} times the fastest engine alone.")


# ---------------------------------------------------------------- library call


def library_share(row):
    call = timed(row["library"], "call_seconds")
    whole = timed(row["pimgen"])
    if call is None or whole is None:
        return "—"
    return f"{100 * call / whole:.0f} %"


def library_header(engines, arguments):
    return markdown_header(["function", "n", "primes", "pimgen ms", "call ms", "call share",
                            "library run ms", "library MB", "runs"])


def library_row(row, engines, arguments):
    library = row["library"]
    library_mb = f"{library['peak_mb']:.1f}" if timed(library) is not None else "—"
    cells = [row["name"], str(row["n"]), count_text(row["primes"]),
             milliseconds(row["pimgen"]), milliseconds(library, "call_seconds"),
             library_share(row), milliseconds(library), library_mb, str(row["runs"])]
    return markdown_row(cells)


def library_notes(engines, arguments, floor):
    return (f"pimgen ms: the command's whole run (read, generate, report to a file). call ms: "
            f"pimgen::forEachPrime with a visitor that counts, timed inside pimgen-library-call "
            f"after pimgen::readDescriptionFile (untimed); library run ms and MB: that "
            f"program's whole run. Medians of up to {arguments.repeats} interleaved runs (runs) "
            f"under GNU time (an empty run takes {floor * 1000:.1f} ms); the call's prime count "
            f"is checked against the report's.")


HEADERS = {"whole": whole_header, "choice": choice_header, "library": library_header}
ROWS = {"whole": whole_row, "choice": choice_row, "library": library_row}
NOTES = {"whole": whole_notes, "choice": choice_notes, "library": library_notes}


def title(table):
    return f"### {TITLES[table]}"


def header(table, engines, arguments):
    return HEADERS[table](engines, arguments)


def row_line(row, engines, arguments):
    return ROWS[row["table"]](row, engines, arguments)


def notes(table, engines, arguments, floor):
    return NOTES[table](engines, arguments, floor)
