// The page's worker: loads the WebAssembly module and runs the library's
// calls off the page's thread, so that the page never freezes. The page
// cancels a call by ending this worker and starting a new one.
//
// In:  {id, kind: "primes", functions: [{n, minterms, dontCares}]}
//      {id, kind: "description", text}
//      {id, kind: "pla", text}
//      {id, kind: "cover", function: {n, minterms, dontCares}} or {id, kind: "cover", pla: text}
// Out: {id, kind: "progress", fraction}
//      {id, kind: "primes", results: [{status, statusText, ones, dashes, seconds}]}
//      {id, kind: "description", status, statusText, n, minterms, dontCares}
//      {id, kind: "pla", status, statusText, line, message, primes: ["1-0 10", ...]}
//      {id, kind: "cover", status, statusText, optimal, cubes, literals, lowerBound,
//       rows: ["1-0 10", ...], seconds}
//      {id, kind: "error", message} when a call threw
//      {kind: "ready", version} once the module is loaded; {kind: "failed", message}

"use strict";

importScripts("pimgen.js");

let pimgen = null;
let current = 0;
// Progress is posted at most this often (ms), whatever the library reports.
const PROGRESS_INTERVAL_MS = 100;
let lastProgress = 0;
let progressBase = 0;
let progressShare = 1;

function onProgress(fraction) {
    const now = performance.now();
    if (now - lastProgress >= PROGRESS_INTERVAL_MS) {
        lastProgress = now;
        postMessage({id: current, kind: "progress", fraction: progressBase + fraction * progressShare});
    }
}

// Copies numbers into the module's memory; the caller frees the pointer.
function heapInts(numbers) {
    const pointer = pimgen._malloc(Math.max(1, numbers.length) * 4);
    if (pointer === 0) {
        throw new Error("out of memory");
    }
    pimgen.HEAP32.set(numbers, pointer >> 2);
    return pointer;
}

function statusText(status) {
    return pimgen.UTF8ToString(pimgen._pimgenWebStatusText(status));
}

function findPrimes(fn) {
    const minterms = heapInts(fn.minterms);
    const dontCares = heapInts(fn.dontCares);
    const start = performance.now();
    const words = pimgen._pimgenWebPrimes(fn.n, minterms, fn.minterms.length, dontCares,
                                          fn.dontCares.length);
    const seconds = (performance.now() - start) / 1000;
    pimgen._free(minterms);
    pimgen._free(dontCares);
    if (words === 0) {
        return {status: 5, statusText: statusText(5), seconds};
    }
    const base = words >>> 2;
    const status = pimgen.HEAPU32[base];
    const result = {status, statusText: statusText(status), seconds};
    if (status === 0) {
        const count = pimgen.HEAPU32[base + 1];
        const pairs = pimgen.HEAPU32.subarray(base + 2, base + 2 + 2 * count);
        result.ones = new Uint32Array(count);
        result.dashes = new Uint32Array(count);
        for (let i = 0; i < count; ++i) {
            result.ones[i] = pairs[2 * i];
            result.dashes[i] = pairs[2 * i + 1];
        }
    }
    pimgen._pimgenWebRelease(words);
    return result;
}

function readDescription(text) {
    const bytes = new TextEncoder().encode(text);
    const pointer = pimgen._malloc(Math.max(1, bytes.length));
    pimgen.HEAPU8.set(bytes, pointer);
    const words = pimgen._pimgenWebReadDescription(pointer, bytes.length);
    pimgen._free(pointer);
    if (words === 0) {
        return {status: 5, statusText: statusText(5)};
    }
    const base = words >>> 2;
    const status = pimgen.HEAPU32[base];
    const reply = {status, statusText: statusText(status)};
    if (status === 0) {
        const mintermCount = pimgen.HEAPU32[base + 2];
        const dontCareCount = pimgen.HEAPU32[base + 3];
        reply.n = pimgen.HEAP32[base + 1];
        reply.minterms = Array.from(pimgen.HEAP32.subarray(base + 4, base + 4 + mintermCount));
        reply.dontCares = Array.from(pimgen.HEAP32.subarray(base + 4 + mintermCount,
                                                            base + 4 + mintermCount + dontCareCount));
    }
    pimgen._pimgenWebRelease(words);
    return reply;
}

function plaPrimes(text) {
    const bytes = new TextEncoder().encode(text);
    const pointer = pimgen._malloc(Math.max(1, bytes.length));
    pimgen.HEAPU8.set(bytes, pointer);
    const start = performance.now();
    const result = pimgen._pimgenWebPlaPrimes(pointer, bytes.length);
    const seconds = (performance.now() - start) / 1000;
    pimgen._free(pointer);
    if (result === 0) {
        return {status: 5, statusText: statusText(5), primes: [], seconds};
    }
    const lines = pimgen.UTF8ToString(result).split("\n");
    pimgen._free(result);
    lines.pop();
    const status = Number(lines[0]);
    const reply = {status, statusText: statusText(status), primes: [], seconds};
    if (status !== 0) {
        const fault = lines[1] || "0 ";
        const space = fault.indexOf(" ");
        reply.line = Number(fault.slice(0, space));
        reply.message = fault.slice(space + 1);
    } else {
        reply.primes = lines.slice(1);
    }
    return reply;
}

function minimumCover(request) {
    const start = performance.now();
    let result;
    if (request.pla !== undefined) {
        const bytes = new TextEncoder().encode(request.pla);
        const pointer = pimgen._malloc(Math.max(1, bytes.length));
        pimgen.HEAPU8.set(bytes, pointer);
        result = pimgen._pimgenWebPlaCover(pointer, bytes.length);
        pimgen._free(pointer);
    } else {
        const fn = request.function;
        const minterms = heapInts(fn.minterms);
        const dontCares = heapInts(fn.dontCares);
        result = pimgen._pimgenWebCover(fn.n, minterms, fn.minterms.length, dontCares,
                                        fn.dontCares.length);
        pimgen._free(minterms);
        pimgen._free(dontCares);
    }
    const seconds = (performance.now() - start) / 1000;
    if (result === 0) {
        return {status: 5, statusText: statusText(5), seconds};
    }
    const lines = pimgen.UTF8ToString(result).split("\n");
    pimgen._free(result);
    const status = Number(lines[0]);
    const reply = {status, statusText: statusText(status), seconds};
    if (status === 0) {
        const [proven, cubes, literals, lowerBound] = lines[1].split(" ").map(Number);
        Object.assign(reply, {optimal: proven === 0, cubes, literals, lowerBound,
                              rows: lines.slice(2).filter((line) => line !== "")});
    }
    return reply;
}

function handle(message) {
    try {
        work(message);
    } catch (error) {
        postMessage({id: message.id, kind: "error", message: String(error && error.message || error)});
    }
}

function work(message) {
    current = message.id;
    if (message.kind === "primes") {
        const results = [];
        const count = message.functions.length;
        message.functions.forEach((fn, index) => {
            progressBase = index / count;
            progressShare = 1 / count;
            results.push(findPrimes(fn));
        });
        const transfer = [];
        for (const result of results) {
            if (result.ones) {
                transfer.push(result.ones.buffer, result.dashes.buffer);
            }
        }
        postMessage({id: message.id, kind: "primes", results}, transfer);
    } else if (message.kind === "cover") {
        postMessage(Object.assign({id: message.id, kind: "cover"}, minimumCover(message)));
    } else if (message.kind === "pla") {
        postMessage(Object.assign({id: message.id, kind: "pla"}, plaPrimes(message.text)));
    } else if (message.kind === "description") {
        postMessage(Object.assign({id: message.id, kind: "description"}, readDescription(message.text)));
    }
}

const waiting = [];
onmessage = (event) => {
    if (pimgen === null) {
        waiting.push(event.data);
    } else {
        handle(event.data);
    }
};

createPimgenModule({onProgress}).then((module) => {
    pimgen = module;
    postMessage({kind: "ready", version: pimgen.UTF8ToString(pimgen._pimgenWebVersion())});
    while (waiting.length) {
        handle(waiting.shift());
    }
}, (error) => postMessage({kind: "failed", message: String(error)}));
