#!/usr/bin/env node
// What a browser loads for one page of the modern site, from file://: the files it fetched
// once the page has loaded and its lazy pictures near the first screen have come, then once
// the reader has scrolled to the end. Each file counts once, at its size on the disk.
// Usage: node bench/page_loads.js PAGE.html [WIDTH] [HEIGHT]   (default 1280 x 800)
"use strict";

const fs = require("node:fs");
const { launch, fileUrl, fileURLToPath } = require("../tests/browser/lib/browser");

const [file, widthArg, heightArg] = process.argv.slice(2);
if (!file) {
  console.error("usage: page_loads.js PAGE.html [WIDTH] [HEIGHT]");
  process.exit(2);
}

const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

(async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: +widthArg || 1280, height: +heightArg || 800 });
    const fetched = new Set();
    page.on("requestfinished", (r) => {
      if (r.url().startsWith("file:")) fetched.add(fileURLToPath(r.url().split("#")[0]));
    });
    const report = (when) => {
      let bytes = 0;
      let pictures = 0;
      for (const f of fetched) {
        bytes += fs.statSync(f).size;
        if (/\.(jpe?g|png|webp|gif)$/i.test(f)) pictures++;
      }
      console.log(`${when}: ${fetched.size} files (${pictures} pictures), ${bytes} bytes`);
    };
    await page.goto(fileUrl(file), { waitUntil: "networkidle0" });
    await settle(500);
    report("on opening");
    // Down a screen at a time, as a reader scrolls, so that every lazy picture is asked for.
    for (;;) {
      const more = await page.evaluate(() => {
        const before = window.scrollY;
        window.scrollBy(0, window.innerHeight);
        return window.scrollY > before;
      });
      await settle(50);
      if (!more) break;
    }
    await page.waitForNetworkIdle({ idleTime: 500 });
    report("scrolled to the end");
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
