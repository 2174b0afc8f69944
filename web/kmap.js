// The Karnaugh map of 1 to 6 variables as SVG text, and the same map as
// LaTeX for the karnaugh-map package. Rows carry the first floor(n / 2)
// variables and columns the rest, both in Gray-code order, so that cells
// side by side (the edges wrapping round) differ in one variable.

// Cell side and the room for the axis labels, in SVG units.
const CELL = 48;
const MARGIN_LEFT = 64;
const MARGIN_TOP = 64;
// Each loop is drawn a little further inside its cells than the one before,
// so that loops over the same cells stay apart; this many steps, then again.
const INSET_STEPS = 5;
// Loop colours, dark enough for a 3:1 contrast on the white cells.
export const LOOP_COLOURS = ["#c0392b", "#1f618d", "#1e8449", "#7d3c98", "#b9770e",
                             "#117a65", "#a93226", "#2e4053"];

function gray(index) {
    return index ^ (index >> 1);
}

// The map's shape: rowBits variables on the rows, colBits on the columns.
export function mapShape(n) {
    const rowBits = Math.floor(n / 2);
    const colBits = n - rowBits;
    return {rowBits, colBits, rows: 1 << rowBits, cols: 1 << colBits};
}

// The point shown in row r and column c.
export function cellPoint(shape, row, col) {
    return (gray(row) << shape.colBits) | gray(col);
}

// The positions along one axis of length 2^bits whose Gray code matches
// (ones, dashes) on that axis's bits.
function axisPositions(bits, ones, dashes) {
    const positions = [];
    for (let position = 0; position < 1 << bits; ++position) {
        if (((gray(position) & ~dashes) & ((1 << bits) - 1)) === ones) {
            positions.push(position);
        }
    }
    return positions;
}

// The positions as runs {start, length} round a cycle of the axis length;
// a run that wraps starts near the end and runs past it.
export function cyclicRuns(positions, length) {
    if (positions.length === length) {
        return [{start: 0, length}];
    }
    const inSet = new Array(length).fill(false);
    positions.forEach((p) => {
        inSet[p] = true;
    });
    // Start scanning just after a gap, so that no run is split at 0.
    const gap = inSet.indexOf(false);
    const runs = [];
    for (let k = 1; k <= length; ++k) {
        const p = (gap + k) % length;
        if (!inSet[p]) {
            continue;
        }
        const previous = (p + length - 1) % length;
        if (inSet[previous] && runs.length) {
            ++runs[runs.length - 1].length;
        } else {
            runs.push({start: p, length: 1});
        }
    }
    return runs;
}

function escapeXml(text) {
    return String(text).replace(/[&<>"]/g, (c) => ({"&": "&amp;", "<": "&lt;", ">": "&gt;",
                                                    '"': "&quot;"})[c]);
}

function bitsLabel(value, bits) {
    return bits ? value.toString(2).padStart(bits, "0") : "";
}

// The SVG of the map: values is a function point -> "1", "0" or "-"; primes
// a list of {ones, dashes, text, essential}; names the variable names;
// id makes the map's clip path unique in the page.
export function mapSvg(n, names, values, primes, title, id) {
    const shape = mapShape(n);
    const width = MARGIN_LEFT + shape.cols * CELL + 8;
    const height = MARGIN_TOP + shape.rows * CELL + 8;
    const rowNames = names.slice(0, shape.rowBits).join("");
    const colNames = names.slice(shape.rowBits).join("");
    const parts = [];
    parts.push(`<svg xmlns="http://www.w3.org/2000/svg" class="kmap" viewBox="0 0 ${width} ${height}" ` +
               `width="${width}" height="${height}" role="img" ` +
               `aria-label="Karnaugh map of ${escapeXml(title)}">`);
    parts.push(`<title>${escapeXml(title)}</title>`);
    parts.push(`<defs><clipPath id="clip-${id}"><rect x="${MARGIN_LEFT}" y="${MARGIN_TOP}" ` +
               `width="${shape.cols * CELL}" height="${shape.rows * CELL}"/></clipPath></defs>`);
    parts.push(`<style>.kmap text{font-family:sans-serif;fill:#111}.kmap .value{font-size:18px}` +
               `.kmap .index{font-size:9px;fill:#555}.kmap .axis{font-size:13px}` +
               `.kmap .names{font-size:15px;font-style:italic}</style>`);
    // The corner: row names below the diagonal, column names above it.
    parts.push(`<line x1="${MARGIN_LEFT - 40}" y1="${MARGIN_TOP - 40}" x2="${MARGIN_LEFT}" ` +
               `y2="${MARGIN_TOP}" stroke="#111"/>`);
    parts.push(`<text class="names" x="${MARGIN_LEFT - 2}" y="${MARGIN_TOP - 30}" ` +
               `text-anchor="end">${escapeXml(colNames)}</text>`);
    parts.push(`<text class="names" x="${MARGIN_LEFT - 36}" y="${MARGIN_TOP - 4}">${escapeXml(rowNames)}</text>`);
    for (let col = 0; col < shape.cols; ++col) {
        parts.push(`<text class="axis" x="${MARGIN_LEFT + col * CELL + CELL / 2}" y="${MARGIN_TOP - 8}" ` +
                   `text-anchor="middle">${bitsLabel(gray(col), shape.colBits)}</text>`);
    }
    for (let row = 0; row < shape.rows; ++row) {
        parts.push(`<text class="axis" x="${MARGIN_LEFT - 6}" y="${MARGIN_TOP + row * CELL + CELL / 2 + 5}" ` +
                   `text-anchor="end">${bitsLabel(gray(row), shape.rowBits)}</text>`);
    }
    for (let row = 0; row < shape.rows; ++row) {
        for (let col = 0; col < shape.cols; ++col) {
            const point = cellPoint(shape, row, col);
            const x = MARGIN_LEFT + col * CELL;
            const y = MARGIN_TOP + row * CELL;
            const value = values(point);
            parts.push(`<g class="cell" data-point="${point}"><rect x="${x}" y="${y}" width="${CELL}" ` +
                       `height="${CELL}" fill="${value === "1" ? "#fff" : value === "-" ? "#f3f3f3" : "#fafafa"}" ` +
                       `stroke="#666"/><text class="index" x="${x + 3}" y="${y + 11}">${point}</text>` +
                       `<text class="value" x="${x + CELL / 2}" y="${y + CELL / 2 + 7}" text-anchor="middle">` +
                       `${value === "-" ? "\u00d7" : value === "1" ? "1" : ""}</text></g>`);
        }
    }
    parts.push(`<g clip-path="url(#clip-${id})">`);
    primes.forEach((prime, index) => {
        const rowMask = (1 << shape.rowBits) - 1;
        const colMask = (1 << shape.colBits) - 1;
        const rowRuns = cyclicRuns(axisPositions(shape.rowBits, (prime.ones >>> shape.colBits) & rowMask,
                                                 (prime.dashes >>> shape.colBits) & rowMask),
                                   shape.rows);
        const colRuns = cyclicRuns(axisPositions(shape.colBits, prime.ones & colMask,
                                                 prime.dashes & colMask),
                                   shape.cols);
        const inset = 3 + (index % INSET_STEPS) * 2.5;
        const colour = LOOP_COLOURS[index % LOOP_COLOURS.length];
        const classes = ["loop", prime.essential ? "essential" : ""];
        parts.push(`<g class="${classes.join(" ").trim()}" data-prime="${index}" stroke="${colour}" ` +
                   `fill="${colour}" fill-opacity="0.08" stroke-width="${prime.essential ? 3.5 : 2}" ` +
                   `${prime.essential ? "" : 'stroke-dasharray="6 3"'}><title>${prime.text || ""}</title>`);
        for (const rowRun of rowRuns) {
            for (const colRun of colRuns) {
                // A run past the edge is drawn again one period back, and
                // the clip leaves both pieces open at the map's edge.
                for (const rowShift of rowRun.start + rowRun.length > shape.rows ? [0, -shape.rows] : [0]) {
                    for (const colShift of colRun.start + colRun.length > shape.cols ? [0, -shape.cols] : [0]) {
                        const x = MARGIN_LEFT + (colRun.start + colShift) * CELL + inset;
                        const y = MARGIN_TOP + (rowRun.start + rowShift) * CELL + inset;
                        parts.push(`<rect x="${x}" y="${y}" width="${colRun.length * CELL - 2 * inset}" ` +
                                   `height="${rowRun.length * CELL - 2 * inset}" rx="${CELL / 3}"/>`);
                    }
                }
            }
        }
        parts.push("</g>");
    });
    parts.push("</g></svg>");
    return parts.join("");
}

// The map as LaTeX for the karnaugh-map package (up to 4 variables with the
// loops; 5 and 6 variables as two and four 4 x 4 maps of its z axis, with
// the terms alone).
export function mapLatex(n, names, minterms, dontCares, primes) {
    const shape = mapShape(n);
    const lines = ["% \\usepackage{karnaugh-map}"];
    const xSize = Math.min(shape.cols, 4);
    const ySize = Math.min(shape.rows, 4);
    const zSize = 2 ** n / (xSize * ySize);
    // The package's x axis holds the lowest variables, then y, then z (the
    // maps side by side from 5 variables on).
    const xBits = Math.log2(xSize);
    const yBits = Math.log2(ySize);
    const label = (from, to) => names.slice(from, to).map((name) => `$${name}$`).join("");
    const xLabel = label(n - xBits, n);
    const yLabel = label(n - xBits - yBits, n - xBits);
    const zLabel = label(0, n - xBits - yBits);
    lines.push(`\\begin{karnaugh-map}[${xSize}][${ySize}][${zSize}][${xLabel}][${yLabel}]` +
               (zSize > 1 ? `[${zLabel}]` : ""));
    lines.push(`\\minterms{${minterms.join(",")}}`);
    if (dontCares.length) {
        lines.push(`\\indeterminants{${dontCares.join(",")}}`);
    }
    lines.push("\\autoterms[0]");
    if (n <= 4) {
        for (const prime of primes) {
            lines.push(latexImplicant(shape, prime));
        }
    }
    lines.push("\\end{karnaugh-map}", "");
    return lines.join("\n");
}

function latexImplicant(shape, prime) {
    const rowMask = (1 << shape.rowBits) - 1;
    const colMask = (1 << shape.colBits) - 1;
    const rowRuns = cyclicRuns(axisPositions(shape.rowBits, (prime.ones >>> shape.colBits) & rowMask,
                                             (prime.dashes >>> shape.colBits) & rowMask), shape.rows);
    const colRuns = cyclicRuns(axisPositions(shape.colBits, prime.ones & colMask, prime.dashes & colMask),
                               shape.cols);
    const rowRun = rowRuns[0];
    const colRun = colRuns[0];
    const rowWraps = rowRun.start + rowRun.length > shape.rows;
    const colWraps = colRun.start + colRun.length > shape.cols;
    const at = (row, col) => cellPoint(shape, row % shape.rows, col % shape.cols);
    const rowEnd = rowRun.start + rowRun.length - 1;
    const colEnd = colRun.start + colRun.length - 1;
    if (rowWraps && colWraps) {
        return "\\implicantcorner";
    }
    if (colWraps) {
        return `\\implicantedge{${at(rowRun.start, colRun.start)}}{${at(rowEnd, shape.cols - 1)}}` +
               `{${at(rowRun.start, 0)}}{${at(rowEnd, colEnd)}}`;
    }
    if (rowWraps) {
        return `\\implicantedge{${at(rowRun.start, colRun.start)}}{${at(shape.rows - 1, colEnd)}}` +
               `{${at(0, colRun.start)}}{${at(rowEnd, colEnd)}}`;
    }
    return `\\implicant{${at(rowRun.start, colRun.start)}}{${at(rowEnd, colEnd)}}`;
}
