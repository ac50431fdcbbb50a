// Mission 1 starts from the level map and draws its farm: the ground, whose index buffer WebGL
// refuses when it is first bound as a copy target, shows, and WebGL refuses no call.
"use strict";

const { openGame, startMission, frames, screenshot, webglFaults, run } = require("./browser");

run(async ({ url, browser, shot }) => {
  const page = await openGame(browser, `${url}?campaign=tow`, { width: 1280, height: 720 });
  await startMission(page, 0);
  await frames(page, 10);

  const stats = await screenshot(page, shot);
  // Textured grass, earth and sky under the driving controls and the counter.
  if (stats.colours < 500 || stats.commonest > 0.2) throw new Error(`expected a real picture of the farm, found ${stats.described}`);

  const faults = webglFaults(page);
  if (faults.length) throw new Error(`expected WebGL to take every call, found:\n${faults.join("\n")}`);
});
