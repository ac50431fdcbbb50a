// What every browser test stands on: the site served on loopback by web/serve.py, Debian's
// Chromium driven headless by puppeteer-core, and a look at the pixels of a screenshot.
"use strict";

const { spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const readline = require("node:readline");
const puppeteer = require("puppeteer-core");

const repo = path.resolve(__dirname, "..", "..");

// The flags that give headless Chromium WebGL 2 on the CPU (SwiftShader), sound without a gesture.
const chromiumFlags = [
  "--no-sandbox",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist",
  "--autoplay-policy=no-user-gesture-required",
];

// Serves `site` on 127.0.0.1, on `port` or a free one; resolves to { url, port, close }, where
// close() resolves once the server is gone.
function serve(site, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(repo, "web", "serve.py"), site, "--port", String(port), "--quiet"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const gone = new Promise((done) => server.once("exit", done));
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`expected the site served, found web/serve.py gone (exit ${code})`)));
    readline.createInterface({ input: server.stdout }).once("line", (line) => {
      const url = line.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (!url) return reject(new Error(`expected the server's address, found "${line}"`));
      resolve({ url: url[0], port: Number(url[1]), close: () => (server.kill(), gone) });
    });
  });
}

// `autoplay` false: sound waits for the player's first tap or key, as browsers have it (but
// puppeteer's page.evaluate counts as the player's gesture: see player.js, quietly).
async function launch({ autoplay = true } = {}) {
  return puppeteer.launch({
    executablePath: process.env.FURROW_CHROMIUM || "/usr/lib/chromium/chromium",
    headless: true,
    args: autoplay ? chromiumFlags : chromiumFlags.filter((f) => !f.startsWith("--autoplay-policy")),
  });
}

// A page of `browser` (or of one of its contexts) whose console and errors are kept in
// `page.furrowLog`.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.furrowLog = [];
  page.on("console", (m) => page.furrowLog.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => page.furrowLog.push(`pageerror: ${e.message}`));
  page.on("response", (r) => {
    if (r.status() >= 400) page.furrowLog.push(`error: ${r.status()} for ${r.url()}`);
  });
  return page;
}

// Waits until the game shows `scene` (as published on window.furrow), then for two more frames
// of the page so that the scene is on screen.
async function waitForScene(page, scene, timeoutMs) {
  try {
    await page.waitForFunction((s) => window.furrow && window.furrow.scene === s, { timeout: timeoutMs }, scene);
  } catch (e) {
    const shown = await page.evaluate(() => window.furrow && window.furrow.scene);
    throw new Error(`expected scene "${scene}" within ${timeoutMs} ms, found "${shown}"\n${page.furrowLog.join("\n")}`);
  }
  await frames(page, 2);
}

// Where the game draws the first active button bound to `handler` (with `arg`), as
// [left, top, width, height] in the page's pixels; null when there is none.
async function buttonRect(page, handler, arg = "") {
  const rect = await page.evaluate((h, a) => Module.ccall("furrow_button_rect", "string", ["string", "string"], [h, a]), handler, arg);
  return rect ? rect.split(" ").map(Number) : null;
}

// Clicks the middle of that button, as a player would.
async function clickButton(page, handler, arg = "") {
  const rect = await buttonRect(page, handler, arg);
  if (!rect) {
    const scene = await page.evaluate(() => window.furrow.scene);
    throw new Error(`expected a button bound to ${handler} ${arg} on screen, found none in scene "${scene}"`);
  }
  const [left, top, width, height] = rect;
  await page.mouse.click(left + width / 2, top + height / 2);
}

// Waits until the page's console has said `text`.
async function waitForLog(page, text, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (!page.furrowLog.some((l) => l.includes(text))) {
    if (Date.now() > deadline) throw new Error(`expected "${text}" in the console within ${timeoutMs} ms, found:\n${page.furrowLog.join("\n")}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// From the menu into mission `level` (counted from 0), past an advert and its instructions, with
// the vehicle ready to drive.
async function startMission(page, level) {
  await clickButton(page, "ActiveLevelFromMain");
  await frames(page, 2);
  await clickButton(page, "setlevel", String(level));
  await waitForScene(page, "NewGame", 30000);
  // The mission opens behind its instructions, and an interstitial may come up over them: Esc
  // closes it, as on desktop.
  const deadline = Date.now() + 20000;
  for (;;) {
    const state = { advert: await page.evaluate(() => window.furrow.advert), start: await buttonRect(page, "InstExit") };
    if (state.advert) await page.keyboard.press("Escape");
    else if (state.start) break;
    if (Date.now() > deadline) throw new Error(`expected the mission's START button, found ${JSON.stringify(state)}`);
    await frames(page, 2);
  }
  await clickButton(page, "InstExit");
}

// The text of a file of the game's store folder (kept in IndexedDB), or null when there is none.
async function storeFile(page, name) {
  return page.evaluate((n) => {
    const path = `${Module.furrowStore.folder}/${n}`;
    return FS.analyzePath(path).exists ? FS.readFile(path, { encoding: "utf8" }) : null;
  }, name);
}

// Waits for `frames` frames of the page.
async function frames(page, count) {
  await page.evaluate(
    (n) => new Promise((resolve) => {
      const step = () => (n-- > 0 ? requestAnimationFrame(step) : resolve());
      step();
    }),
    count,
  );
}

// Saves a screenshot of `page` as `file` and says how its pixels spread, in colours to 5 bits a
// channel: how many there are, how many cover at least 0.5% of it each, and the share of the
// commonest; `at` holds the [r, g, b] at each of `points` ([x, y] in the page's pixels).
// The browser decodes the PNG.
async function screenshot(page, file, points = []) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const png = await page.screenshot({ path: file });
  const stats = await page.evaluate(async (base64, points) => {
    const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = ((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const shares = [...counts.values()].map((n) => n / (data.length / 4));
    const at = ([x, y]) => {
      const i = (Math.round(y * devicePixelRatio) * bitmap.width + Math.round(x * devicePixelRatio)) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    };
    return {
      width: bitmap.width,
      height: bitmap.height,
      colours: shares.length,
      major: shares.filter((s) => s >= 0.005).length,
      commonest: Math.max(...shares),
      at: points.map(at),
    };
  }, Buffer.from(png).toString("base64"), points);
  stats.described = `${stats.width}x${stats.height}, ${stats.colours} colours, ${stats.major} of them on 0.5% or more, the commonest on ${(stats.commonest * 100).toFixed(1)}%`;
  console.log(`${path.basename(file)}: ${stats.described}`);
  return stats;
}

// What the console says of refused WebGL calls and of the page's own errors.
function webglFaults(page) {
  return page.furrowLog.filter((l) => /^(error|pageerror)|GL_INVALID|WebGL:/.test(l));
}

// Opens the site in a page of `viewport` and waits for the menu.
async function openGame(browser, url, viewport) {
  const page = await openPage(browser, viewport);
  await page.goto(url, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  return page;
}

// Puts a site together in `folder` from the build's parts (web/make_site.py), as a build of its
// own named by `label`; resolves to its version.
function makeSite(site, folder, label) {
  const parts = process.env.FURROW_WEB_PARTS || path.join(path.dirname(site), "game", "site-parts");
  const made = spawnSync(
    "/usr/bin/python3",
    [path.join(repo, "web", "make_site.py"), folder, "--page", path.join(repo, "web"), "--build", parts, "--icons", path.join(parts, "icons"), "--label", label],
    { encoding: "utf8" },
  );
  const version = (made.stdout || "").match(/^site (\w+):/);
  if (made.status !== 0 || !version) throw new Error(`expected web/make_site.py to make a site, found:\n${made.stdout}${made.stderr}`);
  return version[1];
}

// Runs `body({ url, browser, shot, site, serve })` with the site served and a browser up
// (`options` as launch takes them), and exits 1 with the failure's text. A test is run as
// `node TEST.js [SITE_FOLDER] [SCREENSHOT.png]`; `shot` is where its screenshot goes;
// `serve(folder, port)` serves another folder.
async function run(body, options = {}) {
  const site = path.resolve(process.argv[2] || path.join(repo, "build-web", "site"));
  const test = path.basename(process.argv[1], ".js");
  const shot = process.argv[3] || path.join(repo, "build-web", "test-output", `${test}.png`);
  const servers = [];
  let browser;
  try {
    const serveFolder = async (folder, port) => {
      const server = await serve(folder, port);
      servers.push(server);
      return server;
    };
    const server = await serveFolder(site);
    browser = await launch(options);
    await body({ url: server.url, browser, shot, site, serve: serveFolder });
  } catch (e) {
    console.error(`FAILED: ${e.message}`);
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
    for (const server of servers) server.close();
  }
}

module.exports = {
  serve,
  launch,
  openPage,
  openGame,
  waitForScene,
  waitForLog,
  buttonRect,
  clickButton,
  startMission,
  storeFile,
  frames,
  screenshot,
  webglFaults,
  makeSite,
  run,
};
