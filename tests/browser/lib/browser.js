// Starting Debian's chromium headless for the tests and the benchmarks, and small helpers
// over puppeteer-core.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL, fileURLToPath } = require("node:url");
const puppeteer = require("puppeteer-core");

const CHROMIUM = process.env.ZENTROVA_CHROMIUM || "/usr/bin/chromium";

async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zentrova-chromium-"));
  const args = [
    "--disable-gpu",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--no-default-browser-check",
    `--user-data-dir=${profile}`,
    ...extraArgs,
  ];
  // Chromium refuses to start its sandbox as root.
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args,
    protocolTimeout: 600000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page that records every console error, uncaught error and failed request.
async function watchedPage(browser) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()} at ${m.location().url || "?"}`);
  });
  page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`failed: ${r.url()} (${r.failure() && r.failure().errorText})`));
  page.problems = problems;
  return page;
}

function fileUrl(file) {
  return pathToFileURL(file).href;
}

module.exports = { launch, watchedPage, fileUrl, fileURLToPath };
