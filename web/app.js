// The page: reads the function from the form, the truth table, a PLA or a
// description, has the worker find the primes, and draws the lists, the
// map, the chart and the tabular method.

import * as logic from "./logic.js";
import {mapSvg, mapLatex} from "./kmap.js";

// The address keeps the function while it stays below this many characters
// (browsers take about 2 MB); a longer one is left out of the address.
const HASH_MAX_LENGTH = 100000;
// A description's numbers are copied into the form up to this many; the
// fields of millions of numbers would only slow the page down.
const FORM_MAX_NUMBERS = 100000;
// A minimum cover is searched for at once up to this many primes (all
// outputs together); beyond, a button starts it: its matrix alone can take
// long.
const COVER_AUTO_MAX_PRIMES = 5000;

const $ = (id) => document.getElementById(id);
// started counts the runs begun; runs those that ended, in any way (a bad
// input too), so that a script can wait for the next one.
const state = {problem: null, results: null, busy: false, jobId: 0, started: 0, runs: 0};
window.pimgenPage = {state};

// ------------------------------------------------------------------ worker

let worker = null;
let workerReady = null;
const pending = new Map();

function startWorker() {
    let ready = false;
    worker = new Worker("worker.js");
    workerReady = new Promise((resolve, reject) => {
        worker.onmessage = (event) => {
            const message = event.data;
            if (message.kind === "ready") {
                ready = true;
                $("version").textContent = `pimgen ${message.version}, in WebAssembly.`;
                resolve();
            } else if (message.kind === "failed") {
                reject(new Error(message.message));
            } else if (message.kind === "progress") {
                $("progress").value = message.fraction;
            } else if (pending.has(message.id)) {
                const job = pending.get(message.id);
                pending.delete(message.id);
                if (message.kind === "error") {
                    job.reject(new Error(message.message));
                } else {
                    job.resolve(message);
                }
            }
        };
        worker.onerror = (event) => {
            const error = new Error(event.message || "the worker stopped");
            reject(error);
            for (const job of pending.values()) {
                job.reject(error);
            }
            pending.clear();
            // A worker that ran and then stopped (the module aborted) is
            // replaced; one that never loaded stays failed.
            if (ready) {
                startWorker();
            }
        };
    });
}

function ask(message) {
    const id = ++state.jobId;
    return new Promise((resolve, reject) => {
        pending.set(id, {resolve, reject});
        worker.postMessage(Object.assign({id}, message));
    });
}

// Ends the worker, and with it the call it runs, and starts a fresh one.
function cancel() {
    if (!state.busy) {
        return;
    }
    state.cancelled = state.started;
    worker.terminate();
    for (const job of pending.values()) {
        job.reject(new Error("cancelled"));
    }
    pending.clear();
    startWorker();
}

// ------------------------------------------------------------------ status

function setStatus(text, isError) {
    $("status").textContent = text;
    $("status").classList.toggle("error", Boolean(isError));
    if (isError && !state.busy) {
        ++state.runs;
    }
}

function setBusy(busy) {
    state.busy = busy;
    $("cancel").disabled = !busy;
    document.body.classList.toggle("busy", busy);
    if (busy) {
        $("progress").value = 0;
    } else {
        $("progress").value = state.results ? 1 : 0;
    }
}

// -------------------------------------------------------------------- tabs

const TABS = ["numbers", "table", "pla", "description"];

function selectTab(name, focus) {
    for (const tab of TABS) {
        const selected = tab === name;
        $(`tab-${tab}`).setAttribute("aria-selected", String(selected));
        $(`tab-${tab}`).tabIndex = selected ? 0 : -1;
        $(`panel-${tab}`).hidden = !selected;
    }
    if (focus) {
        $(`tab-${name}`).focus();
    }
    if (name === "table") {
        drawTruthTable();
    }
}

function setupTabs() {
    TABS.forEach((name, index) => {
        const tab = $(`tab-${name}`);
        tab.addEventListener("click", () => selectTab(name, false));
        tab.addEventListener("keydown", (event) => {
            const step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
            if (step) {
                selectTab(TABS[(index + step + TABS.length) % TABS.length], true);
                event.preventDefault();
            }
        });
    });
}

// ------------------------------------------------------------------ inputs

function namesFrom(text, n) {
    const given = text.split(/[\s,;]+/).filter((name) => name !== "");
    return given.length === n ? given : logic.defaultNames(n);
}

function problemFromForm() {
    const n = $("variables").value.trim() === "" ? NaN : Number($("variables").value);
    if (!Number.isInteger(n) || n < 0 || n > logic.MAX_VARIABLES) {
        throw new Error(`the variable count must be a whole number from 0 to ${logic.MAX_VARIABLES}`);
    }
    const minterms = logic.parseNumbers($("minterms").value, n, "minterms");
    const dontCares = logic.parseNumbers($("dontcares").value, n, "don't-cares");
    return {n, names: namesFrom($("names").value, n), outputNames: ["f"],
            outputs: [{minterms, dontCares}], source: "numbers"};
}

function fillForm(n, minterms, dontCares, names) {
    $("variables").value = n;
    $("minterms").value = logic.compactList(minterms);
    $("dontcares").value = logic.compactList(dontCares);
    $("names").value = names ? names.join(", ") : "";
}

function drawTruthTable() {
    const box = $("truth-table");
    let n;
    try {
        n = Number($("variables").value);
    } catch (error) {
        n = -1;
    }
    if (!(n >= 1 && n <= logic.TABLE_MAX_VARIABLES)) {
        box.textContent = `The truth table takes 1 to ${logic.TABLE_MAX_VARIABLES} variables ` +
                          `(set the count on the Minterms tab).`;
        return;
    }
    let problem;
    try {
        problem = problemFromForm();
    } catch (error) {
        box.textContent = error.message;
        return;
    }
    const on = new Set(problem.outputs[0].minterms);
    const dc = new Set(problem.outputs[0].dontCares);
    const rowsPerColumn = 16;
    const tables = [];
    for (let first = 0; first < 2 ** n; first += rowsPerColumn) {
        const rows = [];
        for (let point = first; point < Math.min(2 ** n, first + rowsPerColumn); ++point) {
            const value = dc.has(point) ? "\u00d7" : on.has(point) ? "1" : "0";
            const bits = point.toString(2).padStart(n, "0").split("").map((b) => `<td>${b}</td>`).join("");
            rows.push(`<tr><th scope="row">${point}</th>${bits}<td><button type="button" data-point="${point}" ` +
                      `aria-label="f(${point}) = ${value === "\u00d7" ? "don't-care" : value}">${value}</button></td></tr>`);
        }
        const head = problem.names.map((name) => `<th scope="col">${escapeHtml(name)}</th>`).join("");
        tables.push(`<table><thead><tr><th scope="col">#</th>${head}<th scope="col">f</th></tr></thead>` +
                    `<tbody>${rows.join("")}</tbody></table>`);
    }
    box.innerHTML = `<div class="grid">${tables.join("")}</div>`;
}

function toggleTruthValue(point) {
    const problem = problemFromForm();
    const on = new Set(problem.outputs[0].minterms);
    const dc = new Set(problem.outputs[0].dontCares);
    if (dc.has(point)) {
        dc.delete(point);
        on.delete(point);
    } else if (on.has(point)) {
        on.delete(point);
        dc.add(point);
    } else {
        on.add(point);
    }
    fillForm(problem.n, [...on], [...dc], namesFrom($("names").value, problem.n));
    drawTruthTable();
    const again = document.querySelector(`#truth-table button[data-point="${point}"]`);
    if (again) {
        again.focus();
    }
    runProblem(problemFromForm());
}

// -------------------------------------------------------------------- runs

async function runProblem(problem) {
    if (state.busy) {
        cancel();
    }
    const run = ++state.started;
    state.problem = problem;
    state.cover = null;
    await updateHash(problem);
    setBusy(true);
    setStatus("Finding the primes\u2026");
    const started = performance.now();
    try {
        await workerReady;
        const functions = (problem.outputs || []).map((output) => ({n: problem.n, minterms: output.minterms,
                                                                   dontCares: output.dontCares}));
        const reply = await ask({kind: "primes", functions});
        const failed = reply.results.find((result) => result.status !== 0);
        if (failed) {
            state.results = null;
            setStatus(`The library stopped: ${failed.statusText}.`, true);
            $("outputs").textContent = "";
            return;
        }
        state.shared = null;
        let sharedMs = 0;
        if (problem.source === "pla") {
            $("status").textContent = "Finding the shared primes\u2026";
            state.shared = await ask({kind: "pla", text: problem.plaText});
            sharedMs = state.shared.seconds * 1000;
        }
        const drawStart = performance.now();
        const prepared = [];
        for (let j = 0; j < reply.results.length; ++j) {
            prepared.push(await prepareResult(problem, j, reply.results[j], run));
        }
        state.results = prepared;
        drawResults(problem, state.results);
        if (state.shared) {
            drawShared(problem, state.shared);
        }
        state.resultsRun = run;
        const drawMs = performance.now() - drawStart;
        const callMs = reply.results.reduce((sum, result) => sum + result.seconds * 1000, sharedMs);
        state.timing = {callMs, drawMs, totalMs: performance.now() - started};
        const primeCount = problem.outputs
                               ? state.results.reduce((sum, result) => sum + result.ones.length, 0)
                               : state.shared.primes.length;
        const primesLine = `${primeCount} prime${primeCount === 1 ? "" : "s"}; the library took ` +
                           `${callMs.toFixed(1)} ms, drawing ${drawMs.toFixed(1)} ms.`;
        if (primeCount <= COVER_AUTO_MAX_PRIMES) {
            await findCover(run);
        }
        setStatus(primesLine);
    } catch (error) {
        if (run !== state.started) {
            return; // a newer run took over; it says how it ends
        }
        if (state.resultsRun !== run) {
            state.results = null;
        }
        if (error.message === "cancelled") {
            setStatus("Cancelled.");
        } else {
            setStatus(`Stopped: ${error.message}`, true);
        }
    } finally {
        if (run === state.started) {
            setBusy(false);
            ++state.runs;
        }
    }
}

// Lets the page handle its events; throws "cancelled" when a newer run or
// Cancel took over meanwhile.
function pauseFor(run) {
    return new Promise((resolve) => setTimeout(resolve, 0)).then(() => {
        if (run !== state.started || state.cancelled === run) {
            throw new Error("cancelled");
        }
    });
}

// The texts and the essentials of a result, worked out in steps so that
// the page stays usable for millions of primes.
async function prepareResult(problem, j, result, run) {
    const {minterms, dontCares} = problem.outputs[j];
    const count = result.ones.length;
    const texts = [];
    setStatus("Writing the primes\u2026");
    for (let first = 0; first < count; first += logic.PAUSE_EVERY) {
        const block = logic.primeTexts(problem.n, result.ones, result.dashes, first,
                                       Math.min(count, first + logic.PAUSE_EVERY));
        for (const text of block) {
            texts.push(text);
        }
        $("progress").value = first / count;
        await pauseFor(run);
    }
    const on = logic.onPoints(problem.n, minterms, dontCares);
    setStatus("Finding the essential primes\u2026");
    const essentials = await logic.findEssentials(problem.n, on, result.ones, result.dashes,
                                                  () => pauseFor(run));
    return {ones: result.ones, dashes: result.dashes, texts, on, dontCares: [...new Set(dontCares)],
            essentials, seconds: result.seconds};
}

async function updateHash(problem) {
    if (state.openedFromHash) {
        // The address the page was opened with stays as it was written.
        state.openedFromHash = false;
        return;
    }
    let hash;
    if (problem.source === "pla") {
        hash = `pla=${await logic.packText(problem.plaText)}`;
    } else {
        const output = problem.outputs[0];
        hash = logic.numbersHash(problem.n, output.minterms, output.dontCares,
                                 problem.names);
    }
    if (hash.length > HASH_MAX_LENGTH) {
        // Too long to keep: the address must not go on naming the last function.
        hash = "";
    }
    if (location.hash.slice(1) !== hash) {
        state.settingHash = hash;
        history.replaceState(null, "", hash ? `#${hash}` : location.pathname);
    }
}

// ------------------------------------------------------------------ drawing

function escapeHtml(text) {
    return String(text).replace(/[&<>"]/g, (c) => ({"&": "&amp;", "<": "&lt;", ">": "&gt;",
                                                    '"': "&quot;"})[c]);
}

function drawResults(problem, results) {
    const box = $("outputs");
    box.textContent = "";
    results.forEach((result, j) => {
        const section = document.createElement("section");
        section.className = "output";
        section.dataset.output = String(j);
        const title = results.length > 1 ? `Output ${problem.outputNames[j]}` : "";
        section.innerHTML = (title ? `<h3>${escapeHtml(title)}</h3>` : "") +
                            `<p class="summary">${summaryText(problem, result)}</p>` +
                            `<div class="columns"><div class="list"></div><div class="map"></div></div>` +
                            `<div class="chart-box"></div><div class="tabular-box"></div>`;
        box.appendChild(section);
        drawList(section.querySelector(".list"), problem, result);
        if (problem.n >= 1 && problem.n <= logic.MAP_MAX_VARIABLES) {
            section.querySelector(".map").innerHTML = mapFor(problem, j, result);
        }
        drawChart(section.querySelector(".chart-box"), problem, result);
        drawTabular(section.querySelector(".tabular-box"), problem, j, result);
    });
}

// Has the library find a minimum cover of the shown function and marks it.
async function findCover(run) {
    const problem = state.problem;
    setStatus("Finding a minimum cover\u2026");
    $("progress").value = 0;
    const request = problem.source === "pla"
                        ? {kind: "cover", pla: problem.plaText}
                        : {kind: "cover", function: {n: problem.n, minterms: problem.outputs[0].minterms,
                                                     dontCares: problem.outputs[0].dontCares}};
    const cover = await ask(request);
    if (run !== state.started) {
        throw new Error("cancelled");
    }
    state.cover = cover;
    drawCover(problem, cover);
    if (cover.status === 0) {
        const chosen = new Set(cover.rows.map((row) => row.split(" ")[0]));
        for (const row of document.querySelectorAll(".shared-primes tbody tr")) {
            const cells = row.querySelectorAll("td");
            if (chosen.has(cells[0].textContent)) {
                row.classList.add("chosen");
                cells[3].insertAdjacentHTML("beforeend", ' <span class="in-cover" title="in the minimum cover">\u2713 in the cover</span>');
            }
        }
    }
}

// Runs findCover on its own, from the button of a large function.
async function runCoverAlone() {
    if (state.busy || !state.results) {
        return;
    }
    const run = ++state.started;
    setBusy(true);
    try {
        await findCover(run);
        setStatus(`Minimum cover found in ${(state.cover.seconds * 1000).toFixed(0)} ms.`);
    } catch (error) {
        if (run === state.started) {
            setStatus(error.message === "cancelled" ? "Cancelled." : `Stopped: ${error.message}`,
                      error.message !== "cancelled");
        }
    } finally {
        if (run === state.started) {
            setBusy(false);
            ++state.runs;
        }
    }
}

// The chosen primes of output j among the cover's rows ("inputs outputs").
function chosenTexts(cover, j) {
    return new Set(cover.rows.map((row) => row.split(" "))
                       .filter(([, outputs]) => outputs === undefined || outputs[j] === "1")
                       .map(([inputs]) => inputs));
}

function drawCover(problem, cover) {
    if (!problem.outputs) {
        drawWideCover(cover);
        return;
    }
    for (const section of document.querySelectorAll(".output")) {
        const j = Number(section.dataset.output);
        const note = section.querySelector(".cover-result");
        if (cover.status !== 0) {
            note.innerHTML = `<strong>Minimum cover:</strong> the library stopped: ${escapeHtml(cover.statusText)}.`;
            continue;
        }
        const chosen = chosenTexts(cover, j);
        const result = state.results[j];
        result.texts.forEach((text, i) => {
            for (const element of section.querySelectorAll(`[data-prime="${i}"]`)) {
                element.classList.toggle("chosen", chosen.has(text));
            }
        });
        for (const item of section.querySelectorAll("ol.primes li.chosen .text")) {
            item.insertAdjacentHTML("afterend", '<span class="in-cover" title="in the minimum cover">\u2713</span>');
        }
        const svg = section.querySelector("svg.kmap");
        if (svg) {
            svg.classList.add("covered");
        }
        const terms = result.texts.filter((text) => chosen.has(text))
                          .map((text) => logic.primeProduct(text, problem.names));
        const name = problem.outputs.length > 1 ? problem.outputNames[j] : "f";
        const proof = cover.optimal ? "proven minimum"
                                    : `the best found in the time allowed; no cover has fewer than ${cover.lowerBound} cubes`;
        note.innerHTML = `<strong>Minimum cover</strong> (${proof}): ` +
                         `<span class="expression">${escapeHtml(name)} = ${escapeHtml(terms.join(" + ") || "0")}</span>` +
                         (problem.outputs.length > 1
                              ? ` &mdash; all outputs together: ${cover.cubes} cubes, ${cover.literals} input literals.`
                              : `, ${cover.cubes} term${cover.cubes === 1 ? "" : "s"}, ${cover.literals} literal${cover.literals === 1 ? "" : "s"}.`);
    }
}

// The cover of a PLA too wide for maps: its cubes as a PLA's rows.
function drawWideCover(cover) {
    const note = document.querySelector(".shared .cover-result");
    if (!note) {
        return;
    }
    if (cover.status !== 0) {
        note.innerHTML = `<strong>Minimum cover:</strong> the library stopped: ${escapeHtml(cover.statusText)}.`;
        return;
    }
    const proof = cover.optimal ? "proven minimum"
                                : `the best found in the time allowed; no cover has fewer than ${cover.lowerBound} cubes`;
    note.innerHTML = `<strong>Minimum cover</strong> (${proof}): ${cover.cubes} cubes, ${cover.literals} input literals.` +
                     `<pre class="primes cover-rows"></pre>`;
    note.querySelector("pre").textContent = cover.rows.join("\n");
}

// The multi-output primes of a PLA, from the library's PLA calls: each an
// input cube and the outputs it implies.
function drawShared(problem, shared) {
    const section = document.createElement("section");
    section.className = "shared";
    if (shared.status !== 0) {
        section.innerHTML = `<h3>Shared primes</h3><p class="error">The library's PLA reader stopped` +
                            `${shared.line ? ` at line ${shared.line}` : ""}: ${escapeHtml(shared.message || shared.statusText)}.</p>`;
    } else {
        const rows = shared.primes.slice(0, logic.LIST_MAX_LINES).map((line) => {
            const [inputs, outputs] = line.split(" ");
            const names = [...outputs].map((mark, j) => (mark === "1" ? problem.outputNames[j] : null))
                              .filter((name) => name !== null);
            return `<tr><td class="term">${inputs}</td><td class="term">${outputs}</td>` +
                   `<td>${escapeHtml(logic.primeProduct(inputs, problem.names))}</td><td>${escapeHtml(names.join(", "))}</td></tr>`;
        }).join("");
        const rest = shared.primes.length - Math.min(shared.primes.length, logic.LIST_MAX_LINES);
        section.innerHTML = `<h3>Shared primes: ${shared.primes.length} multi-output prime` +
                            `${shared.primes.length === 1 ? "" : "s"}</h3>` +
                            `<p class="hint">A multi-output prime is an input cube with the largest set of outputs ` +
                            `it implies; the maps below show each output's own primes.</p>` +
                            `<table class="chart shared-primes"><thead><tr><th>inputs</th><th>outputs</th><th>product</th>` +
                            `<th>for</th></tr></thead><tbody>${rows}</tbody></table>` +
                            (rest ? `<p>\u2026 and ${rest} more: export the PLA for them all.</p>` : "") +
                            (problem.outputs ? "" : `<p class="hint">${problem.n} inputs: too many for the ` +
                             `maps and each output's lists, which the page draws up to ${logic.MAX_VARIABLES}.</p>` +
                             `<div class="cover"><p class="cover-result"><strong>Minimum cover:</strong> ` +
                             `<button type="button" data-action="cover">Find a minimum cover</button></p></div>`);
    }
    $("outputs").prepend(section);
}

function summaryText(problem, result) {
    const count = result.texts.length;
    const parts = [`${problem.n} variable${problem.n === 1 ? "" : "s"}, ${result.on.length} ON ` +
                   `point${result.on.length === 1 ? "" : "s"}, ${result.dontCares.length} don't-care` +
                   `${result.dontCares.length === 1 ? "" : "s"}: <strong>${count} prime` +
                   `${count === 1 ? "" : "s"}</strong>`];
    if (result.essentials) {
        const essentialCount = result.essentials.essential.reduce((a, b) => a + b, 0);
        parts.push(`${essentialCount} essential`);
    }
    return parts.join(", ") + ".";
}

function drawList(box, problem, result) {
    const count = result.texts.length;
    const heading = `<h4 id="primes-title-${box.closest(".output").dataset.output}">Prime implicants</h4>`;
    if (count <= logic.LIST_MAX_ITEMS) {
        const items = result.texts.map((text, i) => {
            const essential = result.essentials && result.essentials.essential[i];
            return `<li tabindex="0" data-prime="${i}"${essential ? ' class="essential"' : ""}>` +
                   `<span class="text">${text}</span><span class="product">${escapeHtml(logic.primeProduct(text, problem.names))}</span>` +
                   `${essential ? ' <span class="star" title="essential">\u2605 essential</span>' : ""}</li>`;
        });
        box.innerHTML = `${heading}<ol class="primes">${items.join("")}</ol>`;
    } else {
        const shown = result.texts.slice(0, logic.LIST_MAX_LINES).join("\n");
        const rest = count - Math.min(count, logic.LIST_MAX_LINES);
        box.innerHTML = `${heading}<pre class="primes" tabindex="0"></pre>` +
                        (rest ? `<p>\u2026 and ${rest} more: export the PLA or the JSON for them all.</p>` : "");
        box.querySelector("pre").textContent = shown;
    }
}

function valuesOf(result) {
    const on = new Set(result.on);
    const dc = new Set(result.dontCares);
    return (point) => (dc.has(point) ? "-" : on.has(point) ? "1" : "0");
}

function mapFor(problem, j, result) {
    const primes = result.texts.map((text, i) => ({ones: result.ones[i], dashes: result.dashes[i], text,
                                                   essential: result.essentials && result.essentials.essential[i]}));
    const title = problem.outputs.length > 1 ? problem.outputNames[j] : "f";
    return mapSvg(problem.n, problem.names, valuesOf(result), primes, title, `map${j}`);
}

function drawChart(box, problem, result) {
    const primeCount = result.texts.length;
    const points = result.on;
    const essentialCount = result.essentials ? result.essentials.essential.reduce((a, b) => a + b, 0) : 0;
    const coverNote = coverText(result, essentialCount);
    if (primeCount * points.length > logic.CHART_MAX_CELLS || primeCount === 0) {
        box.innerHTML = `<h4>Prime chart</h4><p>${primeCount === 0 ? "No primes: the function is 0 everywhere." :
                         `The chart has ${primeCount} \u00d7 ${points.length} cells, too many to draw.`}</p>` +
                        `<div class="cover">${coverNote}</div>`;
        return;
    }
    const sole = result.essentials ? result.essentials.sole : new Map();
    const head = points.map((point) => `<th scope="col"${sole.has(point) ? ' class="essential-col" title="covered by one prime alone"' : ""}>${point}</th>`).join("");
    const rows = result.texts.map((text, i) => {
        const essential = result.essentials && result.essentials.essential[i];
        const cells = points.map((point) => {
            const inside = ((point & ~result.dashes[i]) >>> 0) === result.ones[i];
            const isSole = inside && sole.get(point) === i;
            return `<td class="${inside ? "x" : ""}${isSole ? " sole" : ""}">${inside ? "\u00d7" : ""}</td>`;
        }).join("");
        return `<tr data-prime="${i}"><th scope="row" class="row">${text}${essential ? " \u2605" : ""}</th>${cells}</tr>`;
    }).join("");
    box.innerHTML = `<h4>Prime chart</h4><p class="hint">Rows: the primes; columns: the ON points. ` +
                    `A column covered by one prime alone is shaded, and that prime is essential (\u2605).</p>` +
                    `<div style="overflow:auto"><table class="chart"><thead><tr><th scope="col">prime \\ point</th>${head}</tr></thead>` +
                    `<tbody>${rows}</tbody></table></div><div class="cover">${coverNote}</div>`;
}

function coverText(result, essentialCount) {
    const coverLine = `<p class="cover-result"><strong>Minimum cover:</strong> ` +
                      `<button type="button" data-action="cover">Find a minimum cover</button> ` +
                      `(the primes are many: this may take long; Cancel stops it)</p>`;
    return `<p>${essentialsText(result, essentialCount)}</p>${coverLine}`;
}

function essentialsText(result, essentialCount) {
    if (!result.essentials) {
        return "The essential primes were not worked out: the primes cover too many points.";
    }
    const covered = new Set();
    result.texts.forEach((_, i) => {
        if (result.essentials.essential[i]) {
            logic.forEachPoint(result.ones[i], result.dashes[i], (point) => covered.add(point));
        }
    });
    const left = result.on.filter((point) => !covered.has(point)).length;
    return `<strong>Essentials:</strong> the ${essentialCount} essential prime${essentialCount === 1 ? "" : "s"} ` +
           `cover ${result.on.length - left} of the ${result.on.length} ON points` +
           (left ? `; ${left} ${left === 1 ? "remains" : "remain"} for the other primes.` : ".");
}

function drawTabular(box, problem, j, result) {
    const {minterms, dontCares} = problem.outputs[j];
    if (problem.n > logic.TABULAR_MAX_VARIABLES) {
        box.innerHTML = `<h4>Tabular method</h4><p>Shown step by step up to ${logic.TABULAR_MAX_VARIABLES} variables.</p>`;
        return;
    }
    const steps = logic.tabularSteps(problem.n, logic.onPoints(problem.n, minterms, dontCares), [...new Set(dontCares)]);
    const tables = steps.generations.map((generation, g) => {
        let lastGroup = -1;
        const rows = generation.map((term) => {
            const group = steps.countOnes(term.ones);
            const starts = group !== lastGroup;
            lastGroup = group;
            return `<tr class="${starts ? "group-start" : ""}${term.used ? "" : " prime"}">` +
                   `<td>${starts ? group : ""}</td><td>${term.points.join(",")}</td>` +
                   `<td class="term">${logic.primeText(problem.n, term.ones, term.dashes)}</td>` +
                   `<td>${term.used ? "\u2713" : "prime"}</td></tr>`;
        }).join("");
        return `<table><caption>${g === 0 ? "Points (ON and don't-care)" : `Combined ${g} time${g === 1 ? "" : "s"}`}</caption>` +
               `<thead><tr><th>ones</th><th>points</th><th>term</th><th>\u2713</th></tr></thead><tbody>${rows}</tbody></table>`;
    }).join("");
    const tabularTexts = steps.primes.map((term) => logic.primeText(problem.n, term.ones, term.dashes)).sort();
    const libraryTexts = [...result.texts].sort();
    const same = tabularTexts.join() === libraryTexts.join();
    box.innerHTML = `<details><summary><h4 style="display:inline">Tabular method, step by step</h4></summary>` +
                    `<p class="hint">Terms are grouped by their count of ones; two terms of neighbouring groups ` +
                    `that differ in one position combine into a term with a dash there, and both get a \u2713. ` +
                    `Terms never combined are the primes.</p><div class="tabular">${tables}</div>` +
                    `<p class="tabular-check">${steps.primes.length} primes by the tabular method: ` +
                    `${same ? "the same as the library's" : "NOT the same as the library's"}.</p></details>`;
}

// Lights prime i of output j in the list, the map and the chart.
function light(j, i, on) {
    const section = document.querySelector(`.output[data-output="${j}"]`);
    if (!section) {
        return;
    }
    for (const element of section.querySelectorAll(`[data-prime="${i}"]`)) {
        element.classList.toggle("lit", on);
    }
    const svg = section.querySelector("svg.kmap");
    if (svg) {
        svg.classList.toggle("dim", on);
    }
}

function setupLinking() {
    const box = $("outputs");
    const handler = (on) => (event) => {
        const target = event.target.closest("[data-prime]");
        const section = event.target.closest(".output");
        if (target && section) {
            light(section.dataset.output, target.dataset.prime, on);
        }
    };
    box.addEventListener("mouseover", handler(true));
    box.addEventListener("mouseout", handler(false));
    box.addEventListener("focusin", handler(true));
    box.addEventListener("focusout", handler(false));
}

// ------------------------------------------------------------------ exports

function download(name, type, text) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], {type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function exportJson(problem, results) {
    return JSON.stringify({
        variables: problem.n,
        names: problem.names,
        outputs: results.map((result, j) => ({
            name: problem.outputNames[j],
            minterms: result.on,
            dontCares: result.dontCares,
            primes: result.texts,
            essential: result.essentials ? result.texts.filter((_, i) => result.essentials.essential[i]) : null,
            cover: state.cover && state.cover.status === 0 ? [...chosenTexts(state.cover, j)] : null,
        })),
        coverProven: state.cover && state.cover.status === 0 ? state.cover.optimal : null,
        sharedPrimes: state.shared && state.shared.status === 0 ? state.shared.primes : null,
        coverRows: state.cover && state.cover.status === 0 ? state.cover.rows : null,
    }, null, 1) + "\n";
}

// One SVG file of one map, or of the maps of all outputs one under another.
function stackedMaps(maps) {
    if (maps.length === 1) {
        return maps[0] + "\n";
    }
    let y = 0;
    let width = 0;
    const placed = maps.map((map) => {
        const [, w, h] = /width="(\d+)" height="(\d+)"/.exec(map).map(Number);
        const moved = map.replace("<svg ", `<svg x="0" y="${y}" `);
        y += h + 16;
        width = Math.max(width, w);
        return moved;
    });
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${y}" ` +
           `viewBox="0 0 ${width} ${y}">${placed.join("")}</svg>\n`;
}

function exportNow(kind) {
    const {problem, results} = state;
    if (!problem || !results) {
        setStatus("Nothing to export yet.", true);
        return;
    }
    if (kind === "pla") {
        const shared = state.shared && state.shared.status === 0 ? state.shared.primes : null;
        download("primes.pla", "text/plain", logic.primesPla(problem, results, shared));
    } else if (kind === "json") {
        download("primes.json", "application/json", exportJson(problem, results));
    } else if (kind === "svg" || kind === "latex") {
        if (problem.n < 1 || problem.n > logic.MAP_MAX_VARIABLES) {
            setStatus(`The map is drawn for 1 to ${logic.MAP_MAX_VARIABLES} variables.`, true);
            return;
        }
        if (kind === "svg") {
            download("map.svg", "image/svg+xml", stackedMaps(results.map((result, j) => mapFor(problem, j, result))));
        } else {
            const text = results.map((result) => {
                const primes = result.texts.map((_, i) => ({ones: result.ones[i], dashes: result.dashes[i]}));
                return mapLatex(problem.n, problem.names, result.on, result.dontCares, primes);
            }).join("\n");
            download("map.tex", "text/x-tex", text);
        }
    } else if (kind === "link") {
        navigator.clipboard.writeText(location.href).then(() => setStatus("The link is on the clipboard."),
                                                         () => setStatus(location.href));
    }
}

// -------------------------------------------------------------- PLA, files

async function runPla(text) {
    let parsed;
    try {
        parsed = logic.parsePla(text);
    } catch (error) {
        setStatus(`PLA: ${error.message}`, true);
        return;
    }
    await runProblem(Object.assign(parsed, {source: "pla", plaText: text}));
}

async function runDescription(text) {
    try {
        await workerReady;
        const reply = await ask({kind: "description", text});
        if (reply.status !== 0) {
            setStatus(`Description: ${reply.statusText}.`, true);
            return;
        }
        if (reply.n > logic.MAX_VARIABLES) {
            setStatus(`Description: the page takes up to ${logic.MAX_VARIABLES} variables.`, true);
            return;
        }
        const problem = {n: reply.n, names: logic.defaultNames(reply.n), outputNames: ["f"],
                         outputs: [{minterms: reply.minterms, dontCares: reply.dontCares}],
                         source: "numbers"};
        if (reply.minterms.length + reply.dontCares.length <= FORM_MAX_NUMBERS) {
            fillForm(reply.n, reply.minterms, reply.dontCares, null);
        } else {
            fillForm(reply.n, [], [], null);
            $("minterms").placeholder = `${reply.minterms.length} minterms from the description`;
        }
        await runProblem(problem);
    } catch (error) {
        setStatus(`Description: ${error.message}`, true);
    }
}

function readFileInto(input, textarea, then) {
    input.addEventListener("change", async () => {
        if (input.files.length) {
            textarea.value = await input.files[0].text();
            then(textarea.value);
        }
    });
    textarea.addEventListener("dragover", (event) => {
        event.preventDefault();
        textarea.classList.add("dropping");
    });
    textarea.addEventListener("dragleave", () => textarea.classList.remove("dropping"));
    textarea.addEventListener("drop", async (event) => {
        event.preventDefault();
        textarea.classList.remove("dropping");
        if (event.dataTransfer.files.length) {
            textarea.value = await event.dataTransfer.files[0].text();
            then(textarea.value);
        }
    });
}

// ------------------------------------------------------------------ address

async function openHash() {
    const fields = logic.readHash(location.hash);
    state.openedFromHash = true;
    if (fields.pla !== undefined) {
        try {
            const text = await logic.unpackText(fields.pla);
            $("pla-text").value = text;
            selectTab("pla", false);
            await runPla(text);
        } catch (error) {
            setStatus("The address holds a PLA that cannot be unpacked.", true);
        }
        state.openedFromHash = false;
        return;
    }
    if (fields.n !== undefined) {
        $("variables").value = fields.n;
        $("minterms").value = decodeURIComponent(fields.m || "");
        $("dontcares").value = decodeURIComponent(fields.d || "");
        $("names").value = decodeURIComponent(fields.v || "");
        try {
            await runProblem(problemFromForm());
        } catch (error) {
            setStatus(error.message, true);
        }
    }
    // Whatever the run did, later runs write the address again.
    state.openedFromHash = false;
}

// -------------------------------------------------------------------- start

function submitNumbers(event) {
    event.preventDefault();
    try {
        runProblem(problemFromForm());
    } catch (error) {
        setStatus(error.message, true);
    }
}

function start() {
    startWorker();
    setupTabs();
    setupLinking();
    $("panel-numbers").addEventListener("submit", submitNumbers);
    $("panel-pla").addEventListener("submit", (event) => {
        event.preventDefault();
        runPla($("pla-text").value);
    });
    $("panel-description").addEventListener("submit", (event) => {
        event.preventDefault();
        runDescription($("description-text").value);
    });
    readFileInto($("pla-file"), $("pla-text"), runPla);
    readFileInto($("description-file"), $("description-text"), runDescription);
    $("truth-table").addEventListener("click", (event) => {
        const button = event.target.closest("button[data-point]");
        if (button) {
            try {
                toggleTruthValue(Number(button.dataset.point));
            } catch (error) {
                setStatus(error.message, true);
            }
        }
    });
    $("cancel").addEventListener("click", cancel);
    $("outputs").addEventListener("click", (event) => {
        if (event.target.closest('button[data-action="cover"]')) {
            runCoverAlone();
        }
        // A map cell of a function given by numbers turns as in the truth table.
        // The loops lie over the cells: the cell is found under the pointer.
        const cell = event.target.closest("svg.kmap") &&
                     document.elementsFromPoint(event.clientX, event.clientY)
                         .map((element) => element.closest("g.cell")).find((found) => found);
        if (cell && state.problem && state.problem.source === "numbers") {
            try {
                toggleTruthValue(Number(cell.dataset.point));
            } catch (error) {
                setStatus(error.message, true);
            }
        }
    });
    document.addEventListener("keydown", (event) => {
        if (event.key === "Escape") {
            cancel();
        }
    });
    for (const button of document.querySelectorAll("[data-export]")) {
        button.addEventListener("click", () => exportNow(button.dataset.export));
    }
    window.addEventListener("hashchange", () => {
        if (location.hash.slice(1) !== state.settingHash) {
            openHash();
        }
    });
    if (location.hash.length > 1) {
        openHash();
    } else {
        fillForm(4, [4, 8, 10, 11, 12, 15], [9, 14], null);
        runProblem(problemFromForm());
    }
}

start();
