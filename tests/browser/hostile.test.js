// A collection named to run script or to send readers elsewhere, through both site styles,
// opened page by page in Debian's chromium: no page calls window.alert (or confirm, prompt),
// no element carries an event handler attribute, and every link, frame, script and picture
// address resolves to a file inside the site or the collection.
"use strict";

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { launch, watchedPage, fileUrl } = require("./lib/browser");

// File names as bytes: some are no UTF-8, some hold control characters.
const bytes = (...parts) => Buffer.concat(parts.map((p) => (typeof p === "string" ? Buffer.from(p, "utf8") : Buffer.from(p))));
const SOURCE = "<b onmouseover=alert(5)>";
const NAMES = [
  bytes("<img src=x onerror=alert(1)>.zip"),
  bytes("\"><svg onload=alert(2)>.zip"),
  bytes("javascript:alert(3)"),
  bytes("q\"u'o&te.zip"),
  bytes("plain.zip"),
  bytes("ctl", [0x01, 0x1b], "[31m.zip"),
  bytes([0xcf, 0xf0, 0xe8], ".zip"), // Windows-1251
  bytes("rlo\u202Epiz.exe"),
];
// A DIRINFO list whose paths point out of the collection or name a scheme.
const LIST =
  [
    ["Passwd", "/etc/passwd"],
    ["Host", "//host/y.zip"],
    ["Up", "../up.zip"],
    ["Scheme", "https://host/x.zip"],
    ["Script", "javascript:alert(8)"],
    ["Inside", "inside.zip"],
  ]
    .map(([title, file]) => `"${title}","${file}","1","01.01.2024","","${title.toLowerCase()}.txt"\r\n`)
    .join("");

const STYLES = {
  classic: [],
  "classic separate": ["--separate"],
  "classic table": ["--style", "table", "--picture-links"],
  modern: ["--site", "modern"],
  "modern separate": ["--site", "modern", "--separate"],
};

let dir;
let browser;
const sites = []; // { name, html, tree }

function run(args, cwd) {
  execFileSync(process.env.ZENTROVA_CLI, [...args, "--force", "--quiet"], {
    cwd,
    stdio: ["ignore", "ignore", "inherit"],
    env: { ...process.env, SOURCE_DATE_EPOCH: "1700000000" },
  });
}

before(async () => {
  if (!process.env.ZENTROVA_CLI) throw new Error("ZENTROVA_CLI must name the built zentrova-cli");
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "zentrova-hostile-"));
  const source = path.join(dir, SOURCE);
  fs.mkdirSync(source);
  for (const name of NAMES) fs.writeFileSync(Buffer.concat([Buffer.from(source + "/"), name]), "x");
  fs.writeFileSync(path.join(source, "descript.ion"), "plain.zip <script>alert(6)</script> imported\r\n");
  fs.mkdirSync(path.join(dir, "files"));
  fs.writeFileSync(path.join(dir, "files", "inside.zip"), "i");
  fs.writeFileSync(path.join(dir, "files", "list.dir"), LIST);
  for (const [style, args] of Object.entries(STYLES)) {
    const key = style.replace(/ /g, "-");
    const scanned = path.join(dir, "scan-" + key);
    run(["--source", SOURCE, "--texts", "texts-" + key, "--html", scanned, "--import-descriptions", ...args], dir);
    sites.push({ name: `${style}, scanned`, html: scanned, tree: source });
    const listed = path.join(dir, "list-" + key);
    run(["--dirinfo", "files/list.dir", "--texts", "texts", "--html", listed, ...args], dir);
    sites.push({ name: `${style}, from a list`, html: listed, tree: path.join(dir, "files") });
  }
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (dir && !process.env.ZENTROVA_KEEP_FIXTURE) fs.rmSync(dir, { recursive: true, force: true });
});

// The pages below a folder, as the bytes of their paths (a name need not be UTF-8).
function pages(folder) {
  const out = [];
  const prefix = Buffer.isBuffer(folder) ? folder : Buffer.from(folder);
  for (const e of fs.readdirSync(prefix, { withFileTypes: true, encoding: "buffer" })) {
    const full = Buffer.concat([prefix, Buffer.from("/"), e.name]);
    if (e.isDirectory()) out.push(...pages(full));
    else if (/\.html?$/.test(e.name.toString("latin1"))) out.push(full);
  }
  return out.sort(Buffer.compare);
}

// The file: URL of a path given as bytes.
function fileUrlOf(pathBytes) {
  let url = "file://";
  for (const b of pathBytes) {
    const c = String.fromCharCode(b);
    url += /[A-Za-z0-9\-._~\/]/.test(c) ? c : "%" + b.toString(16).toUpperCase().padStart(2, "0");
  }
  return url;
}

// The bytes of a file: URL's path, its %XX taken as bytes (a name need not be UTF-8).
function urlPathBytes(url) {
  const p = new URL(url).pathname;
  const out = [];
  for (let i = 0; i < p.length; i++) {
    if (p[i] === "%" && /^[0-9A-Fa-f]{2}$/.test(p.slice(i + 1, i + 3))) {
      out.push(parseInt(p.slice(i + 1, i + 3), 16));
      i += 2;
    } else {
      out.push(...Buffer.from(p[i], "utf8"));
    }
  }
  return Buffer.from(out);
}

function inside(fileBytes, folder) {
  const prefix = Buffer.from(folder + "/");
  return fileBytes.length > prefix.length && fileBytes.subarray(0, prefix.length).equals(prefix);
}

// Hooks the dialogs of every frame before its scripts run; each call shows on the console.
async function hookedPage() {
  const page = await watchedPage(browser);
  const calls = [];
  page.on("console", (m) => {
    if (m.text().startsWith("zt-dialog:")) calls.push(m.text());
  });
  await page.evaluateOnNewDocument(() => {
    for (const name of ["alert", "confirm", "prompt"]) {
      window[name] = (...args) => console.log(`zt-dialog:${name}(${args.join(",")}) at ${location.href}`);
    }
  });
  page.calls = calls;
  return page;
}

// In every frame of the page: the elements with an event handler attribute, and every
// address the document resolved (links, frames, scripts, style sheets, pictures, forms).
async function frameFacts(page) {
  const facts = [];
  for (const frame of page.frames()) {
    facts.push(
      await frame.evaluate(() => {
        const handlers = [];
        const urls = [];
        for (const el of document.querySelectorAll("*")) {
          for (const a of el.getAttributeNames()) {
            if (a.toLowerCase().startsWith("on")) handlers.push(`<${el.localName} ${a}>`);
          }
          for (const a of ["href", "src", "action"]) {
            if (el.hasAttribute(a) && el.getAttribute(a) !== "") urls.push(new URL(el.getAttribute(a), document.baseURI).href);
          }
        }
        // Hovering and focusing every element would fire what the markup could hide.
        for (const el of document.querySelectorAll("body *")) {
          el.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
          el.dispatchEvent(new FocusEvent("focus"));
        }
        return { url: location.href, handlers, urls };
      })
    );
  }
  return facts;
}

describe("a hostile collection in the browser", () => {
  it("no page runs what the files are named, and every address stays inside", async () => {
    let opened = 0;
    let addresses = 0;
    for (const site of sites) {
      for (const file of pages(site.html)) {
        const page = await hookedPage();
        await page.goto(fileUrlOf(file), { waitUntil: "load" });
        for (const f of await frameFacts(page)) {
          assert.deepEqual(f.handlers, [], `${site.name}: ${f.url}`);
          for (const url of f.urls) {
            const where = `${site.name}: ${url} in ${f.url}`;
            assert.equal(new URL(url).protocol, "file:", where);
            const target = urlPathBytes(url);
            assert.ok(inside(target, site.html) || inside(target, site.tree), `${where} leaves the site and the collection`);
            // A list may name files that are not there; the site's own are.
            if (inside(target, site.html) || site.name.endsWith("scanned")) {
              assert.ok(fs.existsSync(target), `${where}: no such file`);
            }
            addresses++;
          }
        }
        // A moment for anything the page might have scheduled.
        await new Promise((r) => setTimeout(r, 20));
        assert.deepEqual(page.calls, [], `${site.name}: ${fileUrlOf(file)}`);
        await page.close();
        opened++;
      }
    }
    assert.ok(opened >= 30, `only ${opened} pages opened`);
    assert.ok(addresses >= 100, `only ${addresses} addresses seen`);
  });

  it("the modern site's search shows the names as text and its results stay inside", async () => {
    for (const site of sites.filter((s) => s.name.startsWith("modern"))) {
      const page = await hookedPage();
      await page.goto(fileUrl(path.join(site.html, "index.html")) + "?q=alert", { waitUntil: "load" });
      await page.waitForFunction(() => {
        const box = document.getElementById("zt-results");
        return box && !box.hidden && box.getAttribute("data-zt-query") === "alert";
      });
      const hits = await page.$$eval("#zt-results .zt-hit-title", (as) => as.map((a) => ({ text: a.textContent, href: a.href })));
      assert.ok(hits.length >= 1, site.name);
      for (const hit of hits) {
        assert.ok(inside(urlPathBytes(hit.href), site.html), `${site.name}: ${hit.href}`);
        await page.goto(hit.href, { waitUntil: "load" });
        await frameFacts(page);
      }
      await new Promise((r) => setTimeout(r, 20));
      assert.deepEqual(page.calls, [], site.name);
      assert.deepEqual(page.problems, [], site.name);
      await page.close();
    }
  });
});
