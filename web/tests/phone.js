// The game on a phone-shaped browser (915x412 at 2.6 device pixels a CSS pixel, touch): the
// campaign tapped on the page, the menu, the level map and mission 1 each tapped, and the farm
// drawn. Its screenshot is the README's picture of the game in the browser (docs/web-phone.png).
"use strict";

const { openPage, waitForScene, buttonRect, frames, screenshot, run } = require("./browser");

const phone = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };

async function tapButton(page, handler, arg = "") {
  const rect = await buttonRect(page, handler, arg);
  if (!rect) throw new Error(`expected a button bound to ${handler} ${arg} on the phone's screen, found none`);
  const [left, top, width, height] = rect;
  await page.touchscreen.tap(left + width / 2, top + height / 2);
  await frames(page, 3);
}

run(async ({ url, browser, shot }) => {
  const page = await openPage(browser, phone);
  await page.goto(url, { waitUntil: "load" });
  await page.tap('#campaigns a[data-campaign="tow"]');
  await waitForScene(page, "main", 30000);
  await tapButton(page, "ActiveLevelFromMain");
  await tapButton(page, "setlevel", "0");
  await waitForScene(page, "NewGame", 30000);
  const deadline = Date.now() + 20000;
  while (!(await buttonRect(page, "InstExit")) || (await page.evaluate(() => window.furrow.advert))) {
    if (Date.now() > deadline) throw new Error("expected the mission's instructions on the phone");
    const close = await page.evaluate(() => Module.ccall("furrow_advert_rect", "string", ["string"], ["close"]));
    if (close) {
      const [left, top, width, height] = close.split(" ").map(Number);
      await page.touchscreen.tap(left + width / 2, top + height / 2);
    }
    await frames(page, 3);
  }
  await tapButton(page, "InstExit");
  await frames(page, 20);
  const stats = await screenshot(page, shot);
  if (stats.width !== Math.round(915 * 2.6) || stats.height !== Math.round(412 * 2.6) || stats.colours < 500 || stats.commonest > 0.2)
    throw new Error(`expected a real picture of the farm at the phone's full resolution, found ${stats.described}`);
});
