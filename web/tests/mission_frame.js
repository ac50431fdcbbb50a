// Mission 1 starts from the level map and draws its farm: the ground, whose index buffer WebGL
// refuses when it is first bound as a copy target, shows, and WebGL refuses no call; so does the
// smaller scene a slow renderer draws.
"use strict";

const { openGame, startMission, frames, screenshot, webglFaults, run } = require("./browser");

run(async ({ url, browser, shot }) => {
  // As the game picks the scene's scale, then with the smallest scene, which the WebGL frame
  // stretches under the overlay.
  for (const [quality, file] of [["", shot], ["&quality=low", shot.replace(/\.png$/, "-low.png")]]) {
    const page = await openGame(browser, `${url}?campaign=tow${quality}`, { width: 1280, height: 720 });
    await startMission(page, 0);
    await frames(page, 10);

    const stats = await screenshot(page, file);
    // Textured grass, earth and sky under the driving controls and the counter.
    if (stats.colours < 500 || stats.commonest > 0.2) throw new Error(`expected a real picture of the farm${quality}, found ${stats.described}`);
    const scale = await page.evaluate(() => window.furrow.sceneScale);
    if (quality && scale !== 0.5) throw new Error(`expected the scene at half the canvas with ${quality}, found ${scale}`);

    const faults = webglFaults(page);
    if (faults.length) throw new Error(`expected WebGL to take every call${quality}, found:\n${faults.join("\n")}`);
    await page.close();
  }
});
