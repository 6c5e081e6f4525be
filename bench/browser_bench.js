#!/usr/bin/env node
// The modern site in headless chromium from file://, beside the classic list page of the
// same list: load times and memory, how soon search answers, per-query times, sorting and
// scrolling the table of all rows.
// Usage: node bench/browser_bench.js MODERN_SITE_DIR [CLASSIC_LIST_PAGE] [RUNS]
// (bench/browser_bench.sh makes both at 100,000 files and calls this.)
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { execFileSync } = require("node:child_process");
const { launch, fileUrl } = require("../tests/browser/lib/browser");

const [site, classic, runsArg] = process.argv.slice(2);
if (!site) {
  console.error("usage: browser_bench.js MODERN_SITE_DIR [CLASSIC_LIST_PAGE] [RUNS]");
  process.exit(2);
}
const RUNS = +runsArg || 5;

// A fixed list of 50 queries over the generated tree (prog_NNNNNN.ext files in dNNNN
// folders, "Program N" / "Программа N" titles and a description line on every tenth):
// common and rare words, Cyrillic, two words, path fragments, no match.
const QUERIES = [
  "program", "prog", "программа", "ПРОГРАММА", "useful", "things", "more", "zip", "exe", "rar",
  "doc", "d0001", "d0500/", "d0999/prog", "prog_000001", "prog_099999", "prog_05", "prog_0500",
  "1", "12", "123", "1234", "12345", "99999", "program 7", "программа 42", "useful 9", "things more",
  "prog zip", "d0042 exe", "ёлка", "елка", "zzz", "qqq xxx", "program 100000", "5000",
  "прог", "грамма 1", "_00", "00.zip", ".exe", "d00", "ful", "th", "mor", "program програм",
  "useful things more", "d0123/prog_012345", "777", "a",
];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil((p / 100) * xs.length) - 1)];
const ms = (x) => `${x.toFixed(1)} ms`;
const mib = (x) => `${(x / 1048576).toFixed(1)} MiB`;

// Resident memory of the browser and all its processes, in bytes.
function treeRss(pid) {
  const out = execFileSync("ps", ["-e", "-o", "pid=,ppid=,rss="], { encoding: "utf8" });
  const kids = new Map();
  const rss = new Map();
  for (const line of out.trim().split("\n")) {
    const [p, pp, r] = line.trim().split(/\s+/).map(Number);
    rss.set(p, r * 1024);
    if (!kids.has(pp)) kids.set(pp, []);
    kids.get(pp).push(p);
  }
  let total = 0;
  const stack = [pid];
  while (stack.length) {
    const p = stack.pop();
    total += rss.get(p) || 0;
    stack.push(...(kids.get(p) || []));
  }
  return total;
}

// CPU time (user + system, ms) of the browser's renderer processes so far: on a machine
// shared with other builds the wall times above include waiting for a core, this does not.
function rendererCpu(browser) {
  const tick = 1000 / 100;
  let total = 0;
  const stack = [browser.process().pid];
  while (stack.length) {
    const pid = stack.pop();
    let kids = [];
    try {
      kids = fs.readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number);
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (cmd.includes("--type=renderer")) {
        const f = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
        total += (Number(f[11]) + Number(f[12])) * tick;
      }
    } catch (e) {
      // The process ended meanwhile.
    }
    stack.push(...kids);
  }
  return total;
}

// Time to the load event, and the browser's memory after it, each run in a fresh browser.
async function loadPage(file, runs, timeoutMs) {
  const times = [];
  const memory = [];
  for (let i = 0; i < runs; i++) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.goto(fileUrl(file), { waitUntil: "load", timeout: timeoutMs });
    const t = await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventStart);
    times.push(t);
    await new Promise((r) => setTimeout(r, 500));
    memory.push(treeRss(browser.process().pid));
    await browser.close();
  }
  return { load: median(times), memory: median(memory), times };
}

async function main() {
  const rowsFile = path.join(site, "rows.js");
  const raw = fs.readFileSync(rowsFile);
  // One line per row, each ending the row's "\n" and continuing the string literal.
  const nRows = raw.toString("utf8").split("\\n\\\n").length - 1;
  console.log(`site: ${site}`);
  console.log(`rows.js: ${raw.length} bytes raw, ${zlib.gzipSync(raw, { level: 9 }).length} bytes gzip -9`);

  const list = path.join(site, "list-1.html");
  const entry = path.join(site, "index.html");
  const loads = {
    entry: await loadPage(entry, RUNS, 60000),
    list: await loadPage(list, RUNS, 60000),
  };
  if (classic) loads.classic = await loadPage(classic, 1, 900000);
  for (const [name, r] of Object.entries(loads))
    console.log(`load event, ${name} page: median ${ms(r.load)} (runs: ${r.times.map((t) => t.toFixed(0)).join(" ")}), browser memory ${mib(r.memory)}`);
  if (loads.classic)
    console.log(
      `ratio to the classic list page: entry 1/${(loads.classic.load / loads.entry.load).toFixed(0)}, list 1/${(loads.classic.load / loads.list.load).toFixed(0)}`
    );

  // Opening the entry page until the first query answers: the reader types at once.
  const ready = [];
  const readyCpu = [];
  for (let i = 0; i < RUNS; i++) {
    const browser = await launch();
    const page = await browser.newPage();
    const cpu0 = rendererCpu(browser);
    await page.goto(fileUrl(entry), { waitUntil: "domcontentloaded" });
    await page.evaluate(() => {
      const input = document.getElementById("zt-q");
      input.value = "program 7";
      input.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await page.waitForFunction(() => document.getElementById("zt-results").getAttribute("data-zt-query") === "program 7", {
      polling: "mutation",
      timeout: 60000,
    });
    ready.push(await page.evaluate(() => performance.now()));
    readyCpu.push(rendererCpu(browser) - cpu0);
    await browser.close();
  }
  console.log(`opening the entry page until search answers: median ${ms(median(ready))} (runs: ${ready.map((t) => t.toFixed(0)).join(" ")}), renderer CPU ${ms(median(readyCpu))}`);

  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(fileUrl(entry), { waitUntil: "load" });

  // Each query as the reader's last key would run it: search, the results drawn, layout.
  await page.evaluate(() => document.getElementById("zt-q").focus());
  await page.waitForFunction(() => document.querySelector("script[src$='rows.js']"));
  await new Promise((r) => setTimeout(r, 3000));
  const cpuBefore = rendererCpu(browser);
  const perQuery = await page.evaluate(async (queries) => {
    const input = document.getElementById("zt-q");
    const box = document.getElementById("zt-results");
    const run = (q) => {
      const t0 = performance.now();
      input.value = q;
      input.dispatchEvent(new Event("input", { bubbles: true }));
      void document.body.offsetHeight;
      return performance.now() - t0;
    };
    run("warm up");
    await new Promise((resolve) => {
      const check = () => (box.getAttribute("data-zt-query") === "warm up" ? resolve() : setTimeout(check, 20));
      check();
    });
    const out = [];
    for (let round = 0; round < 3; round++) {
      for (const q of queries) {
        run("");
        out.push({ q, t: run(q), hits: (box.querySelector("[role=status]") || {}).textContent || "" });
      }
    }
    return out;
  }, QUERIES);
  const queryCpu = (rendererCpu(browser) - cpuBefore) / (perQuery.length * 2 + 1);
  const times = perQuery.map((x) => x.t);
  console.log(`per query (${QUERIES.length} queries x 3): median ${ms(median(times))}, p95 ${ms(pct(times, 95))}, max ${ms(Math.max(...times))}`);
  const slowest = [...perQuery].sort((a, b) => b.t - a.t).slice(0, 3);
  console.log(`  renderer CPU time per query (mean, the empty queries between included): ${ms(queryCpu)}`);
  console.log(`  slowest: ${slowest.map((x) => `"${x.q}" ${ms(x.t)} (${x.hits})`).join("; ")}`);

  // The table of all rows: sorting by size (the first click computes the keys too), then
  // scrolling it while long tasks are recorded.
  const sort = await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    document.querySelector(".zt-all-toggle").click();
    while (!document.querySelector(".zt-table tbody tr")) await frame();
    const timeClick = (selector) => {
      const t0 = performance.now();
      document.querySelector(selector).click();
      void document.body.offsetHeight;
      return performance.now() - t0;
    };
    const out = {
      sizeFirst: timeClick("th.zt-c-size button"),
      sizeDown: timeClick("th.zt-c-size button"),
      sizeUp: timeClick("th.zt-c-size button"),
      date: timeClick("th.zt-c-date button"),
      title: timeClick("th.zt-c-title button"),
    };
    timeClick("th.zt-c-size button");
    await frame();
    return out;
  });
  console.log(
    `sort all rows: by size ${ms(sort.sizeFirst)} (first, keys made), ${ms(sort.sizeDown)} descending, ${ms(sort.sizeUp)} ascending; by date ${ms(sort.date)}; by title ${ms(sort.title)}`
  );

  // Scrolling the sorted table, in steps of a third of a screen, while long tasks are
  // recorded.
  await new Promise((r) => setTimeout(r, 1000));
  const cpuScroll = rendererCpu(browser);
  const scroll = await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    const longTasks = [];
    new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration))).observe({
      type: "longtask",
    });
    const wrap = document.querySelector(".zt-table-wrap");
    const steps = 600;
    const t0 = performance.now();
    for (let i = 1; i <= steps; i++) {
      wrap.scrollTop += Math.round(wrap.clientHeight / 3);
      await frame();
    }
    const scrollMs = performance.now() - t0;
    await new Promise((r) => setTimeout(r, 200));
    return {
      steps,
      scrollMs,
      longTasks: longTasks.length,
      longest: longTasks.length ? Math.max(...longTasks) : 0,
      inDocument: wrap.querySelectorAll("tbody tr").length,
    };
  });
  const scrollCpu = (rendererCpu(browser) - cpuScroll) / scroll.steps;
  console.log(
    `scroll the sorted table in ${scroll.steps} steps of a third of its height: ${ms(scroll.scrollMs / scroll.steps)} a frame (renderer CPU ${ms(scrollCpu)} a frame), long tasks over 50 ms: ${scroll.longTasks}${scroll.longTasks ? ` (longest ${ms(scroll.longest)})` : ""}; rows in the document: ${scroll.inDocument} of ${nRows}`
  );
  await browser.close();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
