// The fixture collection: a small tree with Cyrillic and awkward names, descriptions,
// pictures and more than 50 files, and the sites the batch program makes of it.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");

// 1x1 pictures, so every <img> of the site loads a real image.
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
  "base64"
);
const GIF = Buffer.from("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==", "base64");

// Files with something to find. `path` is below the listed root; `text` is the description
// file (first line the title); `picture` the extension of a picture of the same stem.
const SPECIAL = [
  { path: "ёлка.zip", text: "Ёлка зимняя\nНовогодняя программа для праздника", picture: "gif" },
  { path: "елка-2.rar", text: "ЕЛКА большая\nВторая версия" },
  { path: "a&b #1.zip", text: "Tricky &amp; name\nAmpersand and hash in the name" },
  { path: "100% [x] 'q'.exe", text: "Percent file\nBrackets and quotes" },
  {
    path: "script.zip",
    text: "&lt;script&gt;window.ztPwned=1&lt;/script&gt; Скрипт\nA title that looks like markup",
  },
  {
    path: "alpha.doc",
    text: "Alpha <b>Beta</b> Gamma\nAlpha manual\nContains unicornword here",
    picture: "png",
  },
  { path: "Папка с пробелами/Проект Омега.zip", text: "Проект Омега\nСекретный проект" },
  { path: "Папка с пробелами/без описания.dat" },
];

// Filler rows: enough for the feed to have more than 50 candidates and for several list
// pages; sizes and dates with ties.
const FILLER = 56;
const BULK = 230;
// Files of the one big folder, and the folder page's rows (the batch program's default).
const PAGED = 200000;
const PAGED_ROWS = 500;

function fillerName(i) {
  return `d${Math.floor(i / 20)}/prog_${String(i).padStart(2, "0")}.zip`;
}

function describeTree() {
  const files = [];
  SPECIAL.forEach((f, k) =>
    files.push({ ...f, size: 1000 + ((k * 7919) % 5000), time: Date.UTC(2024, k % 12, 1 + k, 12) })
  );
  for (let i = 0; i < FILLER; i++) {
    files.push({
      path: fillerName(i),
      text: i % 3 === 0 ? `Program ${i}\nDoes useful things, number ${i}` : undefined,
      // Every seventh size repeats, so equal keys must keep the list's order.
      size: i % 7 === 0 ? 4096 : (i * 104729) % 300000,
      // Two files a day on some days; years apart so the date texts order differently
      // from the calendar.
      time: Date.UTC(2015 + (i % 9), (i * 5) % 12, 1 + (Math.floor(i / 2) % 27), 12),
    });
  }
  return files;
}

function stemOf(p) {
  const base = path.basename(p);
  const dot = base.lastIndexOf(".");
  return dot > 0 ? base.slice(0, dot) : base;
}

// Writes the tree below `dir`: tree/ (listed), texts/, images/.
function writeTree(dir) {
  const files = describeTree();
  for (const sub of ["tree", "texts", "images"]) fs.mkdirSync(path.join(dir, sub), { recursive: true });
  for (const f of files) {
    const full = path.join(dir, "tree", f.path);
    fs.mkdirSync(path.dirname(full), { recursive: true });
    fs.writeFileSync(full, "");
    fs.truncateSync(full, f.size);
    fs.utimesSync(full, f.time / 1000, f.time / 1000);
    if (f.text) fs.writeFileSync(path.join(dir, "texts", stemOf(f.path) + ".txt"), f.text + "\n");
    if (f.picture)
      fs.writeFileSync(path.join(dir, "images", stemOf(f.path) + "." + f.picture), f.picture === "png" ? PNG : GIF);
  }
  return files;
}

function cliPath() {
  const cli = process.env.ZENTROVA_CLI;
  if (!cli || !fs.existsSync(cli)) throw new Error("ZENTROVA_CLI must name the built zentrova-cli");
  return cli;
}

function runCli(dir, html, extra) {
  const args = [
    "--source", path.join(dir, "tree"), "--subdirs",
    "--texts", path.join(dir, "texts"),
    "--images", path.join(dir, "images"), "--image-exts", ".gif .png",
    "--columns", "title,file,size,date,picture,description",
    "--html", html, "--force", "--quiet",
    ...extra,
  ];
  execFileSync(cliPath(), args, { stdio: ["ignore", "ignore", "inherit"], env: { ...process.env, SOURCE_DATE_EPOCH: "1700000000" } });
}

// Makes the tree and the sites once per test run; returns where they are.
function makeFixture() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zentrova-browser-"));
  const files = writeTree(dir);
  const sites = {
    // Several list pages, rows link to their anchors.
    rows: path.join(dir, "site-rows"),
    // One page per file, each with its file's SHA-256.
    own: path.join(dir, "site-own"),
    // The author's own colours: no dark scheme.
    colors: path.join(dir, "site-colors"),
  };
  runCli(dir, sites.rows, ["--site", "modern", "--page-rows", "20"]);
  runCli(dir, sites.own, ["--site", "modern", "--page-rows", "25", "--separate", "--checksums"]);
  runCli(dir, sites.colors, ["--site", "modern", "--colors", "fontback=#FFFFCC,titleback=#FFFFCC,otherback=#FFFFCC"]);
  // More matches than the results show at once.
  const bulk = path.join(dir, "bulk");
  fs.mkdirSync(path.join(bulk, "tree"), { recursive: true });
  for (let i = 0; i < BULK; i++) fs.writeFileSync(path.join(bulk, "tree", `bulk_${String(i).padStart(3, "0")}.zip`), "");
  sites.bulk = path.join(dir, "site-bulk");
  execFileSync(cliPath(), ["--source", path.join(bulk, "tree"), "--html", sites.bulk, "--site", "modern", "--force", "--quiet"], {
    stdio: ["ignore", "ignore", "inherit"],
  });
  // One folder of very many files, made here and never kept: its pages come in turn.
  const paged = path.join(dir, "paged");
  const big = path.join(paged, "tree", "big");
  fs.mkdirSync(big, { recursive: true });
  for (let i = 0; i < PAGED; i++) fs.closeSync(fs.openSync(path.join(big, `p${i}.bin`), "w"));
  sites.paged = path.join(dir, "site-paged");
  execFileSync(
    cliPath(),
    ["--source", path.join(paged, "tree"), "--subdirs", "--html", sites.paged, "--site", "modern", "--force", "--quiet"],
    { stdio: ["ignore", "ignore", "inherit"] }
  );
  sites.large = makeLarge(dir);
  return { dir, tree: path.join(dir, "tree"), files, sites };
}


// A collection large enough for its data to need many pieces of each kind: LARGE files in
// 30 folders, named from a few common words and a word of their own, sizes with ties.
const LARGE = 3000;
const LARGE_WORDS = ["alpha", "beta", "gamma", "delta", "омега", "Ёжик"];

function largeName(i) {
  return `f${i % 30}/${LARGE_WORDS[i % LARGE_WORDS.length]}_w${i}x.dat`;
}

function makeLarge(dir) {
  const tree = path.join(dir, "large", "tree");
  for (let i = 0; i < LARGE; i++) {
    const full = path.join(tree, largeName(i));
    if (i < 30) fs.mkdirSync(path.dirname(full), { recursive: true });
    fs.writeFileSync(full, "");
    fs.truncateSync(full, (i * 7919) % 997);
  }
  const site = path.join(dir, "site-large");
  execFileSync(cliPath(), ["--source", tree, "--subdirs", "--html", site, "--site", "modern", "--force", "--quiet"], {
    stdio: ["ignore", "ignore", "inherit"],
  });
  return site;
}

module.exports = { makeFixture, describeTree, BULK, PAGED, PAGED_ROWS, LARGE };
