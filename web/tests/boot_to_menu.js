// The site boots in the browser to the menu and draws a real picture of it.
// Usage: node web/tests/boot_to_menu.js [SITE_FOLDER] [SCREENSHOT.png]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { repo, openPage, waitForScene, pictureStats, webglFaults, run } = require("./browser");

const shot = process.argv[3] || path.join(repo, "build-web", "test-output", "boot-to-menu.png");

run(async ({ url, browser }) => {
  const page = await openPage(browser, { width: 1280, height: 720 });
  await page.goto(url, { waitUntil: "load" });
  // Boot shows the loading screen first; the menu follows it.
  await waitForScene(page, "main", 30000);

  const state = await page.evaluate(() => ({ ...window.furrow }));
  if (!(state.firstFrameMs > 0)) throw new Error(`expected the first frame's time on window.furrow, found ${JSON.stringify(state)}`);

  fs.mkdirSync(path.dirname(shot), { recursive: true });
  const png = await page.screenshot({ path: shot });
  const stats = await pictureStats(page, png);
  const described = `${stats.colours} colours, ${stats.major} of them on 0.5% or more, the commonest on ${(stats.commonest * 100).toFixed(1)}%`;
  console.log(`menu: ${stats.width}x${stats.height}, ${described}; saved as ${shot}`);
  // A blank canvas, or one cleared and nothing drawn, is one colour. The menu is its green
  // backdrop under orange and red buttons with dark and white lettering and the banner advert.
  if (stats.width !== 1280 || stats.height !== 720 || stats.commonest > 0.9 || stats.major < 5 || stats.colours < 100)
    throw new Error(`expected a real 1280x720 picture of the menu, found ${stats.width}x${stats.height} with ${described}`);

  const faults = webglFaults(page);
  if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);
});
