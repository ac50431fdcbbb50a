// The site boots in the browser to the menu and draws a real picture of it.
"use strict";

const { openGame, screenshot, webglFaults, run } = require("./browser");

run(async ({ url, browser, shot }) => {
  // Boot shows the loading screen first; the menu follows it.
  const page = await openGame(browser, url, { width: 1280, height: 720 });
  const state = await page.evaluate(() => ({ ...window.furrow }));
  if (!(state.firstFrameMs > 0)) throw new Error(`expected the first frame's time on window.furrow, found ${JSON.stringify(state)}`);

  const stats = await screenshot(page, shot);
  // A blank canvas, or one cleared and nothing drawn, is one colour. The menu is its green
  // backdrop under orange and red buttons with dark and white lettering and the banner advert.
  if (stats.width !== 1280 || stats.height !== 720 || stats.commonest > 0.9 || stats.major < 5 || stats.colours < 100)
    throw new Error(`expected a real 1280x720 picture of the menu, found ${stats.described}`);

  const faults = webglFaults(page);
  if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);
});
