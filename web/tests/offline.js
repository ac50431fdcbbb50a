// After one visit the site starts and plays a mission with the network off: its service worker
// keeps every file of the build. A new build is played on the next visit, and is then the one
// kept for playing offline.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { openPage, waitForScene, startMission, frames, screenshot, makeSite, run } = require("./browser");

const viewport = { width: 1280, height: 720 };

// Until the build the page shows has a service worker in charge whose cache is that build's
// alone.
async function waitForOfflineCopy(page, version) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const state = await page.evaluate(async () => ({
      controlled: !!navigator.serviceWorker.controller,
      caches: await caches.keys(),
    }));
    if (state.controlled && state.caches.join(" ") === `furrow-${version}`) return;
    if (Date.now() > deadline) throw new Error(`expected build ${version} kept for offline play, found ${JSON.stringify(state)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function visit(page, url, version) {
  await page.goto(`${url}?campaign=tow`, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  const shown = await page.evaluate(() => window.furrow.build);
  if (shown !== version) throw new Error(`expected build ${version} on the page, found ${shown}`);
}

run(async ({ browser, site, serve, shot }) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "furrow-site-"));
  try {
    const first = makeSite(site, folder, "first");
    let server = await serve(folder);
    const { url, port } = server;
    const context = await browser.createBrowserContext();
    const page = await openPage(context, viewport);
    await visit(page, url, first);
    await waitForOfflineCopy(page, first);

    // No network for the page, and no server behind it either.
    await page.setOfflineMode(true);
    await server.close();
    await visit(page, url, first);
    await startMission(page, 0);
    await frames(page, 10);
    const stats = await screenshot(page, shot);
    if (stats.colours < 500 || stats.commonest > 0.2) throw new Error(`expected the farm drawn offline, found ${stats.described}`);

    const second = makeSite(site, folder, "second");
    if (second === first) throw new Error("expected the second build to have a version of its own");
    server = await serve(folder, port);
    await page.setOfflineMode(false);
    await visit(page, url, second);
    await waitForOfflineCopy(page, second);
    await page.setOfflineMode(true);
    await server.close();
    await visit(page, url, second);
    const missing = page.furrowLog.filter((l) => /^error: \d+ for /.test(l));
    if (missing.length) throw new Error(`expected every file of the build at hand, found:\n${missing.join("\n")}`);
    await context.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
