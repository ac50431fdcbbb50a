// The browser build's figures: the download of the whole site gzipped, the time from navigation
// to the first frame on loopback (a first visit and a return one, with where the time went),
// frames per second in tow mission 1 at 1280x720 in headless Chromium's software renderer (the
// scene at the scale the game picks for it, and the whole frame as ?quality=full draws it), and
// how long a change takes to reach IndexedDB. A benchmark, not a test: it prints and judges
// nothing. Run it through scripts/web-bench, or as `node bench/web/site_figures.js [SITE] [RUNS]`.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { serve, launch, openPage, waitForScene, startMission, clickButton, frames } = require("../../web/tests/browser");

const viewport = { width: 1280, height: 720 };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function siteSize(site) {
  const files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else {
        const content = fs.readFileSync(file);
        files.push({ name: path.relative(site, file), bytes: content.length, gzipped: zlib.gzipSync(content, { level: 9 }).length });
      }
    }
  };
  walk(site);
  return files.sort((a, b) => b.gzipped - a.gzipped);
}

// One load to the menu's first frame: the page's own times and when each file had arrived.
async function load(page, url) {
  await page.goto(`${url}?campaign=tow`, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  return page.evaluate(() => {
    const arrived = {};
    for (const r of performance.getEntriesByType("resource")) {
      const name = r.name.split("/").pop().replace(/\.[0-9a-f]{10}\./, ".");
      if (/^furrow\.(js|wasm|data)$/.test(name)) arrived[name] = r.responseEnd;
    }
    return { ...window.furrow.times, firstFrame: window.furrow.firstFrameMs, arrived };
  });
}

function describeLoad(label, loads) {
  const steps = ["page", "runtime", "main", "opened", "firstFrame"];
  const at = (step) => median(loads.map((l) => l[step]));
  const files = ["furrow.js", "furrow.wasm", "furrow.data"].map((f) => `${f} ${median(loads.map((l) => l.arrived[f] || 0)).toFixed(0)}`);
  console.log(`${label}: first frame ${at("firstFrame").toFixed(0)} ms after navigation (median of ${loads.length})`);
  console.log(`  steps ended at: ${steps.map((s) => `${s} ${at(s).toFixed(0)}`).join(", ")} ms`);
  console.log(`  files arrived at: ${files.join(", ")} ms`);
}

async function missionFps(browser, url, seconds, query = "") {
  const page = await openPage(browser, viewport);
  await page.goto(`${url}?campaign=tow${query}`, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  await startMission(page, 0);
  await page.evaluate(() => Module.ccall("furrow_autopilot", "number", ["number"], [1]));
  // Time for the scene's scale to settle on this renderer.
  await frames(page, 90);
  const fps = await page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        let count = 0;
        const start = performance.now();
        const step = (now) => {
          if (now - start >= ms) return resolve((count * 1000) / (now - start));
          ++count;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
    seconds * 1000,
  );
  const sceneScale = await page.evaluate(() => window.furrow.sceneScale);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "unknown";
  });
  await page.close();
  return { fps, renderer, sceneScale };
}

async function commitTime(browser, url) {
  const page = await openPage(browser, viewport);
  await page.goto(`${url}?campaign=tow`, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  const before = await page.evaluate(() => window.furrow.commits || 0);
  await clickButton(page, "ActiveSetting");
  await frames(page, 2);
  await clickButton(page, "SetSound");
  await page.waitForFunction((n) => (window.furrow.commits || 0) > n, { timeout: 10000 }, before);
  const ms = await page.evaluate(() => window.furrow.lastCommitMs);
  await page.close();
  return ms;
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build-web", "site"));
  const runs = Number(process.argv[3] || 5);
  const files = siteSize(site);
  const total = files.reduce((sum, f) => ({ bytes: sum.bytes + f.bytes, gzipped: sum.gzipped + f.gzipped }), { bytes: 0, gzipped: 0 });
  console.log(`site: ${(total.gzipped / 1024).toFixed(0)} KB gzipped (${(total.bytes / 1024).toFixed(0)} KB) in ${files.length} files`);
  for (const f of files.slice(0, 4)) console.log(`  ${f.name}: ${(f.gzipped / 1024).toFixed(0)} KB gzipped (${(f.bytes / 1024).toFixed(0)} KB)`);

  const server = await serve(site);
  const browser = await launch();
  try {
    const first = [];
    const again = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      const page = await openPage(context, viewport);
      first.push(await load(page, server.url));
      // The service worker takes over once the first visit has cached the build.
      await page.evaluate(() => navigator.serviceWorker.ready);
      again.push(await load(page, server.url));
      await context.close();
    }
    describeLoad("first visit", first);
    describeLoad("return visit (service worker)", again);

    const size = `${viewport.width}x${viewport.height}`;
    const picked = await missionFps(browser, server.url, 10);
    const full = await missionFps(browser, server.url, 10, "&quality=full");
    console.log(`tow mission 1 at ${size}, driving: ${picked.fps.toFixed(1)} frames a second, the scene at ${Math.round(picked.sceneScale * 100)}% (${picked.renderer})`);
    console.log(`  the whole frame (?quality=full): ${full.fps.toFixed(1)} frames a second`);
    console.log(`a setting reaches IndexedDB in ${(await commitTime(browser, server.url)).toFixed(1)} ms`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`site_figures: ${e.message}`);
  process.exitCode = 1;
});
