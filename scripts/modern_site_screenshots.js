#!/usr/bin/env node
// The modern site's folder page with thumbnails as a browser shows it, for the README: a small
// download archive whose programs each have a screenshot (landscapes painted here and saved
// with vips), its site made by zentrova-cli, and the games folder's page photographed in
// headless chromium at 1280 and at 375 pixels wide.
// Usage: node scripts/modern_site_screenshots.js ZENTROVA_CLI [OUT_DIR]   (default docs/)
// (scripts/modern_site_screenshots.sh builds the program and installs puppeteer-core first.)
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { launch, fileUrl } = require("../tests/browser/lib/browser");

const [cli, outArg] = process.argv.slice(2);
if (!cli) {
  console.error("usage: modern_site_screenshots.js ZENTROVA_CLI [OUT_DIR]");
  process.exit(2);
}
const out = path.resolve(outArg || path.join(__dirname, "..", "docs"));

// A landscape of width x height as a binary PPM: a sky from top to horizon, a sun, two
// ranges of hills and, below them, water or a meadow. Colours are [r, g, b].
function paint(width, height, scene) {
  const ppm = Buffer.alloc(width * height * 3);
  const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * Math.min(1, Math.max(0, t)));
  const ridge = (x, seed, base, amp) =>
    height *
    (base +
      amp *
        (Math.sin(x / 97 + seed) * 0.5 +
          Math.sin(x / 41 + seed * 3) * 0.3 +
          Math.sin(x / 13 + seed * 7) * 0.12));
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const horizon = height * scene.horizon;
      let c;
      if (y < horizon) {
        c = mix(scene.skyTop, scene.skyLow, y / horizon);
        const d = Math.hypot(x - width * scene.sun[0], y - height * scene.sun[1]);
        const r = height * 0.08;
        if (d < r) c = scene.sunColour;
        else c = mix(scene.sunColour, c, (d - r) / (r * 2.5) + 0.45);
      } else {
        const t = (y - horizon) / (height - horizon);
        c = mix(scene.groundNear, scene.groundFar, 1 - t);
        if (scene.water) c = mix(c, [255, 255, 255], Math.max(0, Math.sin(y * 0.9 + x / 30) - 0.92) * 4);
      }
      if (y > ridge(x, scene.seed, scene.horizon - 0.18, 0.1)) c = y < horizon ? scene.hillsFar : c;
      if (y > ridge(x, scene.seed + 1.7, scene.horizon - 0.05, 0.08) && y < horizon + 2) c = scene.hillsNear;
      const i = (y * width + x) * 3;
      ppm[i] = c[0];
      ppm[i + 1] = c[1];
      ppm[i + 2] = c[2];
    }
  }
  return Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), ppm]);
}

const SCENES = {
  sunset: {
    skyTop: [48, 36, 110], skyLow: [250, 150, 90], sunColour: [255, 230, 160], sun: [0.7, 0.55],
    horizon: 0.68, hillsFar: [110, 60, 110], hillsNear: [60, 30, 70], groundNear: [30, 30, 70],
    groundFar: [200, 110, 100], water: true, seed: 1,
  },
  alps: {
    skyTop: [40, 110, 200], skyLow: [190, 225, 250], sunColour: [255, 255, 235], sun: [0.25, 0.22],
    horizon: 0.72, hillsFar: [150, 165, 190], hillsNear: [70, 110, 80], groundNear: [60, 130, 50],
    groundFar: [120, 170, 90], water: false, seed: 4,
  },
  sea: {
    skyTop: [70, 150, 220], skyLow: [210, 235, 250], sunColour: [255, 250, 220], sun: [0.5, 0.3],
    horizon: 0.55, hillsFar: [120, 160, 170], hillsNear: [90, 130, 140], groundNear: [10, 60, 110],
    groundFar: [60, 140, 190], water: true, seed: 9,
  },
  night: {
    skyTop: [5, 10, 35], skyLow: [30, 50, 100], sunColour: [240, 240, 210], sun: [0.8, 0.2],
    horizon: 0.7, hillsFar: [25, 35, 60], hillsNear: [10, 15, 30], groundNear: [5, 10, 25],
    groundFar: [30, 45, 80], water: true, seed: 13,
  },
  autumn: {
    skyTop: [120, 170, 220], skyLow: [240, 220, 190], sunColour: [255, 240, 200], sun: [0.15, 0.35],
    horizon: 0.66, hillsFar: [200, 120, 60], hillsNear: [150, 70, 30], groundNear: [120, 80, 30],
    groundFar: [190, 150, 70], water: false, seed: 21,
  },
};

// The archive: folders, files (size, the scene of its screenshot or none), descriptions.
const FILES = [
  ["games/brickfall.zip", 48211, "sunset", "Brickfall", "The classic bat-and-ball game, with 33 levels."],
  ["games/lines.zip", 35120, "alps", "Lines", "Five in a row clears the line."],
  ["games/blockdrop.zip", 20480, "night", "Blockdrop", "Falling blocks, with a high-score table."],
  ["games/sailor.zip", 312004, "sea", "Sailor", "Steer a boat between the islands."],
  ["games/leaves.zip", 96530, "autumn", "Leaves", "Match the falling leaves by colour."],
  ["games/chess.zip", 181042, null, "Chess", "Play against the computer or a friend."],
  ["tools/editor.exe", 96530, null, "Text editor", "A small editor for plain text files."],
  ["tools/player.zip", 240917, null, "Music player", "Plays MP3 and OGG files, with a playlist."],
  ["readme.doc", 4096, null, "About this archive", "What is here and how to install it."],
];

(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zentrova-shots-"));
  try {
    const files = path.join(scratch, "Download archive");
    const texts = path.join(scratch, "texts");
    const pics = path.join(scratch, "pictures");
    for (const d of [files, texts, pics]) fs.mkdirSync(d, { recursive: true });
    const when = new Date(Date.UTC(2026, 5, 2, 12));
    FILES.forEach(([rel, size, scene, title, line], k) => {
      const full = path.join(files, rel);
      fs.mkdirSync(path.dirname(full), { recursive: true });
      fs.writeFileSync(full, Buffer.alloc(size));
      const stamp = new Date(when.getTime() - k * 86400000 * 9);
      fs.utimesSync(full, stamp, stamp);
      const stem = path.basename(rel).replace(/\.[^.]*$/, "");
      fs.writeFileSync(path.join(texts, `${stem}.txt`), `${title}\r\n${line}\r\n`);
      if (!scene) return;
      const ppm = path.join(scratch, `${stem}.ppm`);
      fs.writeFileSync(ppm, paint(1024, 640, SCENES[scene]));
      execFileSync("vips", ["copy", ppm, `${path.join(pics, stem)}.jpg[Q=88]`]);
    });
    const site = path.join(scratch, "site");
    execFileSync(cli, [
      "--site", "modern", "--english", "--source", files, "--subdirs", "--texts", texts,
      "--images", pics, "--columns", "title,file,size,date,picture,description",
      "--html", site, "--force", "--quiet",
    ], { env: { ...process.env, SOURCE_DATE_EPOCH: "1780401600" }, stdio: "inherit" });

    // The games folder's page: the one whose heading names it.
    const folders = path.join(site, "folders");
    const page = fs
      .readdirSync(folders)
      .map((f) => path.join(folders, f))
      .find((f) => /<h1[^>]*>[^<]*games/i.test(fs.readFileSync(f, "utf8")));
    if (!page) throw new Error("no page of the games folder");

    fs.mkdirSync(out, { recursive: true });
    const browser = await launch(["--hide-scrollbars", "--force-color-profile=srgb"]);
    try {
      for (const [width, height, name] of [
        [1280, 800, "site-folder-1280.png"],
        [375, 812, "site-folder-375.png"],
      ]) {
        const tab = await browser.newPage();
        await tab.setViewport({ width, height });
        await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
        await tab.goto(fileUrl(page), { waitUntil: "networkidle0" });
        // Every thumbnail in view has come (they load lazily).
        await tab.waitForFunction(() =>
          [...document.images].every((img) => img.getBoundingClientRect().top > innerHeight || img.complete)
        );
        await tab.screenshot({ path: path.join(out, name) });
        console.log(path.join(out, name));
        await tab.close();
      }
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
