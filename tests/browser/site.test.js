// The modern site in a real browser: Debian's chromium driven by puppeteer-core, pages
// opened from file:// as a reader who copied the site to a disk would open them.
"use strict";

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");
const { spawnSync } = require("node:child_process");
const { makeFixture, BULK, PAGED, PAGED_ROWS, LARGE } = require("./lib/fixture");
const { launch, watchedPage, fileUrl, fileURLToPath } = require("./lib/browser");

const AXE = require.resolve("axe-core/axe.min.js");

let fx; // the fixture: tree and sites
let browser;

// The row data: data/index.js counts the rows, and data/rows-K.js hold them as one string
// each, a line per row, its fields separated by tabs: title, path, description (lines
// separated by "\r"), size text, size in bytes, date text, own page, place on its folder page. Records here have the
// same fields, the size as a number and the description's lines joined with "\n".
function readPieces(site) {
  const pieces = {};
  for (const name of fs.readdirSync(path.join(site, "data"))) {
    vm.runInNewContext(fs.readFileSync(path.join(site, "data", name), "utf8"), {
      ztPiece: (n, d) => (pieces[n] = d),
    });
    assert.ok(name.replace(/\.js$/, "") in pieces, `${name} names itself`);
  }
  return pieces;
}

function readRows(site) {
  const pieces = readPieces(site);
  const index = pieces.index;
  assert.ok(index && typeof index.rows === "number", "data/index.js counts the rows");
  let text = "";
  for (let k = 0; k * index.rowsPer < index.rows; k++) {
    const piece = pieces[`rows-${k}`];
    assert.equal(typeof piece, "string", `rows-${k}`);
    assert.equal(piece.split("\n").length - 1, Math.min(index.rowsPer, index.rows - k * index.rowsPer), `rows-${k}`);
    text += piece;
  }
  const rows = text
    .split("\n")
    .slice(0, -1)
    .map((line) => {
      const f = line.split("\t");
      assert.equal(f.length, 8, `a row of eight fields: ${JSON.stringify(line)}`);
      return [f[0], f[1], f[2].replace(/\r/g, "\n"), f[3], Number(f[4]), f[5], f[6], f[7]];
    });
  assert.equal(rows.length, index.rows);
  return { ...JSON.parse(JSON.stringify(index)), rows, pieces };
}

function htmlFiles(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...htmlFiles(full));
    else if (e.name.endsWith(".html")) out.push(full);
  }
  return out.sort();
}

// The folder pages of a site: the entry page, its further pages and folders/.
function folderPages(site) {
  return htmlFiles(site).filter((f) => !path.relative(site, f).startsWith("files" + path.sep));
}

function unescapeAttr(v) {
  return v
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'")
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&#(\d+);/g, (m, n) => String.fromCodePoint(+n))
    .replace(/&amp;/g, "&");
}

// Where a link of `fromFile` leads: the file, and the anchor when there is one. Only
// relative file links are allowed: the site must work copied to a disk.
function resolveLink(fromFile, href) {
  const url = new URL(href, fileUrl(fromFile));
  assert.equal(url.protocol, "file:", `${href} in ${fromFile} leaves the site`);
  return { file: fileURLToPath(url), anchor: url.hash ? decodeURIComponent(url.hash.slice(1)) : "" };
}

function insideOneOf(file, dirs) {
  return dirs.some((d) => !path.relative(d, file).startsWith(".."));
}

const idCache = new Map();
function idsOf(file) {
  if (!idCache.has(file)) {
    const ids = new Set();
    for (const m of fs.readFileSync(file, "utf8").matchAll(/\sid="([^"]*)"/g)) ids.add(unescapeAttr(m[1]));
    idCache.set(file, ids);
  }
  return idCache.get(file);
}

function checkLinkTarget(site, from, href) {
  const { file, anchor } = resolveLink(from, href);
  assert.ok(insideOneOf(file, [site, fx.dir]), `${href} in ${from} points outside the site and the tree`);
  assert.ok(fs.existsSync(file) && fs.statSync(file).isFile(), `${href} in ${from}: no file ${file}`);
  if (anchor && file.endsWith(".html")) assert.ok(idsOf(file).has(anchor), `${href} in ${from}: no #${anchor}`);
}

async function open(page, file, query) {
  await page.goto(fileUrl(file) + (query || ""), { waitUntil: "load" });
}

// Types nothing: sets the field as the reader's typing would end, and waits until the
// results of exactly that query are shown.
async function search(page, query) {
  await page.evaluate((q) => {
    const input = document.getElementById("zt-q");
    input.value = q;
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }, query);
  await page.waitForFunction(
    (q) => {
      const box = document.getElementById("zt-results");
      return box && !box.hidden && box.getAttribute("data-zt-query") === q;
    },
    { timeout: 20000 },
    query
  );
  return page.$$eval("#zt-results .zt-hit", (hits) =>
    hits.map((h) => ({
      title: h.querySelector(".zt-hit-title").textContent,
      href: h.querySelector(".zt-hit-title").href,
      path: h.querySelector(".zt-hit-path").textContent,
    }))
  );
}

async function axeViolations(page) {
  await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  return result.violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

async function showTable(page) {
  // Clicked through the DOM: below a long list of results the button may still be moving
  // when a click at its place on the screen lands.
  await page.$eval(".zt-all-toggle", (b) => b.click());
  await page.waitForSelector(".zt-table tbody tr[aria-rowindex]");
}

// The table's rows in their drawn order, read by scrolling its box from top to bottom:
// only rows near the view are in the document at any time.
async function tableOrder(page) {
  return page.evaluate(async () => {
    const wrap = document.querySelector(".zt-table-wrap");
    const table = document.querySelector(".zt-table");
    // Two frames, then until the rows drawn have their data.
    const frame = async () => {
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      while (table.getAttribute("aria-busy") === "true") await new Promise((r) => setTimeout(r, 5));
    };
    const byIndex = new Map();
    let mostDrawn = 0;
    for (let top = 0; ; top += Math.max(1, Math.floor(wrap.clientHeight / 2))) {
      wrap.scrollTop = top;
      await frame();
      const drawn = wrap.querySelectorAll("tbody tr[aria-rowindex]");
      mostDrawn = Math.max(mostDrawn, drawn.length);
      for (const tr of drawn) byIndex.set(+tr.getAttribute("aria-rowindex"), tr.querySelector(".zt-c-file").textContent);
      if (wrap.scrollTop + wrap.clientHeight >= wrap.scrollHeight - 1) break;
    }
    const rowCount = +document.querySelector(".zt-table").getAttribute("aria-rowcount");
    const order = [];
    for (let i = 2; i <= rowCount; i++) order.push(byIndex.get(i));
    wrap.scrollTop = 0;
    return { order, mostDrawn };
  });
}

function sortState(page) {
  return page.$$eval(".zt-table thead th", (ths) =>
    ths.map((th) => `${th.className}:${th.getAttribute("aria-sort") || "none"}`)
  );
}

function stableSortedPaths(rows, key) {
  return rows
    .map((r, i) => ({ r, i }))
    .sort((a, b) => {
      const x = key(a.r);
      const y = key(b.r);
      return x < y ? -1 : x > y ? 1 : a.i - b.i;
    })
    .map((e) => e.r[1]);
}

before(async () => {
  fx = makeFixture();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (fx && !process.env.ZENTROVA_KEEP_FIXTURE) fs.rmSync(fx.dir, { recursive: true, force: true });
});

describe("pages and links", () => {
  it("lists every file of the tree once, in the row data and on the folder pages", () => {
    for (const site of [fx.sites.rows, fx.sites.own]) {
      const data = readRows(site);
      const paths = data.rows.map((r) => r[1].replace(/\\/g, "/")).sort();
      assert.deepEqual(paths, fx.files.map((f) => f.path).sort());
      const ids = new Set();
      let shown = 0;
      for (const page of folderPages(site)) {
        for (const id of idsOf(page)) {
          if (!/^r\d+$/.test(id)) continue;
          ids.add(id);
          shown++;
        }
      }
      assert.equal(ids.size, data.rows.length);
      assert.equal(shown, data.rows.length, "each row on one folder page only");
      // Each row's place in the data is its anchor on its folder page.
      data.rows.forEach((r, i) => {
        const [page, anchor] = r[7].split("#");
        assert.equal(anchor, `r${i + 1}`, r[1]);
        assert.ok(idsOf(path.join(site, page)).has(anchor), `${r[1]}: not on ${page}`);
      });
    }
  });

  it("each file's own page shows its SHA-256, and sha256sum -c SHA256SUMS passes in the tree", () => {
    const list = path.join(fx.sites.own, "SHA256SUMS");
    const check = spawnSync("sha256sum", ["--quiet", "-c", list], { cwd: fx.tree, encoding: "utf8" });
    assert.equal(check.status, 0, check.stdout + check.stderr);
    const byPath = new Map();
    for (const line of fs.readFileSync(list, "utf8").split("\n").filter(Boolean)) {
      // No name of the fixture holds a backslash or a line end, so no line is escaped.
      const m = /^([0-9a-f]{64}) {2}(.*)$/.exec(line);
      assert.ok(m, line);
      byPath.set(m[2], m[1]);
    }
    assert.equal(byPath.size, fx.files.length);
    for (const r of readRows(fx.sites.own).rows) {
      const hex = byPath.get(r[1].replace(/\\/g, "/"));
      assert.ok(hex, `${r[1]}: not in SHA256SUMS`);
      const html = fs.readFileSync(path.join(fx.sites.own, r[6]), "utf8");
      assert.ok(html.includes(`<code>${hex}</code>`), `${r[6]}: no ${hex}`);
    }
  });

  it("every link and picture address resolves to a file of the site or of the tree", () => {
    let links = 0;
    // The paged site's own test walks it; here it would only repeat one row 200,000 times.
    for (const site of Object.values(fx.sites).filter((s) => s !== fx.sites.paged)) {
      for (const file of htmlFiles(site)) {
        const html = fs.readFileSync(file, "utf8");
        for (const m of html.matchAll(/\s(?:href|src)="([^"]*)"/g)) {
          checkLinkTarget(site, file, unescapeAttr(m[1]));
          links++;
        }
      }
    }
    assert.ok(links > 100, `only ${links} links seen`);
  });

  it("opens every page with no console error and no failed request", async () => {
    const page = await watchedPage(browser);
    for (const site of [fx.sites.rows, fx.sites.own]) {
      for (const file of htmlFiles(site)) await open(page, file);
    }
    // Search and the table load the row data too.
    await open(page, path.join(fx.sites.rows, "index.html"));
    await search(page, "program");
    await showTable(page);
    await open(page, path.join(fx.sites.own, "files", fs.readdirSync(path.join(fx.sites.own, "files"))[0]));
    await search(page, "омега");
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("without JavaScript the folder pages reach every row", async () => {
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    for (const site of [fx.sites.rows, fx.sites.own]) {
      // Walk from the entry page through subfolder links and pagers only.
      const seen = new Set();
      const todo = [fileUrl(path.join(site, "index.html"))];
      const rows = new Set();
      while (todo.length) {
        const url = todo.pop();
        if (seen.has(url)) continue;
        seen.add(url);
        await page.goto(url);
        for (const id of await page.$$eval("li.zt-row", (lis) => lis.map((li) => li.id))) rows.add(id);
        const links = await page.$$eval("nav.zt-folders a, nav.zt-pager a", (as) => as.map((a) => a.href.split("#")[0]));
        todo.push(...links);
      }
      const n = readRows(site).rows.length;
      assert.equal(rows.size, n, path.basename(site));
    }
    await page.close();
  });

  it("walks down the folders and back up by the breadcrumbs and Back", async () => {
    const page = await watchedPage(browser);
    const site = fx.sites.rows;
    await open(page, path.join(site, "index.html"));
    const heading = () => page.$eval("h1", (h) => h.textContent);
    const top = await heading();
    await Promise.all([page.waitForNavigation(), page.click("nav.zt-folders a[href$='folders/1.html']")]);
    const folder = await heading();
    assert.equal(folder, "d0");
    const crumbs = await page.$$eval("nav.zt-crumbs a", (as) => as.map((a) => [a.textContent, a.getAttribute("aria-current")]));
    assert.deepEqual(crumbs, [[top, null], ["d0", "page"]]);
    await Promise.all([page.waitForNavigation(), page.click("nav.zt-crumbs li:first-child a")]);
    assert.equal(await heading(), top);
    await page.goBack({ waitUntil: "load" });
    assert.equal(await heading(), "d0");
    // Every subfolder line tells its files, their size (the exact bytes on hover) and newest date.
    await page.goBack({ waitUntil: "load" });
    const line = await page.$eval("nav.zt-folders li", (li) => ({
      count: li.querySelector(".zt-count").textContent,
      bytes: li.querySelector("data.zt-size").getAttribute("value"),
      title: li.querySelector("data.zt-size").title,
      date: li.querySelector("time").getAttribute("datetime"),
    }));
    const inD0 = fx.files.filter((f) => f.path.startsWith("d0/"));
    assert.equal(line.count, `файлов: ${inD0.length}`);
    assert.equal(+line.bytes, inD0.reduce((s, f) => s + f.size, 0));
    assert.match(line.title, /^[\d\u00A0]+ байт$/);
    assert.match(line.date, /^\d{4}-\d{2}-\d{2}$/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("a folder of many files is paged, first to last", async () => {
    const page = await watchedPage(browser);
    const site = fx.sites.paged;
    await open(page, path.join(site, "index.html"));
    await Promise.all([page.waitForNavigation(), page.click("nav.zt-folders a")]);
    const pageOf = () => page.$eval("h1 .zt-page-of", (e) => e.textContent);
    assert.match(await pageOf(), /1 из (\d+)/);
    const pages = +(await pageOf()).match(/из (\d+)/)[1];
    assert.equal(pages, Math.ceil(PAGED / PAGED_ROWS));
    await Promise.all([page.waitForNavigation(), page.click("nav.zt-pager a:last-child")]);
    assert.match(await pageOf(), new RegExp(`${pages} из ${pages}`));
    const last = await page.$$eval("li.zt-row", (lis) => lis.length);
    assert.equal(last, PAGED - (pages - 1) * PAGED_ROWS);
    await Promise.all([page.waitForNavigation(), page.click("nav.zt-pager a[rel=prev]")]);
    assert.match(await pageOf(), new RegExp(`${pages - 1} из ${pages}`));
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("reads well", () => {
  it("axe-core finds nothing serious or critical", async () => {
    const page = await watchedPage(browser);
    const data = readRows(fx.sites.own);
    const ownPage = path.join(fx.sites.own, data.rows.find((r) => r[1].includes("Омега"))[6]);
    const cases = [
      ["entry page", path.join(fx.sites.rows, "index.html"), null],
      ["folder page", path.join(fx.sites.rows, "folders", "1.html"), null],
      ["paged folder page", path.join(fx.sites.paged, "folders", "1-2.html"), null],
      ["per-file page", ownPage, null],
      ["search results", path.join(fx.sites.rows, "index.html"), (p) => search(p, "program")],
      ["search results on a folder page", path.join(fx.sites.own, "folders", "2.html"), (p) => search(p, "ёлка")],
      ["search results on a per-file page", ownPage, (p) => search(p, "ёлка")],
      ["sortable table", path.join(fx.sites.rows, "index.html"), (p) => showTable(p)],
      ["author's colours", path.join(fx.sites.colors, "index.html"), null],
    ];
    const found = [];
    for (const [name, file, action] of cases) {
      await open(page, file);
      if (action) await action(page);
      for (const v of await axeViolations(page)) found.push(`${name}: ${v}`);
    }
    assert.deepEqual(found, []);
    await page.close();
  });

  it("at 375 px the document is no wider than the viewport", async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 375, height: 700 });
    const data = readRows(fx.sites.own);
    const cases = [
      ["entry page", path.join(fx.sites.rows, "index.html"), null],
      ["folder page", path.join(fx.sites.own, "folders", "4.html"), null],
      ["per-file page", path.join(fx.sites.own, data.rows[0][6]), null],
      ["search results", path.join(fx.sites.rows, "index.html"), (p) => search(p, "a")],
      ["sortable table", path.join(fx.sites.rows, "index.html"), (p) => showTable(p)],
    ];
    for (const [name, file, action] of cases) {
      await open(page, file);
      if (action) await action(page);
      const { doc, view } = await page.evaluate(() => ({
        doc: document.documentElement.scrollWidth,
        view: window.innerWidth,
      }));
      assert.ok(doc <= view, `${name}: document ${doc} px wide in a ${view} px viewport`);
    }
    await page.close();
  });

  it("pictures show as thumbnails of their set size, loaded lazily, opening the picture", async () => {
    const page = await watchedPage(browser);
    let seen = 0;
    for (const file of folderPages(fx.sites.rows)) {
      if (!fs.readFileSync(file, "utf8").includes("zt-pic")) continue;
      await open(page, file);
      const pictures = await page.$$eval("figure.zt-pic img", (imgs) =>
        imgs.map((img) => ({
          src: img.getAttribute("src"),
          loading: img.getAttribute("loading"),
          width: Number(img.getAttribute("width")),
          height: Number(img.getAttribute("height")),
          link: img.closest("a") && img.closest("a").getAttribute("href"),
        }))
      );
      for (const p of pictures) {
        assert.match(p.src, /(^|\/)thumbs\/[0-9a-f]{16}\.jpg$/, p.src);
        assert.equal(p.loading, "lazy", p.src);
        assert.ok(p.width > 0 && p.width <= 160 && p.height > 0 && p.height <= 160, JSON.stringify(p));
        assert.match(p.link, /(^|\/)images\/[^/]+\.(png|gif)$/, JSON.stringify(p));
      }
      // Scrolled into view, each loads, at the size its attributes promised.
      const loaded = await page.$$eval("figure.zt-pic img", async (imgs) => {
        const out = [];
        for (const img of imgs) {
          img.scrollIntoView();
          await img.decode();
          out.push([img.naturalWidth, img.naturalHeight, Number(img.getAttribute("width")), Number(img.getAttribute("height"))]);
        }
        return out;
      });
      for (const [w, h, aw, ah] of loaded) assert.deepEqual([w, h], [aw, ah]);
      seen += pictures.length;
    }
    assert.ok(seen > 0, "no picture on the folder pages");
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("with the default colours follows a dark preference; the author's colours stay", async () => {
    const page = await browser.newPage();
    const luminance = async () => {
      const rgb = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      const [r, g, b] = rgb.match(/\d+(\.\d+)?/g).map(Number);
      return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
    };
    const cases = [
      ["light", fx.sites.rows, (l) => l > 0.8],
      ["dark", fx.sites.rows, (l) => l < 0.2],
      ["dark", fx.sites.colors, (l) => l > 0.8],
    ];
    for (const [scheme, site, fits] of cases) {
      await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      await open(page, path.join(site, "folders", "1.html"));
      const l = await luminance();
      assert.ok(fits(l), `${scheme} scheme, ${path.basename(site)}: background luminance ${l}`);
    }
    await page.close();
  });
});

describe("search", () => {
  const omega = "Папка с пробелами/Проект Омега.zip";
  const fillerIn = (folder) =>
    fx.files.map((f) => f.path).filter((p) => p.startsWith(folder + "/prog_"));
  const QUERIES = [
    ["Latin, other case", "ALPHA", () => ["alpha.doc"]],
    ["Cyrillic, other case", "ОМЕГА", () => [omega]],
    ["ё finds е", "ёлка", () => ["ёлка.zip", "елка-2.rar"]],
    ["е finds ё", "Елка", () => ["ёлка.zip", "елка-2.rar"]],
    ["two words, one only in the description", "проект секретный", () => [omega]],
    ["two words in different rows", "alpha омега", () => []],
    ["a word only in a description", "unicornword", () => ["alpha.doc"]],
    ["a word in the description and one in the file name", "number 12", () => ["d0/prog_12.zip"]],
    ["a folder fragment", "пробелами/", () => [omega, "Папка с пробелами/без описания.dat"]],
    ["a file-name fragment", "prog_05", () => ["d0/prog_05.zip"]],
    ["a path fragment", "d2/PROG", () => fillerIn("d2")],
    ["punctuation of a name", "a&b #1", () => ["a&b #1.zip"]],
    ["no match", "zzzqqq", () => []],
  ];

  it("finds the rows of each query", async () => {
    const page = await watchedPage(browser);
    await open(page, path.join(fx.sites.rows, "index.html"));
    for (const [name, query, expected] of QUERIES) {
      const hits = await search(page, query);
      assert.deepEqual(
        hits.map((h) => h.path.replace(/\\/g, "/")).sort(),
        expected().sort(),
        `${name}: ${query}`
      );
      const count = await page.$eval("#zt-results [role=status]", (e) => e.textContent);
      if (hits.length) assert.match(count, new RegExp(`\\b${hits.length}\\b`), `${name}: count line "${count}"`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("shows at most 200 results with the count of all", async () => {
    const page = await watchedPage(browser);
    await open(page, path.join(fx.sites.bulk, "index.html"));
    const hits = await search(page, "bulk_");
    assert.equal(hits.length, 200);
    assert.deepEqual(hits.map((h) => h.path), readRows(fx.sites.bulk).rows.slice(0, 200).map((r) => r[1]));
    const count = await page.$eval("#zt-results [role=status]", (e) => e.textContent);
    assert.match(count, new RegExp(`\\b${BULK}\\b.*\\b200\\b`));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("a result link lands on its row on its folder page", async () => {
    const page = await watchedPage(browser);
    for (const site of [fx.sites.rows, fx.sites.own]) {
      const rows = readRows(site).rows;
      await open(page, path.join(site, "index.html"));
      const [hit] = await search(page, "омега");
      await Promise.all([page.waitForNavigation(), page.click("#zt-results .zt-hit-title")]);
      const landed = await page.evaluate(() => {
        const row = location.hash ? document.querySelector(":target") : document.querySelector("article.zt-row");
        return row && { id: row.id, file: row.querySelector(".zt-file").textContent };
      });
      const where = `${path.basename(site)}: ${page.url()}`;
      assert.ok(landed, where);
      assert.equal(landed.id, `r${rows.findIndex((r) => r[1] === hit.path) + 1}`, where);
      // The row names the file, with or without its folders.
      assert.ok(hit.path === landed.file || hit.path.endsWith("/" + landed.file), where);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("the query is kept in the address, through a reload and Back", async () => {
    const page = await watchedPage(browser);
    await open(page, path.join(fx.sites.rows, "index.html"));
    await page.type("#zt-q", "омега");
    await page.waitForFunction(() => document.getElementById("zt-results").getAttribute("data-zt-query") === "омега");
    // The address follows once the results are drawn.
    await page.waitForFunction(() => new URLSearchParams(location.search).get("q") === "омега");
    assert.equal(new URL(page.url()).searchParams.get("q"), "омега");
    const shown = async () =>
      page.evaluate(() => ({
        value: document.getElementById("zt-q").value,
        paths: [...document.querySelectorAll("#zt-results .zt-hit-path")].map((e) => e.textContent),
      }));
    const waitShown = () =>
      page.waitForFunction(() => document.getElementById("zt-results").getAttribute("data-zt-query") === "омега");

    await page.reload({ waitUntil: "load" });
    await waitShown();
    assert.deepEqual(await shown(), { value: "омега", paths: [omega] });

    await Promise.all([page.waitForNavigation(), page.click("#zt-results .zt-hit-title")]);
    assert.match(page.url(), /\/(index(-\d+)?|folders\/\d+(-\d+)?)\.html#r\d+$/);
    await page.goBack({ waitUntil: "load" });
    await waitShown();
    assert.deepEqual(await shown(), { value: "омега", paths: [omega] });

    // Back once more leaves the search: the address had no query before it.
    await page.goBack();
    await page.waitForFunction(() => document.getElementById("zt-results").hidden);
    assert.equal(new URL(page.url()).search, "");
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("a search started on a folder page continues on the entry page", async () => {
    const page = await watchedPage(browser);
    await open(page, path.join(fx.sites.rows, "folders", "2.html"));
    const hits = await search(page, "омега");
    assert.deepEqual(hits.map((h) => h.path), [omega]);
    await page.focus("#zt-q");
    await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
    assert.match(page.url(), /\/index\.html\?q=/);
    await page.waitForFunction(() => document.getElementById("zt-results").getAttribute("data-zt-query") === "омега");
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("a title holding script markup shows as text and runs nothing", async () => {
    const page = await watchedPage(browser);
    await open(page, path.join(fx.sites.rows, "index.html"));
    const hits = await search(page, "ztpwned");
    assert.equal(hits.length, 1);
    assert.match(hits[0].title, /<script>window\.ztPwned=1<\/script>/);
    const ran = await page.evaluate(() => ({
      pwned: typeof window.ztPwned,
      scripts: document.querySelectorAll("#zt-results script").length,
    }));
    assert.deepEqual(ran, { pwned: "undefined", scripts: 0 });
    await page.goto(hits[0].href);
    assert.equal(await page.evaluate(() => typeof window.ztPwned), "undefined");
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("all rows as one table", () => {
  it("sorts by size, date and title as the classic list does, both ways, with aria-sort", async () => {
    const page = await watchedPage(browser);
    await page.setViewport({ width: 1000, height: 700 });
    const site = fx.sites.rows;
    const rows = readRows(site).rows;
    // The classic list sorts sizes as numbers of bytes and dates as their texts.
    for (const r of rows) assert.equal(r[4], fs.statSync(path.join(fx.tree, r[1])).size, r[1]);
    const bySize = stableSortedPaths(rows, (r) => r[4]);
    const byDate = stableSortedPaths(rows, (r) => r[5]);
    // Titles as the search folds them: letter case ignored, "ё" as "е".
    const folded = rows.map((r) => [r[0].toLowerCase().replace(/ё/g, "е"), r[1]]);
    // The first click on a column sorts it ascending, the next one descending.
    const cases = [
      ["size", "ascending", bySize],
      ["size", "descending", stableSortedPathsDesc(rows, 4)],
      ["date", "ascending", byDate],
      ["date", "descending", stableSortedPathsDesc(rows, 5)],
      ["title", "ascending", stableSortedPaths(folded, (r) => r[0])],
      ["title", "descending", stableSortedPathsDesc(folded, 0)],
    ];
    await open(page, path.join(site, "index.html"));
    await showTable(page);
    const before = await tableOrder(page);
    assert.deepEqual(before.order, rows.map((r) => r[1]), "list order before sorting");
    assert.ok(before.mostDrawn < rows.length, `all ${rows.length} rows were in the document at once`);
    for (const [column, direction, expected] of cases) {
      await page.click(`th.zt-c-${column} button`);
      assert.deepEqual(
        await sortState(page),
        ["title", "file", "size", "date"].map((c) => `zt-c-${c}:${c === column ? direction : "none"}`)
      );
      assert.deepEqual((await tableOrder(page)).order, expected, `${column} ${direction}`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

// Descending by a field, equal keys in list order (as the ascending sort keeps them).
function stableSortedPathsDesc(rows, key) {
  return rows
    .map((r, i) => ({ r, i }))
    .sort((a, b) => {
      const x = a.r[key];
      const y = b.r[key];
      return x > y ? -1 : x < y ? 1 : a.i - b.i;
    })
    .map((e) => e.r[1]);
}

describe("a collection of many pieces", () => {
  const fold = (t) => t.toLowerCase().replace(/ё/g, "е");
  // The rows whose title, path and description hold every word, from the whole text.
  function expectedPaths(rows, query) {
    const words = fold(query).split(/\s+/).filter(Boolean);
    return rows
      .filter((r) => {
        const text = fold(`${r[0]}\t${r[1]}\t${r[2]}`);
        return words.every((w) => text.includes(w));
      })
      .map((r) => r[1]);
  }
  // The pieces of data the page asked for while `action` ran.
  // Searches for query and asserts that the hits are the first 200 rows whose text holds it;
  // gives the pieces asked for, the paths expected and the count line shown.
  async function searchAsWhole(page, rows, query) {
    const { asked, result: hits } = await piecesAsked(page, () => search(page, query));
    const expected = expectedPaths(rows, query);
    assert.deepEqual(
      hits.map((h) => h.path),
      expected.slice(0, 200),
      query
    );
    const count = await page.$eval("#zt-results [role=status]", (e) => e.textContent);
    return { asked, expected, count };
  }

  async function piecesAsked(page, action) {
    const asked = [];
    const listener = (request) => {
      const m = /\/data\/([^/]+)\.js$/.exec(request.url());
      if (m) asked.push(m[1]);
    };
    page.on("request", listener);
    const result = await action();
    page.off("request", listener);
    return { asked, result };
  }

  it("a query loads only the pieces its words need and finds what the whole text holds", async () => {
    const site = fx.sites.large;
    const data = readRows(site);
    assert.equal(data.rows.length, LARGE);
    assert.ok(data.buckets > 4 && Object.keys(data.pieces).length > 200, "the data is in many pieces");
    const page = await watchedPage(browser);
    await open(page, path.join(site, "index.html"));
    // Query, the most pieces it may load (null: any), what the count line holds.
    const cases = [
      ["w1234x", 8, "exact"],
      ["ОМЕГА_W12", 16, "exact"],
      ["ёжик w2", null, "exact"],
      ["f7/", null, "any"],
      ["alpha", null, "any"],
      // In every row: more candidates than are worth loading to count them.
      [".dat", null, "about"],
      ["7", null, "at least"],
      ["zzzq", 4, "exact"],
    ];
    for (const [query, most, kind] of cases) {
      const { asked, expected, count } = await searchAsWhole(page, data.rows, query);
      if (most !== null) assert.ok(asked.length <= most, `${query}: ${asked.length} pieces: ${asked.join(" ")}`);
      const shown = Math.min(200, expected.length);
      if (!expected.length) continue;
      // Unchecked candidates are counted as found: none of these has a false one. Rows read
      // in list order are counted as far as they were read.
      if (kind === "at least") {
        const [least, shownNow] = count.match(/\d+/g).map(Number);
        assert.ok(least >= 200 && least <= expected.length && shownNow === shown, `${query}: "${count}"`);
      } else {
        assert.match(count, new RegExp(`\\b${expected.length}\\b`), `${query}: "${count}"`);
      }
      if (kind === "exact") assert.doesNotMatch(count, /около|about|не меньше|at least/, `${query}: "${count}"`);
      if (kind === "about") assert.match(count, /около|about/, `${query}: "${count}"`);
      if (kind === "at least") assert.match(count, /не меньше|at least/, `${query}: "${count}"`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("a word made of common trigrams loads their lists, not the rows of the commonest", async () => {
    const site = fx.sites.large;
    const data = readRows(site);
    // "ta_", "a_w" and "_w1" are each in more than 512 rows (beta and delta, four words of
    // six, numbers from 1); together in about 370, the first 200 of which lie in some 24
    // row pieces, where the rows of "ta_" alone would take some 60 to find them.
    const query = "ta_w1";
    const page = await watchedPage(browser);
    await open(page, path.join(site, "index.html"));
    const { asked, result: hits } = await piecesAsked(page, () => search(page, query));
    assert.deepEqual(
      hits.map((h) => h.path),
      expectedPaths(data.rows, query).slice(0, 200)
    );
    const rowPieces = asked.filter((name) => name.startsWith("rows-")).length;
    assert.ok(rowPieces <= 30, `${rowPieces} row pieces: ${asked.join(" ")}`);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // What the count line says of a query whose rows are `expected`: the exact number below
  // MAX_SHOWN; beyond, at least the rows read in list order, or about the candidates left.
  function checkCount(count, expected, where) {
    const first = Number((count.match(/\d+/) || ["0"])[0]);
    if (expected.length < 200) {
      assert.equal(first, expected.length, `${where}: "${count}"`);
      assert.doesNotMatch(count, /около|about|не меньше|at least/, `${where}: "${count}"`);
    } else if (/не меньше|at least/.test(count)) {
      assert.ok(first >= 200 && first <= expected.length, `${where}: "${count}"`);
    } else {
      assert.ok(first >= expected.length, `${where}: "${count}"`);
    }
  }

  it("a query typed key by key finds at each key what the whole text holds, and a narrowed lookup loads nothing", async () => {
    const site = fx.sites.large;
    const data = readRows(site);
    const page = await watchedPage(browser);
    // Common and rare words, two words, a path, a number typed on past its end.
    for (const word of ["ёжик_w29", "ОМЕГА_W123x", "alpha w1", "f7/delta", "w1234x"]) {
      await open(page, path.join(site, "index.html"));
      let known = false; // the key before left every match known
      for (let k = 1; k <= word.length; k++) {
        const query = word.slice(0, k);
        const { asked, expected, count } = await searchAsWhole(page, data.rows, query);
        checkCount(count, expected, query);
        // The key before left every match known: this one only looks among them.
        if (known) assert.deepEqual(asked, [], `${query}: asked for pieces`);
        known = expected.length < 200;
      }
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("a lookup the reader typed past is dropped, even when the field returns to what is shown", async () => {
    const site = fx.sites.large;
    const data = readRows(site);
    const page = await watchedPage(browser);
    await open(page, path.join(site, "index.html"));
    await search(page, "ёжик");
    // Keys faster than any lookup: on, on, and back to the query shown.
    await page.evaluate(() => {
      const input = document.getElementById("zt-q");
      for (const q of ["ёжик_w2", "ёжик_w29", "ёжик"]) {
        input.value = q;
        input.dispatchEvent(new Event("input", { bubbles: true }));
      }
    });
    await page.waitForFunction(() => !document.querySelector("head script[src*='data/']"));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const shown = await page.evaluate(() => ({
      query: document.getElementById("zt-results").getAttribute("data-zt-query"),
      paths: [...document.querySelectorAll("#zt-results .zt-hit-path")].map((e) => e.textContent),
    }));
    assert.deepEqual(shown, { query: "ёжик", paths: expectedPaths(data.rows, "ёжик").slice(0, 200) });
    // Typed on quickly, the last query's results are what shows.
    await page.evaluate(() => {
      const input = document.getElementById("zt-q");
      for (const q of ["w", "w1", "w12", "w123"]) {
        input.value = q;
        input.dispatchEvent(new Event("input", { bubbles: true }));
      }
    });
    const hits = await search(page, "w123");
    assert.deepEqual(
      hits.map((h) => h.path),
      expectedPaths(data.rows, "w123")
    );
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("the table shows any screen of a sorted order loading only that screen's pieces", async () => {
    const site = fx.sites.large;
    const data = readRows(site);
    const rowPieces = Math.ceil(data.rows.length / data.rowsPer);
    const page = await watchedPage(browser);
    await page.setViewport({ width: 1000, height: 700 });
    await open(page, path.join(site, "index.html"));
    await showTable(page);
    const expected = stableSortedPathsDesc(data.rows, 4);
    // The rows drawn once their data is there: table place -> path.
    const drawnAt = (top) =>
      page.evaluate(async (top) => {
        const wrap = document.querySelector(".zt-table-wrap");
        const table = document.querySelector(".zt-table");
        if (top !== null) wrap.scrollTop = top * wrap.scrollHeight;
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        while (table.getAttribute("aria-busy") === "true") await new Promise((r) => setTimeout(r, 5));
        return [...wrap.querySelectorAll("tbody tr[aria-rowindex]")].map((tr) => [
          +tr.getAttribute("aria-rowindex") - 2,
          tr.querySelector(".zt-c-file").textContent,
        ]);
      }, top);
    const { asked } = await piecesAsked(page, async () => {
      await page.click("th.zt-c-size button");
      await page.click("th.zt-c-size button");
      await drawnAt(null);
    });
    assert.ok(asked.length < rowPieces / 2, `${asked.length} pieces for the first screen`);
    for (const top of [null, 0.5, 0.999]) {
      const drawn = await drawnAt(top);
      assert.ok(drawn.length > 10 && drawn.length < 200, `${drawn.length} rows drawn`);
      for (const [place, file] of drawn) assert.equal(file, expected[place], `place ${place}`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("feed", () => {
  it("parses cleanly, holds the newest files newest first, and its links resolve", () => {
    const site = fx.sites.rows;
    const feed = path.join(site, "feed.xml");
    const script = [
      "import calendar, json, sys, feedparser",
      "d = feedparser.parse(sys.argv[1])",
      "print(json.dumps({'bozo': bool(d.bozo), 'error': str(d.get('bozo_exception', '')),",
      " 'updated': calendar.timegm(d.feed.updated_parsed) if d.feed.get('updated_parsed') else None,",
      " 'entries': [{'link': e.get('link'), 'title': e.get('title'),",
      "   'updated': calendar.timegm(e.updated_parsed) if e.get('updated_parsed') else None} for e in d.entries]}))",
    ].join("\n");
    const run = spawnSync("/usr/bin/python3", ["-c", script, feed], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    const parsed = JSON.parse(run.stdout);
    assert.equal(parsed.bozo, false, parsed.error);
    const n = readRows(site).rows.length;
    assert.ok(n > 50, "the fixture has more files than the feed holds");
    assert.equal(parsed.entries.length, Math.min(50, n));
    const times = parsed.entries.map((e) => e.updated);
    assert.ok(times.every((t) => typeof t === "number"), "every entry has a date");
    for (let i = 1; i < times.length; i++) assert.ok(times[i - 1] >= times[i], `entry ${i} is newer than the one before`);
    assert.equal(parsed.updated, times[0], "the feed's date is its newest entry's");
    // The newest files of the tree, by their real dates.
    const newest = [...fx.files].sort((a, b) => b.time - a.time);
    const cutoff = Math.floor(newest[Math.min(50, n) - 1].time / 86400000);
    for (const t of times) assert.ok(Math.floor((t * 1000) / 86400000) >= cutoff - 1, "an old file in the feed");
    for (const e of parsed.entries) checkLinkTarget(site, feed, e.link);
  });
});
