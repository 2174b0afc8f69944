// The page's logic without a browser (node's test runner): the prime texts,
// the tabular method against a plain search over every cube, the map's runs
// round its edges, PLA types, number lists and the essentials.

import assert from "node:assert/strict";
import {test} from "node:test";

import {cyclicRuns, mapShape, cellPoint} from "../kmap.js";
import * as logic from "../logic.js";

function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}

// Every prime of ON u DC by looking at every cube: an implicant none of
// whose one-dash widenings is an implicant.
function plainPrimes(n, table) {
    const implicant = (ones, dashes) => {
        let all = true;
        logic.forEachPoint(ones, dashes, (point) => {
            all = all && table[point];
        });
        return all;
    };
    const primes = [];
    for (let dashes = 0; dashes < 2 ** n; ++dashes) {
        for (let ones = 0; ones < 2 ** n; ++ones) {
            if ((ones & dashes) || !implicant(ones, dashes)) {
                continue;
            }
            let widens = false;
            for (let bit = 0; bit < n && !widens; ++bit) {
                if (!(dashes & (1 << bit))) {
                    widens = implicant(ones & ~(1 << bit), dashes | (1 << bit));
                }
            }
            if (!widens) {
                primes.push(logic.primeText(n, ones, dashes));
            }
        }
    }
    return primes.sort();
}

test("the tabular method finds the primes of a plain search over every cube", () => {
    const next = generator(7);
    for (let round = 0; round < 60; ++round) {
        const n = 1 + (round % 6);
        const minterms = [];
        const dontCares = [];
        const table = new Array(2 ** n).fill(false);
        for (let point = 0; point < 2 ** n; ++point) {
            const draw = next();
            if (draw < 0.45) {
                minterms.push(point);
                table[point] = true;
            } else if (draw < 0.6) {
                dontCares.push(point);
                table[point] = true;
            }
        }
        const steps = logic.tabularSteps(n, minterms, dontCares);
        const texts = steps.primes.map((term) => logic.primeText(n, term.ones, term.dashes)).sort();
        assert.deepEqual(texts, plainPrimes(n, table), `n=${n} m=${minterms} d=${dontCares}`);
    }
});

test("prime texts written as bytes equal those written one by one", () => {
    const next = generator(3);
    for (const n of [0, 1, 5, 20, 32, 34]) {
        const count = 50;
        const mask = n >= 32 ? 0xffffffff : 2 ** n - 1;
        const dashes = Uint32Array.from({length: count}, () => (next() * 2 ** 32) & mask);
        const ones = Uint32Array.from({length: count}, (_, i) => (next() * 2 ** 32) & mask & ~dashes[i]);
        const expected = Array.from({length: count}, (_, i) => logic.primeText(n, ones[i], dashes[i]));
        assert.deepEqual(logic.primeTexts(n, ones, dashes, 0, count), expected, `n=${n}`);
        assert.deepEqual(logic.primeTexts(n, ones, dashes, 10, 20), expected.slice(10, 20));
    }
    assert.equal(logic.primeText(4, 0b1010, 0b0101), "1-1-");
});

test("runs round an axis: plain, wrapping, split, whole", () => {
    const cases = [
        [[1, 2], 4, [{start: 1, length: 2}]],
        [[0, 3], 4, [{start: 3, length: 2}]],
        [[0, 1, 2, 3], 4, [{start: 0, length: 4}]],
        [[1, 2, 5, 6], 8, [{start: 1, length: 2}, {start: 5, length: 2}]],
        [[0, 7, 3, 4], 8, [{start: 3, length: 2}, {start: 7, length: 2}]],
        [[0], 1, [{start: 0, length: 1}]],
    ];
    for (const [positions, length, runs] of cases) {
        assert.deepEqual(cyclicRuns(positions, length), runs, `${positions} of ${length}`);
    }
});

test("neighbouring cells of the map differ in one variable, edges included", () => {
    for (let n = 1; n <= 6; ++n) {
        const shape = mapShape(n);
        const seen = new Set();
        for (let row = 0; row < shape.rows; ++row) {
            for (let col = 0; col < shape.cols; ++col) {
                const point = cellPoint(shape, row, col);
                seen.add(point);
                for (const other of [cellPoint(shape, row, (col + 1) % shape.cols),
                                     cellPoint(shape, (row + 1) % shape.rows, col)]) {
                    const diff = point ^ other;
                    assert.ok(diff === 0 || (diff & (diff - 1)) === 0, `n=${n} ${point} ${other}`);
                }
            }
        }
        assert.equal(seen.size, 2 ** n);
    }
});

test("PLA types give each output its ON and don't-care points", () => {
    const cubes = "1- 1\n01 -\n00 0\n";
    const expected = {
        f: [[2, 3], []],
        fd: [[2, 3], [1]],
        fr: [[2, 3], [1]],
        fdr: [[2, 3], [1]],
        r: [[1, 2, 3], []],
        dr: [[2, 3], [1]],
    };
    for (const [type, [minterms, dontCares]] of Object.entries(expected)) {
        const parsed = logic.parsePla(`.i 2\n.o 1\n.type ${type}\n${cubes}.e\n`);
        assert.deepEqual(parsed.outputs[0], {minterms, dontCares}, type);
    }
    const named = logic.parsePla(".i 2\n.o 2\n.ilb p q\n.ob x y\n1- 10\n-1 01\n");
    assert.deepEqual(named.names, ["p", "q"]);
    assert.deepEqual(named.outputs.map((output) => output.minterms), [[2, 3], [1, 3]]);
    assert.throws(() => logic.parsePla(".i 2\n.o 1\n1 1\n"), /line 3: a cube of 2 inputs/);
    assert.throws(() => logic.parsePla(".i 2\n.type q\n"), /unknown \.type q/);
});

test("number lists: ranges both ways, and the faults named", () => {
    assert.deepEqual(logic.parseNumbers("4, 8 10-12;15", 4, "m"), [4, 8, 10, 11, 12, 15]);
    assert.equal(logic.compactList([15, 4, 8, 10, 11, 12, 4]), "4,8,10-12,15");
    assert.equal(logic.compactList([1, 2]), "1,2");
    assert.throws(() => logic.parseNumbers("16", 4, "m"), /16 does not fit in 4 variables/);
    assert.throws(() => logic.parseNumbers("5-3", 4, "m"), /runs backwards/);
    assert.throws(() => logic.parseNumbers("x", 4, "m"), /"x" is not a number/);
    assert.deepEqual(logic.readHash("#n=4&m=4,8&d="), {n: "4", m: "4,8", d: ""});
});

test("the essentials of the README's example, and an address's PLA round trip", async () => {
    const ones = Uint32Array.from([0b1010, 0b1000, 0b1000, 0b0100]);
    const dashes = Uint32Array.from([0b0101, 0b0110, 0b0011, 0b1000]);
    const on = logic.onPoints(4, [4, 8, 10, 11, 12, 15], [9, 14]);
    const found = await logic.findEssentials(4, on, ones, dashes);
    assert.deepEqual([...found.essential], [1, 0, 0, 1]);
    assert.deepEqual([...found.sole.entries()].sort((a, b) => a[0] - b[0]), [[4, 3], [15, 0]]);
    const pla = ".i 3\n.o 2\n1-0 10\n-11 11\n.e\n";
    assert.equal(await logic.unpackText(await logic.packText(pla)), pla);
});
