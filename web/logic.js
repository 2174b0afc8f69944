// The page's logic without the page: number lists, prime texts, the prime
// chart and its essentials, the tabular method's generations, PLA text both
// ways, the address, and the exports. Nothing here touches the document.

// The most variables the page takes: it keeps a table of 2^n points.
export const MAX_VARIABLES = 24;
// The map is drawn up to this many variables (an 8 x 8 map).
export const MAP_MAX_VARIABLES = 6;
// The truth table to click has 2^n rows; 64 still fit on a screen or two.
export const TABLE_MAX_VARIABLES = 6;
// The tabular method is shown step by step up to this many variables.
export const TABULAR_MAX_VARIABLES = 8;
// The chart is drawn while primes x ON points stays below this many cells.
export const CHART_MAX_CELLS = 40000;
// Primes listed one by one (focusable, linked to the map) up to this count;
// above it the list is text, cut at LIST_MAX_LINES lines.
export const LIST_MAX_ITEMS = 2000;
export const LIST_MAX_LINES = 20000;
// The essentials are found while the primes' points add up to at most this.
export const ESSENTIALS_MAX_WORK = 1 << 26;
// Long loops over the primes pause after this many, for the page to go on.
export const PAUSE_EVERY = 50000;

// Default names: A, B, C, ... for up to 26 variables, x1, x2, ... beyond.
export function defaultNames(n) {
    return Array.from({length: n}, (_, i) => (n <= 26 ? String.fromCharCode(65 + i) : `x${i + 1}`));
}

// Parses "4, 8, 10-12" into numbers; throws Error with a message that names
// the bad piece. Ranges are inclusive.
export function parseNumbers(text, n, what) {
    const numbers = [];
    const limit = 2 ** n;
    for (const piece of text.split(/[\s,;]+/)) {
        if (piece === "") {
            continue;
        }
        const range = /^(\d+)(?:-(\d+))?$/.exec(piece);
        if (!range) {
            throw new Error(`${what}: "${piece}" is not a number or a range`);
        }
        const first = Number(range[1]);
        const last = range[2] === undefined ? first : Number(range[2]);
        if (last < first) {
            throw new Error(`${what}: the range "${piece}" runs backwards`);
        }
        if (last >= limit) {
            throw new Error(`${what}: ${last} does not fit in ${n} variables (at most ${limit - 1})`);
        }
        for (let number = first; number <= last; ++number) {
            numbers.push(number);
        }
    }
    return numbers;
}

// The text of a prime: position p holds bit n - 1 - p.
// Primes are over the low min(n, 32) bits; positions further left are 0.
export function primeText(n, ones, dashes) {
    let text = "";
    for (let position = 0; position < n; ++position) {
        const bit = n - 1 - position;
        if (bit >= 32) {
            text += "0";
        } else {
            text += (dashes >>> bit) & 1 ? "-" : (ones >>> bit) & 1 ? "1" : "0";
        }
    }
    return text;
}

// The texts of the primes from first up to (not including) last, the same
// as primeText gives: written as bytes and decoded at once, which is many
// times faster than building millions of strings a character at a time.
export function primeTexts(n, ones, dashes, first, last) {
    const width = n + 1;
    const bytes = new Uint8Array((last - first) * width);
    const DASH = 45;
    const ZERO = 48;
    const ONE = 49;
    const NEWLINE = 10;
    let at = 0;
    for (let i = first; i < last; ++i) {
        for (let position = 0; position < n; ++position) {
            const bit = n - 1 - position;
            bytes[at++] = bit >= 32 ? ZERO : (dashes[i] >>> bit) & 1 ? DASH : (ones[i] >>> bit) & 1 ? ONE : ZERO;
        }
        bytes[at++] = NEWLINE;
    }
    const texts = new TextDecoder().decode(bytes).split("\n");
    texts.pop();
    return texts;
}

// The prime as a product of literals, A B' C; "1" for the cube of every point.
export function primeProduct(text, names) {
    const literals = [];
    for (let position = 0; position < text.length; ++position) {
        if (text[position] === "1") {
            literals.push(names[position]);
        } else if (text[position] === "0") {
            literals.push(names[position] + "\u2032");
        }
    }
    return literals.length ? literals.join("") : "1";
}

// Calls visit(point) for every point of the cube (ones, dashes).
export function forEachPoint(ones, dashes, visit) {
    let sub = dashes;
    for (;;) {
        visit((ones | sub) >>> 0);
        if (sub === 0) {
            break;
        }
        sub = (sub - 1) & dashes;
    }
}

// The number of points of a cube with this dash mask.
export function pointCount(dashes) {
    let count = 1;
    for (let d = dashes; d; d &= d - 1) {
        count *= 2;
    }
    return count;
}

// Which primes are essential: the only prime over some ON point. Returns
// {essential: Uint8Array per prime, sole: Map point -> prime} or null when
// the work would pass ESSENTIALS_MAX_WORK. pause, when given, is awaited
// now and then, so that the page can go on between the steps.
export async function findEssentials(n, minterms, ones, dashes, pause) {
    let work = 0;
    for (let i = 0; i < ones.length; ++i) {
        work += pointCount(dashes[i]);
        if (work > ESSENTIALS_MAX_WORK) {
            return null;
        }
    }
    // coverer[p]: -1 none yet, -2 several, else the one prime over p.
    const coverer = new Int32Array(2 ** n).fill(-1);
    for (let i = 0; i < ones.length; ++i) {
        forEachPoint(ones[i], dashes[i], (point) => {
            coverer[point] = coverer[point] === -1 ? i : -2;
        });
        if (pause && i % PAUSE_EVERY === PAUSE_EVERY - 1) {
            await pause();
        }
    }
    const essential = new Uint8Array(ones.length);
    const sole = new Map();
    for (const point of minterms) {
        if (coverer[point] >= 0) {
            essential[coverer[point]] = 1;
            sole.set(point, coverer[point]);
        }
    }
    return {essential, sole};
}

// The distinct ON points, ascending, with the don't-cares taken out (a
// number given as both is a don't-care, as the library reads it). A table
// of the 2^n points sorts them in one pass.
export function onPoints(n, minterms, dontCares) {
    const role = new Uint8Array(2 ** n);
    for (const m of minterms) {
        role[m] = 1;
    }
    for (const d of dontCares) {
        role[d] = 2;
    }
    const on = [];
    for (let point = 0; point < role.length; ++point) {
        if (role[point] === 1) {
            on.push(point);
        }
    }
    return on;
}

// ------------------------------------------------------- the tabular method

function ones32(value) {
    let count = 0;
    for (let v = value; v; v &= v - 1) {
        ++count;
    }
    return count;
}

// The tabular (Quine-McCluskey) method, kept generation by generation for
// the page: generations[g] is a list of terms {ones, dashes, points, used},
// sorted by the count of ones and then by points; a term is used when it
// combined into the next generation. primes are the terms never used.
export function tabularSteps(n, minterms, dontCares) {
    const start = [...new Set([...minterms, ...dontCares])].sort((a, b) => a - b);
    let terms = start.map((m) => ({ones: m, dashes: 0, points: [m], used: false}));
    const generations = [];
    while (terms.length) {
        terms.sort((a, b) => ones32(a.ones) - ones32(b.ones) || a.points[0] - b.points[0] ||
                             a.dashes - b.dashes);
        generations.push(terms);
        const next = new Map();
        const byOnes = new Map();
        for (const term of terms) {
            const key = ones32(term.ones);
            if (!byOnes.has(key)) {
                byOnes.set(key, []);
            }
            byOnes.get(key).push(term);
        }
        for (const [count, group] of byOnes) {
            const above = byOnes.get(count + 1) || [];
            for (const low of group) {
                for (const high of above) {
                    const diff = (low.ones ^ high.ones) >>> 0;
                    if (low.dashes !== high.dashes || (diff & (diff - 1)) !== 0 ||
                        (high.ones & diff) === 0) {
                        continue;
                    }
                    low.used = true;
                    high.used = true;
                    const key = `${low.ones}/${(low.dashes | diff) >>> 0}`;
                    if (!next.has(key)) {
                        const points = [...low.points, ...high.points].sort((a, b) => a - b);
                        next.set(key, {ones: low.ones, dashes: (low.dashes | diff) >>> 0, points,
                                       used: false});
                    }
                }
            }
        }
        terms = [...next.values()];
    }
    const primes = [];
    for (const generation of generations) {
        for (const term of generation) {
            if (!term.used) {
                primes.push(term);
            }
        }
    }
    return {generations, primes, countOnes: ones32};
}

// ---------------------------------------------------------------- PLA text

const PLA_TYPES = ["f", "fd", "fr", "fdr", "r", "dr"];

// Reads a PLA into {n, names, outputNames, outputs: [{minterms, dontCares}]}
// by expanding its cubes point by point; outputs is null above MAX_VARIABLES
// inputs. Throws Error("line L: ...").
export function parsePla(text) {
    let n = -1;
    let outputs = -1;
    let type = "fd";
    let names = null;
    let outputNames = null;
    const cubes = [];
    const lines = text.split(/\r?\n/);
    lines.forEach((raw, index) => {
        const line = raw.replace(/#.*/, "").trim();
        const where = `line ${index + 1}`;
        if (line === "") {
            return;
        }
        if (line.startsWith(".")) {
            const [keyword, ...rest] = line.split(/\s+/);
            if (keyword === ".i") {
                n = Number(rest[0]);
            } else if (keyword === ".o") {
                outputs = Number(rest[0]);
            } else if (keyword === ".ilb") {
                names = rest;
            } else if (keyword === ".ob") {
                outputNames = rest;
            } else if (keyword === ".type") {
                if (!PLA_TYPES.includes(rest[0])) {
                    throw new Error(`${where}: unknown .type ${rest[0]}`);
                }
                type = rest[0];
            } else if (keyword === ".e" || keyword === ".end") {
                lines.length = index + 1;
            }
            return;
        }
        const fields = line.split(/\s+/);
        const inputPart = fields[0];
        const outputPart = fields.slice(1).join("") || "1";
        if (!/^[01\-]*$/.test(inputPart) || !/^[01\-~234]*$/.test(outputPart)) {
            throw new Error(`${where}: "${line}" is not a cube`);
        }
        cubes.push({inputPart, outputPart, where});
    });
    if (n < 0 && cubes.length) {
        n = cubes[0].inputPart.length;
    }
    if (outputs < 0) {
        outputs = cubes.length ? cubes[0].outputPart.length : 1;
    }
    if (!(n >= 0) || !Number.isInteger(n)) {
        throw new Error(".i must be a whole number");
    }
    const header = {
        n,
        names: names && names.length === n ? names : defaultNames(n),
        outputNames: outputNames && outputNames.length === outputs
                         ? outputNames : Array.from({length: outputs}, (_, j) => `f${j}`),
    };
    if (n > MAX_VARIABLES) {
        // Too wide to expand point by point: the library's calls alone
        // (shared primes, cover) take it.
        return Object.assign(header, {outputs: null});
    }
    const size = 2 ** n;
    const sets = Array.from({length: outputs}, () => ({on: new Uint8Array(size),
                                                        dc: new Uint8Array(size),
                                                        off: new Uint8Array(size)}));
    for (const cube of cubes) {
        if (cube.inputPart.length !== n || cube.outputPart.length !== outputs) {
            throw new Error(`${cube.where}: a cube of ${n} inputs and ${outputs} outputs was expected`);
        }
        let ones = 0;
        let dashes = 0;
        for (let position = 0; position < n; ++position) {
            const bit = 2 ** (n - 1 - position);
            if (cube.inputPart[position] === "1") {
                ones += bit;
            } else if (cube.inputPart[position] === "-") {
                dashes += bit;
            }
        }
        for (let j = 0; j < outputs; ++j) {
            const mark = cube.outputPart[j];
            const set = mark === "1" || mark === "4" ? sets[j].on
                        : mark === "-" || mark === "2" ? sets[j].dc
                        : mark === "0" || mark === "3" ? sets[j].off : null;
            if (set === null || (set === sets[j].off && !type.includes("r"))) {
                continue;
            }
            forEachPoint(ones, dashes, (point) => {
                set[point] = 1;
            });
        }
    }
    const functions = sets.map(({on, dc, off}) => {
        const minterms = [];
        const dontCares = [];
        for (let point = 0; point < size; ++point) {
            const given = on[point] ? "on" : dc[point] ? "dc" : off[point] ? "off" : "";
            let role;
            if (type === "f") {
                role = on[point] ? "on" : "off";
            } else if (type === "fd") {
                role = dc[point] ? "dc" : on[point] ? "on" : "off";
            } else if (type === "fr" || type === "fdr") {
                role = given === "" ? "dc" : given;
            } else if (type === "r") {
                role = off[point] ? "off" : "on";
            } else {
                role = off[point] ? "off" : dc[point] ? "dc" : "on";
            }
            if (role === "on") {
                minterms.push(point);
            } else if (role === "dc") {
                dontCares.push(point);
            }
        }
        return {minterms, dontCares};
    });
    return Object.assign(header, {outputs: functions});
}

// The primes as one PLA. shared, when given, holds the multi-output primes
// as "inputs outputs" lines, and they are the cubes; otherwise each
// output's primes are, a prime of several outputs one cube with a 1 under
// each of them.
export function primesPla(problem, results, shared) {
    let cubes = shared;
    if (!cubes) {
        const rows = new Map();
        results.forEach((result, j) => {
            for (const text of result.texts) {
                if (!rows.has(text)) {
                    rows.set(text, new Array(results.length).fill("0"));
                }
                rows.get(text)[j] = "1";
            }
        });
        cubes = [...rows].map(([text, marks]) => `${text} ${marks.join("")}`);
    }
    return [`.i ${problem.n}`, `.o ${problem.outputNames.length}`, `.ilb ${problem.names.join(" ")}`,
            `.ob ${problem.outputNames.join(" ")}`, `.p ${cubes.length}`, ...cubes, ".e", ""].join("\n");
}

// ----------------------------------------------------------------- address

// The address part of a function given by numbers: n=4&m=4,8&d=9.
export function numbersHash(n, minterms, dontCares, names) {
    const parts = [`n=${n}`, `m=${compactList(minterms)}`];
    if (dontCares.length) {
        parts.push(`d=${compactList(dontCares)}`);
    }
    if (names && names.join(",") !== defaultNames(n).join(",")) {
        parts.push(`v=${encodeURIComponent(names.join(","))}`);
    }
    return parts.join("&");
}

// 4,5,6,7,9 as 4-7,9: the address stays short for blocks of points.
export function compactList(numbers) {
    const sorted = [...new Set(numbers)].sort((a, b) => a - b);
    const pieces = [];
    for (let i = 0; i < sorted.length;) {
        let j = i;
        while (j + 1 < sorted.length && sorted[j + 1] === sorted[j] + 1) {
            ++j;
        }
        pieces.push(j >= i + 2 ? `${sorted[i]}-${sorted[j]}` : sorted.slice(i, j + 1).join(","));
        i = j + 1;
    }
    return pieces.join(",");
}

// The fields of an address part: {n, m, d, v, pla}, each a string or undefined.
export function readHash(hash) {
    const fields = {};
    for (const piece of hash.replace(/^#/, "").split("&")) {
        const equals = piece.indexOf("=");
        if (equals > 0) {
            fields[piece.slice(0, equals)] = piece.slice(equals + 1);
        }
    }
    return fields;
}

function toBase64Url(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64Url(text) {
    const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// A PLA for the address: deflated, then base64url.
export async function packText(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
    return toBase64Url(new Uint8Array(await new Response(stream).arrayBuffer()));
}

export async function unpackText(packed) {
    const stream = new Blob([fromBase64Url(packed)]).stream()
                       .pipeThrough(new DecompressionStream("deflate-raw"));
    return new Response(stream).text();
}
