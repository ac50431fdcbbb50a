// Mission 1 starts from the level map and draws its farm: the ground, whose index buffer WebGL
// refuses when it is first bound as a copy target, shows, and WebGL refuses no call.
"use strict";

const { openGame, waitForScene, buttonRect, clickButton, frames, screenshot, webglFaults, run } = require("./browser");

run(async ({ url, browser, shot }) => {
  const page = await openGame(browser, url, { width: 1280, height: 720 });
  await clickButton(page, "ActiveLevelFromMain");
  await frames(page, 2);
  await clickButton(page, "setlevel", "0");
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
  await frames(page, 10);

  const stats = await screenshot(page, shot);
  // Textured grass, earth and sky under the driving controls and the counter.
  if (stats.colours < 500 || stats.commonest > 0.2) throw new Error(`expected a real picture of the farm, found ${stats.described}`);

  const faults = webglFaults(page);
  if (faults.length) throw new Error(`expected WebGL to take every call, found:\n${faults.join("\n")}`);
});
