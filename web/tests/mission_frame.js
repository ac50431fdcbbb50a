// Mission 1 starts from the level map and draws its farm: the ground, whose index buffer WebGL
// refuses when it is first bound as a copy target, shows, and WebGL refuses no call.
// Usage: node web/tests/mission_frame.js [SITE_FOLDER] [SCREENSHOT.png]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { repo, openPage, waitForScene, clickButton, frames, pictureStats, webglFaults, run } = require("./browser");

const shot = process.argv[3] || path.join(repo, "build-web", "test-output", "mission-frame.png");

run(async ({ url, browser }) => {
  const page = await openPage(browser, { width: 1280, height: 720 });
  await page.goto(url, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  await clickButton(page, "ActiveLevelFromMain");
  await frames(page, 2);
  await clickButton(page, "setlevel", "0");
  await waitForScene(page, "NewGame", 30000);

  // The mission opens behind its instructions, and an interstitial may come up over them: Esc
  // closes it, as on desktop.
  const deadline = Date.now() + 20000;
  for (;;) {
    const state = await page.evaluate(() => ({
      advert: window.furrow.advert,
      start: Module.ccall("furrow_button_rect", "string", ["string", "string"], ["InstExit", ""]) !== "",
    }));
    if (state.advert) await page.keyboard.press("Escape");
    else if (state.start) break;
    if (Date.now() > deadline) throw new Error(`expected the mission's START button, found ${JSON.stringify(state)}`);
    await frames(page, 2);
  }
  await clickButton(page, "InstExit");
  await frames(page, 10);

  fs.mkdirSync(path.dirname(shot), { recursive: true });
  const png = await page.screenshot({ path: shot });
  const stats = await pictureStats(page, png);
  const described = `${stats.colours} colours, ${stats.major} of them on 0.5% or more, the commonest on ${(stats.commonest * 100).toFixed(1)}%`;
  console.log(`mission: ${described}; saved as ${shot}`);
  // Textured grass, earth and sky under the driving controls and the counter.
  if (stats.colours < 500 || stats.commonest > 0.2)
    throw new Error(`expected a real picture of the farm, found ${described}`);

  const faults = webglFaults(page);
  if (faults.length) throw new Error(`expected WebGL to take every call, found:\n${faults.join("\n")}`);
});
