"""The SVG plot: whole-run time against n, one colour per family, the tool
as a solid line and the lookup pass as a dashed one. Only rows of the whole
table with a family are drawn."""

import math

from .errors import BenchError

PALETTE = ("#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#17becf", "#8c564b",
           "#e377c2", "#7f7f7f", "#bcbd22", "#000000", "#393b79")


def plot_series(rows):
    """{family: {"pimgen": [(n, s)], "lookup": [(n, s)]}} in first-seen order."""
    series = {}
    for row in rows:
        # Results saved before the rows had tables are all whole runs.
        if row.get("family") is None or row.get("table", "whole") != "whole":
            continue
        lines = series.setdefault(row["family"], {"pimgen": [], "lookup": []})
        for name in ("pimgen", "lookup"):
            entry = row[name]
            if "seconds" in entry and entry["state"] not in ("over", "differs"):
                lines[name].append((row["n"], entry["seconds"]))
    return series


def svg_text(x, y, text, anchor="middle", size=12, extra=""):
    text = text.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}" text-anchor="{anchor}" '
            f'font-family="sans-serif"{extra}>{text}</text>')


def time_label(seconds):
    if seconds < 1:
        return f"{seconds * 1000:g} ms"
    return f"{seconds:g} s"


class Frame:
    """The plot area and its scales: n on x, log10 seconds on y."""

    def __init__(self, n_range, decade_range, left=70, top=40, width=560, height=400):
        self.n_low, self.n_high = n_range
        self.decade_low, self.decade_high = decade_range
        self.left, self.top, self.width, self.height = left, top, width, height

    def x(self, n):
        return self.left + (n - self.n_low) / (self.n_high - self.n_low) * self.width

    def y(self, seconds):
        position = (math.log10(seconds) - self.decade_low) / (self.decade_high - self.decade_low)
        return self.top + self.height - position * self.height


def svg_axes(frame):
    parts = [f'<rect x="{frame.left}" y="{frame.top}" width="{frame.width}" '
             f'height="{frame.height}" fill="none" stroke="#000"/>']
    bottom = frame.top + frame.height
    first_even = math.ceil(frame.n_low / 2) * 2
    for n in range(first_even, math.floor(frame.n_high) + 1, 2):
        x = frame.x(n)
        parts.append(f'<line x1="{x:.1f}" y1="{bottom}" x2="{x:.1f}" y2="{bottom + 5}" '
                     f'stroke="#000"/>')
        parts.append(svg_text(x, bottom + 19, str(n)))
    for decade in range(frame.decade_low, frame.decade_high):
        for step in (2, 5):
            y = frame.y(step * 10.0 ** decade)
            parts.append(f'<line x1="{frame.left}" y1="{y:.1f}" x2="{frame.left + frame.width}" '
                         f'y2="{y:.1f}" stroke="#f0f0f0"/>')
            parts.append(f'<line x1="{frame.left - 3}" y1="{y:.1f}" x2="{frame.left}" '
                         f'y2="{y:.1f}" stroke="#000"/>')
    for decade in range(frame.decade_low, frame.decade_high + 1):
        y = frame.y(10.0 ** decade)
        parts.append(f'<line x1="{frame.left}" y1="{y:.1f}" x2="{frame.left + frame.width}" '
                     f'y2="{y:.1f}" stroke="#ddd"/>')
        parts.append(f'<line x1="{frame.left - 5}" y1="{y:.1f}" x2="{frame.left}" y2="{y:.1f}" '
                     f'stroke="#000"/>')
        parts.append(svg_text(frame.left - 8, y + 4, time_label(10.0 ** decade), "end"))
    parts.append(svg_text(frame.left + frame.width / 2, bottom + 40, "variables n"))
    parts.append(svg_text(18, frame.top + frame.height / 2, "whole-run time (log scale)",
                          extra=f' transform="rotate(-90 18 {frame.top + frame.height / 2})"'))
    return parts


def svg_line(frame, points, colour, dashed):
    if not points:
        return []
    points = sorted(points)
    coordinates = " ".join(f"{frame.x(n):.1f},{frame.y(s):.1f}" for n, s in points)
    dash = ' stroke-dasharray="6,4"' if dashed else ""
    fill = "#fff" if dashed else colour
    parts = [f'<polyline points="{coordinates}" fill="none" stroke="{colour}" '
             f'stroke-width="2"{dash}/>']
    parts += [f'<circle cx="{frame.x(n):.1f}" cy="{frame.y(s):.1f}" r="3.5" fill="{fill}" '
              f'stroke="{colour}" stroke-width="1.5"/>' for n, s in points]
    return parts


def svg_legend(x, y, families):
    parts = [f'<line x1="{x}" y1="{y}" x2="{x + 30}" y2="{y}" stroke="#000" stroke-width="2"/>',
             svg_text(x + 38, y + 4, "pimgen", "start"),
             f'<line x1="{x}" y1="{y + 20}" x2="{x + 30}" y2="{y + 20}" stroke="#000" '
             f'stroke-width="2" stroke-dasharray="6,4"/>',
             svg_text(x + 38, y + 24, "lookup oracle", "start")]
    for index, family in enumerate(families):
        row_y = y + 52 + 20 * index
        colour = PALETTE[index % len(PALETTE)]
        parts.append(f'<rect x="{x}" y="{row_y - 6}" width="30" height="12" fill="{colour}"/>')
        parts.append(svg_text(x + 38, row_y + 4, family, "start"))
    return parts


def draw_svg(rows, title):
    """The whole-run times of rows as SVG text."""
    series = plot_series(rows)
    points = [point for lines in series.values() for line in lines.values() for point in line]
    if not points:
        raise BenchError("nothing to plot: no timed case belongs to a family")
    n_values = [n for n, _ in points]
    seconds = [s for _, s in points]
    frame = Frame((min(n_values) - 1, max(n_values) + 1),
                  (math.floor(math.log10(min(seconds))), math.ceil(math.log10(max(seconds)))))
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="860" height="500" '
             f'viewBox="0 0 860 500">', '<rect width="860" height="500" fill="#fff"/>',
             svg_text(frame.left + frame.width / 2, 24, title, size=14)]
    parts += svg_axes(frame)
    for index, (family, lines) in enumerate(series.items()):
        colour = PALETTE[index % len(PALETTE)]
        parts += svg_line(frame, lines["lookup"], colour, True)
        parts += svg_line(frame, lines["pimgen"], colour, False)
    parts += svg_legend(frame.left + frame.width + 25, frame.top + 10, list(series))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def write_svg(path, rows, title):
    with open(path, "w") as out:
        out.write(draw_svg(rows, title))
