#!/usr/bin/env node
// What a reader of the modern site waits for and loads, in headless chromium from file://:
// the data loaded before the first query, the first results of a query typed right after
// opening, a typed query's time, the data one query loads, the first screen of the table
// of all rows sorted by size.
// Usage: node bench/browser_bench.js MODERN_SITE_DIR [WORDS] [SEED]
// (bench/browser_bench.sh and bench/million_bench.sh make the site and call this.)
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");
const { launch, fileUrl } = require("../tests/browser/lib/browser");

const [site, wordsArg, seedArg] = process.argv.slice(2);
if (!site) {
  console.error("usage: browser_bench.js MODERN_SITE_DIR [WORDS] [SEED]");
  process.exit(2);
}
const WORDS = +wordsArg || 100;
let seed = +seedArg || 12345;
const random = () => {
  // A small fixed generator, so that two runs ask the same words.
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return seed / 4294967296;
};

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil((p / 100) * xs.length) - 1)];
const ms = (x) => `${x.toFixed(0)} ms`;

// A fresh page of the site, loaded, the search field focused, no data piece still loading.
async function openedForSearch(browser, entry) {
  const page = await browser.newPage();
  await page.goto(fileUrl(entry), { waitUntil: "load" });
  await page.focus("#zt-q");
  await page.waitForFunction(() => !document.querySelector("head script[src*='data/']"));
  return page;
}
const kb = (x) => `${(x / 1000).toFixed(1)} KB`;

const data = path.join(site, "data");
function piece(name) {
  let payload;
  vm.runInNewContext(fs.readFileSync(path.join(data, name + ".js"), "utf8"), { ztPiece: (n, d) => (payload = d) });
  return payload;
}
const index = piece("index");

// Random words of random rows' titles (words of three characters or more, as a reader
// types them): a row is drawn, then a word of its title, so common words come as often as
// the titles hold them.
function randomTitleWords(n) {
  const out = [];
  while (out.length < n) {
    const row = Math.floor(random() * index.rows);
    const lines = piece(`rows-${Math.floor(row / index.rowsPer)}`).split("\n");
    const title = lines[row % index.rowsPer].split("\t")[0];
    const words = title.split(/\s+/).filter((w) => w.length >= 3);
    if (words.length) out.push(words[Math.floor(random() * words.length)]);
  }
  return out;
}

// Bytes of data/ pieces read from the disk while `action` runs.
async function dataBytes(page, action) {
  let bytes = 0;
  const names = [];
  const listener = (request) => {
    const m = /\/data\/([^/?#]+)$/.exec(request.url());
    if (m) {
      names.push(m[1]);
      bytes += fs.statSync(path.join(data, decodeURIComponent(m[1]))).size;
    }
  };
  page.on("request", listener);
  const result = await action();
  page.off("request", listener);
  return { bytes, names, result };
}

async function waitResults(page, query) {
  await page.waitForFunction(
    (q) => {
      const box = document.getElementById("zt-results");
      return box && !box.hidden && box.getAttribute("data-zt-query") === q;
    },
    { timeout: 120000, polling: "raf" },
    query
  );
}

async function setQuery(page, q) {
  await page.evaluate((q) => {
    const input = document.getElementById("zt-q");
    input.value = q;
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }, q);
}

// Types a query and times it inside the page: from the key to the first frame drawn with
// its results (the round trips of the driving protocol, a few milliseconds each on an idle
// machine and tens on a busy one, are not part of what a reader waits for).
async function typedQuery(page, q) {
  return page.evaluate(
    (q) =>
      new Promise((resolve) => {
        const box = document.getElementById("zt-results");
        const t0 = performance.now();
        const shown = () => box.getAttribute("data-zt-query") === q && !box.hidden;
        const painted = () => requestAnimationFrame(() => resolve(performance.now() - t0));
        const observer = new MutationObserver(() => {
          if (!shown()) return;
          observer.disconnect();
          painted();
        });
        observer.observe(box, { attributes: true, attributeFilter: ["data-zt-query", "hidden"] });
        const input = document.getElementById("zt-q");
        input.value = q;
        input.dispatchEvent(new Event("input", { bubbles: true }));
        if (shown()) {
          observer.disconnect();
          painted();
        }
      }),
    q
  );
}

(async () => {
  const entry = path.join(site, "index.html");
  const browser = await launch();
  const words = randomTitleWords(WORDS);
  console.log(`site: ${index.rows} rows; ${WORDS} random title words, e.g. ${words.slice(0, 8).join(", ")}`);

  // Before the first query: the page, its script and style, and the index of the data.
  {
    const page = await browser.newPage();
    const { bytes, names } = await dataBytes(page, async () => {
      await page.goto(fileUrl(entry), { waitUntil: "load" });
      await page.focus("#zt-q");
      await page.waitForFunction(() => !document.querySelector("head script[src*='data/']"));
    });
    const assets = ["index.html", "assets/site.js", "assets/site.css"].reduce((s, f) => s + fs.statSync(path.join(site, f)).size, 0);
    console.log(`search data loaded before the first query: ${bytes} bytes (${names.join(", ")}); page, script and style ${assets} bytes`);
    await page.close();
  }

  // First results of a query typed right after opening (a fresh page each time).
  {
    const times = [];
    for (const word of words.slice(0, 10)) {
      const page = await browser.newPage();
      const t0 = Date.now();
      await page.goto(fileUrl(entry), { waitUntil: "domcontentloaded" });
      await setQuery(page, word);
      await waitResults(page, word);
      times.push(Date.now() - t0);
      await page.close();
    }
    console.log(`opening the entry page until a query's first results: median ${ms(median(times))}, max ${ms(Math.max(...times))} (10 words)`);
  }

  // Data per query, and the time of a typed query: each word typed key by key into a
  // fresh page, timed from its last key to its results.
  {
    const bytes = [];
    const last = [];
    const perKey = [];
    const lastOutside = [];
    for (const word of words) {
      const page = await openedForSearch(browser, entry);
      const { bytes: b } = await dataBytes(page, async () => {
        for (let k = 1; k <= word.length; k++) {
          const q = word.slice(0, k);
          const t0 = Date.now();
          const t = await typedQuery(page, q);
          perKey.push(t);
          if (k === word.length) {
            last.push(t);
            lastOutside.push(Date.now() - t0);
          }
        }
      });
      bytes.push(b);
      await page.close();
    }
    console.log(
      `data per query (the word typed key by key): median ${kb(median(bytes))}, p90 ${kb(pct(bytes, 90))}, max ${kb(Math.max(...bytes))}`
    );
    console.log(`typed query, last key to results: median ${ms(median(last))}, p95 ${ms(pct(last, 95))}, max ${ms(Math.max(...last))}`);
    console.log(
      `  the same seen from the driving program: median ${ms(median(lastOutside))}, p95 ${ms(pct(lastOutside, 95))}, max ${ms(Math.max(...lastOutside))}`
    );
    console.log(`every key to its results: median ${ms(median(perKey))}, p95 ${ms(pct(perKey, 95))}, max ${ms(Math.max(...perKey))}`);
  }

  // Data per query with the whole word given at once (a query from the address, or pasted).
  {
    const bytes = [];
    for (const word of words) {
      const page = await openedForSearch(browser, entry);
      const { bytes: b } = await dataBytes(page, async () => {
        await setQuery(page, word);
        await waitResults(page, word);
      });
      bytes.push(b);
      await page.close();
    }
    console.log(`data per query (the whole word at once): median ${kb(median(bytes))}, p90 ${kb(pct(bytes, 90))}, max ${kb(Math.max(...bytes))}`);
  }

  // The table of all rows sorted by size (largest first), first screen.
  {
    const times = [];
    let loaded = 0;
    for (let run = 0; run < 5; run++) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1200, height: 900 });
      await page.goto(fileUrl(entry), { waitUntil: "load" });
      const { bytes } = await dataBytes(page, async () => {
        const t0 = Date.now();
        await page.click(".zt-all-toggle");
        await page.waitForSelector(".zt-table th.zt-c-size button");
        await page.click(".zt-table th.zt-c-size button");
        await page.click(".zt-table th.zt-c-size button");
        await page.waitForFunction(() => document.querySelector(".zt-table").getAttribute("aria-busy") === "false", { polling: "raf" });
        times.push(Date.now() - t0);
      });
      loaded = bytes;
      await page.close();
    }
    // The same inside the page: the clicks given at once, timed to the first frame drawn
    // with the whole screen filled.
    const inside = [];
    for (let run = 0; run < 5; run++) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1200, height: 900 });
      await page.goto(fileUrl(entry), { waitUntil: "load" });
      inside.push(
        await page.evaluate(
          () =>
            new Promise((resolve) => {
              const t0 = performance.now();
              document.querySelector(".zt-all-toggle").click();
              const sorted = () => {
                const button = document.querySelector(".zt-table th.zt-c-size button");
                if (!button) return false;
                button.click();
                button.click();
                return true;
              };
              const done = () => {
                const table = document.querySelector(".zt-table");
                if (table.getAttribute("aria-busy") !== "false") return false;
                requestAnimationFrame(() => resolve(performance.now() - t0));
                return true;
              };
              const watch = (test, then) => {
                if (test()) return then();
                const observer = new MutationObserver(() => {
                  if (!test()) return;
                  observer.disconnect();
                  then();
                });
                observer.observe(document.getElementById("zt-all"), { subtree: true, childList: true, attributes: true });
              };
              watch(sorted, () => watch(done, () => {}));
            })
        )
      );
      await page.close();
    }
    console.log(`table of all rows, first screen sorted by size: median ${ms(median(times))} (5 runs), ${kb(loaded)} of data`);
    console.log(`  the same inside the page (clicks at once, to the frame drawn): median ${ms(median(inside))}, max ${ms(Math.max(...inside))}`);
  }
  await browser.close();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
