// The site boots in the browser: the page offers both campaigns, and the one tapped starts at its
// menu, drawn as a real picture, with the address naming it; the menu's QUIT comes back to the
// choice.
"use strict";

const { openPage, waitForScene, clickButton, screenshot, webglFaults, run } = require("./browser");

run(async ({ url, browser, shot }) => {
  const page = await openPage(browser, { width: 1280, height: 720 });
  await page.goto(url, { waitUntil: "load" });
  const offered = await page.$$eval("#campaigns a", (links) => links.map((a) => a.dataset.campaign));
  if (offered.join(" ") !== "tow cargo") throw new Error(`expected the page to offer tow and cargo, found "${offered.join(" ")}"`);
  await page.click('#campaigns a[data-campaign="cargo"]');
  // Boot shows the loading screen first; the menu follows it.
  await waitForScene(page, "main", 30000);
  const state = await page.evaluate(() => ({ ...window.furrow, search: location.search, title: document.title }));
  if (!(state.firstFrameMs > 0)) throw new Error(`expected the first frame's time on window.furrow, found ${JSON.stringify(state)}`);
  if (state.search !== "?campaign=cargo") throw new Error(`expected the address to name the campaign, found "${state.search}"`);
  if (state.title !== "Furrow: cargo missions") throw new Error(`expected the cargo campaign's title, found "${state.title}"`);

  const stats = await screenshot(page, shot);
  // A blank canvas, or one cleared and nothing drawn, is one colour. The menu is its green
  // backdrop under orange and red buttons with dark and white lettering and the banner advert.
  if (stats.width !== 1280 || stats.height !== 720 || stats.commonest > 0.9 || stats.major < 5 || stats.colours < 100)
    throw new Error(`expected a real 1280x720 picture of the menu, found ${stats.described}`);

  const faults = webglFaults(page);
  if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);

  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), clickButton(page, "Quit")]);
  const back = await page.evaluate(() => ({ search: location.search, offered: !document.getElementById("campaigns").hidden }));
  if (back.search !== "" || !back.offered) throw new Error(`expected QUIT to come back to the choice of campaigns, found ${JSON.stringify(back)}`);
});
