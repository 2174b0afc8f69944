// The page in a real browser: Debian's chromium, driven by playwright-core.
// Serves the wasm build folder on the loopback address, enters the README's
// example and checks the primes, the map's loops (read back from the SVG),
// the essentials, the linking, the exports and the address; a PLA of two
// outputs; the truth table by keyboard; cancel; and a random function of 20
// variables against the pimgen command. Logs the library call's time in the
// page beside the native library's, and writes a screenshot.
//
//   PIMGEN_WEB_ROOT     the wasm build folder (default: build-wasm)
//   PIMGEN_COMMAND      the native pimgen command (default: build/pimgen)
//   PIMGEN_PLA_COMMAND  the native pimgen-pla command (default: build/pimgen-pla)
//   PIMGEN_LIBRARY_CALL the native timing program (default: build/bench/pimgen-library-call)
//   PIMGEN_SCREENSHOT   where the screenshot goes (default: WEB_ROOT/screenshot.png)
//   CHROMIUM            the browser (default: chromium on PATH)

import {execFileSync, spawnSync} from "node:child_process";
import {createHash} from "node:crypto";
import {mkdtempSync, readFileSync, writeFileSync, existsSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {dirname, extname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";

import {chromium} from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const webRoot = resolve(process.env.PIMGEN_WEB_ROOT || join(root, "build-wasm"));
const command = resolve(process.env.PIMGEN_COMMAND || join(root, "build/pimgen"));
const plaCommand = resolve(process.env.PIMGEN_PLA_COMMAND || join(root, "build/pimgen-pla"));
const libraryCall = resolve(process.env.PIMGEN_LIBRARY_CALL || join(root, "build/bench/pimgen-library-call"));
const screenshotPath = resolve(process.env.PIMGEN_SCREENSHOT || join(webRoot, "screenshot.png"));
const scratch = mkdtempSync(join(tmpdir(), "pimgen-web-"));
// A run of the page waits at most this long for its results.
const RESULT_TIMEOUT_MS = 120000;
// Timed runs, of which the fastest is logged (the machine is shared).
const ROUNDS = 5;

// ----------------------------------------------------------------- harness

let passed = 0;
let failed = 0;
const results = [];

async function check(name, body) {
    try {
        await body();
        ++passed;
        console.log(`ok   ${name}`);
    } catch (error) {
        ++failed;
        console.log(`FAIL ${name}\n     ${String(error.stack || error).split("\n").slice(0, 4).join("\n     ")}`);
    }
}

function assertEqual(actual, expected, what) {
    const a = JSON.stringify(actual);
    const e = JSON.stringify(expected);
    if (a !== e) {
        throw new Error(`${what}: got ${a.slice(0, 400)}, expected ${e.slice(0, 400)}`);
    }
}

function assert(condition, what) {
    if (!condition) {
        throw new Error(what);
    }
}

// ------------------------------------------------------------------ server

const TYPES = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
               ".wasm": "application/wasm", ".png": "image/png"};

function serve() {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = join(webRoot, path === "/" ? "index.html" : path);
        if (!file.startsWith(webRoot) || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {"Content-Type": TYPES[extname(file)] || "application/octet-stream"});
        response.end(readFileSync(file));
    });
    return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

function browserPath() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

// ---------------------------------------------------------------- functions

// A seeded generator (the same numbers on every run and machine).
function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}

// Random function of n variables: each point ON with 50 %, else a don't-care with 10 %.
function randomFunction(n, seed) {
    const next = generator(seed);
    const minterms = [];
    const dontCares = [];
    for (let point = 0; point < 2 ** n; ++point) {
        const draw = next();
        if (draw < 0.5) {
            minterms.push(point);
        } else if (draw < 0.6) {
            dontCares.push(point);
        }
    }
    return {n, minterms, dontCares};
}

// The function as a description file, one .m or .d line per 16 numbers.
function descriptionText(fn) {
    const lines = [`.i ${fn.n}`];
    for (const [directive, numbers] of [[".m", fn.minterms], [".d", fn.dontCares]]) {
        for (let i = 0; i < numbers.length; i += 16) {
            lines.push(directive, numbers.slice(i, i + 16).join(" "));
        }
    }
    return lines.join("\n") + "\n";
}

// The primes of the pimgen command's report, in order.
function commandPrimes(path) {
    const report = execFileSync(command, [path], {maxBuffer: 1 << 30}).toString();
    const lines = report.split("\n");
    const start = lines.findIndex((line) => line.startsWith(".p "));
    const end = lines.indexOf(".end");
    return lines.slice(start + 1, end);
}

function nativeSeconds(path) {
    if (!existsSync(libraryCall)) {
        return null;
    }
    // The fastest of ROUNDS calls, as the page's figure is.
    let best = Infinity;
    for (let round = 0; round < ROUNDS; ++round) {
        const out = spawnSync(libraryCall, [path], {encoding: "utf8"}).stderr;
        best = Math.min(best, Number(/call_seconds=([0-9.]+)/.exec(out)[1]));
    }
    return best;
}

// Points of a prime text over n variables, ascending.
function textPoints(text) {
    let points = [0];
    for (const character of text) {
        const next = [];
        for (const p of points) {
            if (character !== "1") {
                next.push(p * 2);
            }
            if (character !== "0") {
                next.push(p * 2 + 1);
            }
        }
        points = next;
    }
    return points.sort((a, b) => a - b);
}

// ------------------------------------------------------------------- page

// Waits for the run after the first count runs of the page to end, and
// returns the status line it left.
async function waitForRun(page, count) {
    await page.waitForFunction((count) => window.pimgenPage && window.pimgenPage.state.runs > count &&
                               !window.pimgenPage.state.busy,
                               count, {timeout: RESULT_TIMEOUT_MS});
    return page.textContent("#status");
}

async function waitForResults(page) {
    return waitForRun(page, 0);
}

// Does action and waits for the run it starts.
async function runOf(page, action) {
    const count = await page.evaluate(() => window.pimgenPage.state.runs);
    await action();
    return waitForRun(page, count);
}

async function enterNumbers(page, n, minterms, dontCares) {
    await page.click("#tab-numbers");
    await page.fill("#variables", String(n));
    await page.fill("#minterms", minterms);
    await page.fill("#dontcares", dontCares);
    return runOf(page, () => page.click("#run"));
}

async function listedPrimes(page, output = 0) {
    return page.$$eval(`.output[data-output="${output}"] ol.primes li .text`, (items) => items.map((item) => item.textContent));
}

// Each loop's cells, read from the SVG: the cells whose centres lie inside
// one of the loop's rectangles (pieces past an edge are clipped away).
async function loopCells(page, output = 0) {
    return page.$$eval(`.output[data-output="${output}"] svg.kmap`, ([svg]) => {
        const cells = [...svg.querySelectorAll("g.cell")].map((cell) => {
            const rect = cell.querySelector("rect");
            return {point: Number(cell.dataset.point),
                    x: Number(rect.getAttribute("x")) + Number(rect.getAttribute("width")) / 2,
                    y: Number(rect.getAttribute("y")) + Number(rect.getAttribute("height")) / 2};
        });
        return [...svg.querySelectorAll("g.loop")].map((loop) => {
            const inside = new Set();
            for (const rect of loop.querySelectorAll("rect")) {
                const x = Number(rect.getAttribute("x"));
                const y = Number(rect.getAttribute("y"));
                const w = Number(rect.getAttribute("width"));
                const h = Number(rect.getAttribute("height"));
                for (const cell of cells) {
                    if (cell.x > x && cell.x < x + w && cell.y > y && cell.y < y + h) {
                        inside.add(cell.point);
                    }
                }
            }
            return {prime: Number(loop.dataset.prime), essential: loop.classList.contains("essential"),
                    cells: [...inside].sort((a, b) => a - b)};
        });
    });
}

async function downloaded(page, selector) {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
    return readFileSync(await download.path()).toString();
}

// ------------------------------------------------------------------- cases

const README_PRIMES = ["1-1-", "1--0", "10--", "-100"];

async function readmeExample(page, base) {
    await page.goto(base);
    await check("the README's example gives its primes in the report's order", async () => {
        const status = await enterNumbers(page, 4, "4,8,10,11,12,15", "9,14");
        assert(/4 primes/.test(status), `status: ${status}`);
        assertEqual(await listedPrimes(page), README_PRIMES, "primes");
    });
    await check("the map has one loop per prime over that prime's cells, essentials solid", async () => {
        const loops = await loopCells(page);
        assertEqual(loops.map((loop) => loop.cells), README_PRIMES.map(textPoints), "loop cells");
        assertEqual(loops.filter((loop) => loop.essential).map((loop) => loop.prime), [0, 3], "essential loops");
        const starred = await page.$$eval("ol.primes li.essential .text", (items) => items.map((i) => i.textContent));
        assertEqual(starred, ["1-1-", "-100"], "essential primes in the list");
        const labels = await page.$$eval("svg.kmap text.names", (texts) => texts.map((t) => t.textContent));
        assertEqual(labels.sort(), ["AB", "CD"], "axis names");
        const columns = await page.$$eval("svg.kmap text.axis", (texts) => texts.slice(0, 4).map((t) => t.textContent));
        assertEqual(columns, ["00", "01", "11", "10"], "Gray-code columns");
    });
    await check("hovering a prime lights its loop, hovering a loop lights its prime, focus too", async () => {
        await page.hover('ol.primes li[data-prime="2"]');
        assert(await page.$eval('g.loop[data-prime="2"]', (g) => g.classList.contains("lit")), "loop 2 lit");
        await page.hover("h1");
        assert(!(await page.$eval('g.loop[data-prime="2"]', (g) => g.classList.contains("lit"))), "loop 2 dark again");
        await page.hover('g.loop[data-prime="3"] rect', {force: true});
        assert(await page.$eval('ol.primes li[data-prime="3"]', (li) => li.classList.contains("lit")), "prime 3 lit");
        await page.hover("h1");
        await page.focus('ol.primes li[data-prime="1"]');
        assert(await page.$eval('g.loop[data-prime="1"]', (g) => g.classList.contains("lit")), "focus lights loop 1");
    });
    await check("the chart marks the columns of the essentials; the tabular method agrees", async () => {
        const shaded = await page.$$eval(".chart th.essential-col", (ths) => ths.map((th) => th.textContent));
        assertEqual(shaded, ["4", "15"], "columns covered once");
        assert(/the same as the library's/.test(await page.textContent(".tabular-check")), "tabular check");
        assert(/2 essential primes cover 5 of the 6/.test(await page.textContent(".cover")), "essentials note");
    });
    await check("the minimum cover from the library: on the page, in the list and on the map", async () => {
        const note = await page.textContent(".cover-result");
        assert(/proven minimum/.test(note) && /3 terms, 7 literals/.test(note), `cover note: ${note}`);
        const chosen = await page.$$eval("ol.primes li.chosen .text", (items) => items.map((i) => i.textContent));
        const loops = await page.$$eval("svg.kmap g.loop.chosen", (gs) => gs.map((g) => Number(g.dataset.prime)));
        assertEqual(loops.map((i) => README_PRIMES[i]), chosen, "chosen loops");
        assert(chosen.length === 3 && chosen.includes("1-1-") && chosen.includes("-100") &&
               (chosen.includes("1--0") || chosen.includes("10--")), `cover ${chosen}`);
    });
    await check("the address holds the function and opens it again", async () => {
        const hash = await page.evaluate(() => location.hash);
        assertEqual(hash, "#n=4&m=4,8,10-12,15&d=9,14", "hash");
        const other = await page.context().newPage();
        await other.goto(`${base}#n=4&m=4,8,10,11,12,15&d=9,14`);
        await waitForResults(other);
        assertEqual(await listedPrimes(other), README_PRIMES, "primes from the address");
        assertEqual(await other.evaluate(() => location.hash), "#n=4&m=4,8,10,11,12,15&d=9,14", "the address as written");
        await other.close();
    });
    await check("exports: PLA, JSON, SVG and LaTeX", async () => {
        const pla = await downloaded(page, '[data-export="pla"]');
        assertEqual(pla.split("\n").filter((line) => /^[01-]+ 1$/.test(line)).map((line) => line.split(" ")[0]),
                    README_PRIMES, "PLA cubes");
        assert(/^\.i 4$/m.test(pla) && /^\.p 4$/m.test(pla) && /^\.e$/m.test(pla), "PLA header");
        const json = JSON.parse(await downloaded(page, '[data-export="json"]'));
        assertEqual(json.outputs[0].primes, README_PRIMES, "JSON primes");
        assertEqual(json.outputs[0].essential, ["1-1-", "-100"], "JSON essentials");
        assert(json.coverProven === true && json.outputs[0].cover.length === 3, "JSON cover");
        const svg = await downloaded(page, '[data-export="svg"]');
        assert(svg.startsWith("<svg") && (svg.match(/class="loop/g) || []).length === 4, "SVG with 4 loops");
        const latex = await downloaded(page, '[data-export="latex"]');
        assert(latex.includes("\\begin{karnaugh-map}[4][4][1]") && latex.includes("\\minterms{4,8,10,11,12,15}") &&
               latex.includes("\\indeterminants{9,14}") && (latex.match(/\\implicant/g) || []).length === 4,
               `LaTeX: ${latex}`);
    });
    await page.hover("h1");
    await page.screenshot({path: screenshotPath, fullPage: false});
}

async function truthTableByKeyboard(page, base) {
    await check("the truth table works from the keyboard alone", async () => {
        await page.goto(`${base}#n=3&m=&d=`);
        await waitForResults(page);
        await page.focus("#tab-numbers");
        await page.keyboard.press("ArrowRight");
        assert(await page.isVisible("#panel-table"), "the truth table tab opened with the arrow key");
        for (const point of [5, 7]) {
            await page.focus(`#truth-table button[data-point="${point}"]`);
            await runOf(page, () => page.keyboard.press("Enter"));
        }
        // 6 twice: 1, then a don't-care.
        await page.focus('#truth-table button[data-point="6"]');
        await runOf(page, () => page.keyboard.press("Enter"));
        await page.focus('#truth-table button[data-point="6"]');
        await runOf(page, () => page.keyboard.press(" "));
        assertEqual(await page.inputValue("#minterms"), "5,7", "minterms");
        assertEqual(await page.inputValue("#dontcares"), "6", "don't-cares");
        assertEqual((await listedPrimes(page)).sort(), ["1-1", "11-"], "primes");
        // A click on the map's cell 7, under a loop, turns it to a don't-care.
        const box = await page.$eval('svg.kmap g.cell[data-point="7"] rect', (rect) => {
            const r = rect.getBoundingClientRect();
            return {x: r.x + r.width / 2, y: r.y + r.height / 2};
        });
        await runOf(page, () => page.mouse.click(box.x, box.y));
        assertEqual(await page.inputValue("#dontcares"), "6,7", "don't-cares after a click on the map");
    });
}

async function plaOfTwoOutputs(page, base) {
    const pla = ".i 3\n.o 2\n.ilb a b c\n.ob f g\n1-0 10\n-11 11\n.e\n";
    await check("a PLA of two outputs: one map per output, its primes, and the address", async () => {
        await page.goto(base);
        await waitForResults(page);
        await page.click("#tab-pla");
        // Dropped on the text box as a file, as from a file manager.
        await runOf(page, () => page.evaluate((text) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([text], "two.pla", {type: "text/plain"}));
            const box = document.getElementById("pla-text");
            box.dispatchEvent(new DragEvent("dragover", {dataTransfer: transfer, bubbles: true, cancelable: true}));
            box.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
        }, pla));
        assertEqual(await page.inputValue("#pla-text"), pla, "the dropped file in the text box");
        assertEqual((await listedPrimes(page, 0)).sort(), ["-11", "1-0", "11-"], "primes of f");
        assertEqual(await listedPrimes(page, 1), ["-11"], "primes of g");
        assertEqual(await page.$$eval("svg.kmap", (maps) => maps.length), 2, "maps");
        const shared = await page.$$eval(".shared-primes tbody tr", (rows) => rows.map((row) =>
            [...row.querySelectorAll("td")].slice(0, 2).map((td) => td.textContent).join(" ")));
        assertEqual(shared.sort(), ["-11 11", "1-0 10", "11- 10"], "shared primes from the library");
        const inCover = await page.$$eval(".shared-primes tbody tr.chosen td:first-child", (tds) => tds.map((td) => td.textContent));
        assertEqual(inCover.sort(), ["-11", "1-0"], "shared primes in the cover");
        const note = await page.textContent('.output[data-output="0"] .cover-result');
        assert(/f = ac′ \+ bc|f = bc \+ ac′/.test(note) && /all outputs together: 2 cubes/.test(note), `PLA cover: ${note}`);
        const svg = await downloaded(page, '[data-export="svg"]');
        assertEqual((svg.match(/<svg /g) || []).length, 3, "one SVG holding both maps");
        const exported = await downloaded(page, '[data-export="pla"]');
        assert(/^\.o 2$/m.test(exported) && /^-11 11$/m.test(exported) && /^\.ob f g$/m.test(exported),
               `exported PLA: ${exported}`);
        assertEqual(await page.$$eval("svg.kmap text.names", (t) => t.map((x) => x.textContent)), ["bc", "a", "bc", "a"], "names");
        const hash = await page.evaluate(() => location.hash);
        assert(hash.startsWith("#pla="), `hash ${hash}`);
        const other = await page.context().newPage();
        await other.goto(`${base}${hash}`);
        await waitForResults(other);
        assertEqual(await listedPrimes(other, 1), ["-11"], "g from the address");
        await other.close();
    });
}

async function badInputs(page, base) {
    await check("bad inputs are reported in the status line", async () => {
        await page.goto(base);
        await waitForResults(page);
        const cases = [
            [async () => enterNumbers(page, 3, "1,9", ""), /minterms: 9 does not fit in 3 variables/],
            [async () => enterNumbers(page, 3, "1,x", ""), /minterms: "x" is not a number/],
            [async () => {
                await page.click("#tab-pla");
                await page.fill("#pla-text", ".i 2\n.o 1\n1x 1\n");
                return runOf(page, () => page.click('#panel-pla button[type="submit"]'));
            }, /PLA: line 3: "1x 1" is not a cube/],
            [async () => {
                await page.click("#tab-description");
                await page.fill("#description-text", ".i 2\n.q\n");
                return runOf(page, () => page.click('#panel-description button[type="submit"]'));
            }, /^Description: /],
        ];
        for (const [enter, expected] of cases) {
            const status = await enter();
            assert(expected.test(status), `status "${status}" for ${expected}`);
            assert(await page.$eval("#status", (element) => element.classList.contains("error")), "shown as an error");
        }
    });
}

// The shared primes in the page, in its order.
async function sharedRows(page) {
    return page.$$eval(".shared-primes tbody tr", (rows) => rows.map((row) =>
        [...row.querySelectorAll("td")].slice(0, 2).map((td) => td.textContent).join(" ")));
}

async function plaAgainstCommand(page, base) {
    for (const name of ["multi", "fdr", "wide140"]) {
        await check(`the shared primes of tests/pla/${name}.pla are pimgen-pla's`, async () => {
            const path = join(root, "tests/pla", `${name}.pla`);
            const report = execFileSync(plaCommand, [path]).toString().split("\n");
            const expected = report.filter((line) => /^[01-]+ [01]+$/.test(line));
            await page.goto(base);
            await waitForResults(page);
            await page.click("#tab-pla");
            await page.fill("#pla-text", readFileSync(path, "utf8"));
            const status = await runOf(page, () => page.click('#panel-pla button[type="submit"]'));
            assert(/primes?;/.test(status), `status: ${status}`);
            assertEqual(await sharedRows(page), expected, "shared primes in order");
            if (name === "wide140") {
                assertEqual(await page.$$eval("svg.kmap", (maps) => maps.length), 0, "no map at 140 inputs");
                const note = await page.textContent(".shared .cover-result");
                assert(/proven minimum\): 2 cubes, 2 input literals/.test(note), `wide cover: ${note}`);
            }
        });
    }
}

async function cancelLongRun(page, base) {
    await check("cancel stops a long run and the page goes on working", async () => {
        // A run of some seconds: the call, then the page's own work on 2.4 million primes.
        const fn = randomFunction(20, 20);
        const path = join(scratch, "random20-cancel.txt");
        writeFileSync(path, descriptionText(fn));
        await page.goto(base);
        await waitForResults(page);
        await page.click("#tab-description");
        const count = await page.evaluate(() => window.pimgenPage.state.runs);
        await page.setInputFiles("#description-file", path);
        await page.waitForFunction(() => window.pimgenPage.state.busy, null, {timeout: RESULT_TIMEOUT_MS});
        await page.click("#cancel");
        const status = await waitForRun(page, count);
        assertEqual(status, "Cancelled.", "status");
        const again = await enterNumbers(page, 4, "4,8,10,11,12,15", "9,14");
        assert(/4 primes/.test(again), `after cancel: ${again}`);
        assertEqual(await listedPrimes(page), README_PRIMES, "primes after cancel");
    });
}

// The primes' text in the page, hashed there: millions of lines stay in the browser.
async function pageDigest(page) {
    return page.evaluate(async () => {
        const text = window.pimgenPage.state.results[0].texts.join("\n") + "\n";
        const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
        return {count: window.pimgenPage.state.results[0].texts.length,
                hex: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("")};
    });
}

async function randomAgainstCommand(page, base, n) {
    await check(`a random function of ${n} variables gives the pimgen command's primes`, async () => {
        const path = join(scratch, `random${n}.txt`);
        writeFileSync(path, descriptionText(randomFunction(n, n)));
        await page.goto(base);
        await waitForResults(page);
        const callTimes = [];
        const drawTimes = [];
        for (let round = 0; round < ROUNDS; ++round) {
            await page.click("#tab-description");
            await page.setInputFiles("#description-file", []);
            await page.evaluate(() => {
                window.pimgenLongestTask = 0;
                let last = performance.now();
                clearInterval(window.pimgenTicker);
                window.pimgenTicker = setInterval(() => {
                    const now = performance.now();
                    window.pimgenLongestTask = Math.max(window.pimgenLongestTask, now - last);
                    last = now;
                }, 10);
            });
            const status = await runOf(page, () => page.setInputFiles("#description-file", path));
            assert(/primes;/.test(status), `status: ${status}`);
            callTimes.push(await page.evaluate(() => window.pimgenPage.state.timing.callMs));
            drawTimes.push(await page.evaluate(() => window.pimgenPage.state.timing.drawMs));
        }
        // The longest the page's thread was busy at a stretch during the last run: a figure, not a check.
        const longestTask = await page.evaluate(() => window.pimgenLongestTask);
        const expected = commandPrimes(path);
        const digest = await pageDigest(page);
        assertEqual(digest.count, expected.length, "prime count");
        assertEqual(digest.hex, createHash("sha256").update(expected.join("\n") + "\n").digest("hex"), "primes' digest");
        const wasm = Math.min(...callTimes) / 1000;
        const native = nativeSeconds(path);
        results.push(`random ${n} (50 % on, 10 % dc): ${expected.length} primes; page (WebAssembly) ` +
                     `${(wasm * 1000).toFixed(1)} ms` + (native === null ? "" :
                     `, native library ${(native * 1000).toFixed(1)} ms, ratio ${(wasm / native).toFixed(2)}`) +
                     `; the page's own work on the results ${Math.min(...drawTimes).toFixed(0)} ms, ` +
                     `its thread busy at most ${longestTask.toFixed(0)} ms at a stretch`);
    });
}

async function drawTimeAtSix(page, base) {
    await check("6 variables: the map and the lists are drawn", async () => {
        const fn = randomFunction(6, 6);
        await page.goto(base);
        await waitForResults(page);
        const draws = [];
        for (let round = 0; round < 3; ++round) {
            await enterNumbers(page, 6, fn.minterms.join(","), fn.dontCares.join(","));
            draws.push(await page.evaluate(() => window.pimgenPage.state.timing.drawMs));
        }
        const loops = await loopCells(page);
        const primes = await listedPrimes(page);
        assertEqual(loops.map((loop) => loop.cells), primes.map(textPoints), "loop cells at 6 variables");
        assert(/the same as the library's/.test(await page.textContent(".tabular-check")), "tabular check at 6");
        results.push(`random 6: ${primes.length} primes; drawing the lists, the map, the chart and the tabular steps ` +
                     `took ${Math.min(...draws).toFixed(1)} ms (best of 3)`);
    });
}

// -------------------------------------------------------------------- main

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const isRoot = typeof process.getuid === "function" && process.getuid() === 0;
const browser = await chromium.launch({executablePath: browserPath(), args: isRoot ? ["--no-sandbox"] : []});
try {
    const context = await browser.newContext({viewport: {width: 1100, height: 1250}, acceptDownloads: true});
    const page = await context.newPage();
    page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
    await readmeExample(page, base);
    await truthTableByKeyboard(page, base);
    await plaOfTwoOutputs(page, base);
    await drawTimeAtSix(page, base);
    await badInputs(page, base);
    if (existsSync(plaCommand)) {
        await plaAgainstCommand(page, base);
    }
    await cancelLongRun(page, base);
    await randomAgainstCommand(page, base, 16);
    await randomAgainstCommand(page, base, 20);
} finally {
    await browser.close();
    server.close();
}
for (const line of results) {
    console.log(`measured: ${line}`);
}
console.log(`screenshot: ${screenshotPath}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
