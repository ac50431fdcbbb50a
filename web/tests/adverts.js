// The simulated network's adverts in the browser, as on desktop: the interstitial at a mission's
// start is drawn over the game as a test advert, a press on it leaves it up, and its close
// button takes it away and gives the mission back.
"use strict";

const { openGame, waitForScene, clickButton, buttonRect, frames, screenshot, run } = require("./browser");

async function rectOf(page, part) {
  const rect = await page.evaluate((p) => Module.ccall("furrow_advert_rect", "string", ["string"], [p]), part);
  return rect ? rect.split(" ").map(Number) : null;
}

const middle = ([left, top, width, height]) => [left + width / 2, top + height / 2];
const near = (colour, want) => colour.every((c, i) => Math.abs(c - want[i]) <= 12);

run(async ({ url, browser, shot }) => {
  const page = await openGame(browser, `${url}?campaign=tow`, { width: 1280, height: 720 });
  await clickButton(page, "ActiveLevelFromMain");
  await frames(page, 2);
  await clickButton(page, "setlevel", "0");
  await waitForScene(page, "NewGame", 30000);
  await page.waitForFunction(() => window.furrow.advert, { timeout: 20000 });
  await frames(page, 2);

  const creative = await rectOf(page, "creative");
  const close = await rectOf(page, "close");
  // The creative's plate just inside its corner, and the close button's white disc beside its cross.
  const plate = [creative[0] + creative[2] * 0.9, creative[1] + creative[3] * 0.1];
  const disc = [close[0] + close[2] * 0.2, close[1] + close[3] * 0.5];
  const shown = await screenshot(page, shot, [plate, disc]);
  if (!near(shown.at[0], [247, 245, 235]) || !near(shown.at[1], [242, 242, 242]))
    throw new Error(`expected the advert's plate and close button drawn, found ${JSON.stringify(shown.at)}`);

  // The advert takes every press: one on it opens its offer and leaves it up.
  await page.mouse.click(...middle(creative));
  await frames(page, 5);
  if (!(await page.evaluate(() => window.furrow.advert))) throw new Error("expected the advert still up after a press on it");
  if (await buttonRect(page, "InstExit")) {
    const start = middle(await buttonRect(page, "InstExit"));
    await page.mouse.click(...start);
    await frames(page, 5);
    if (await page.evaluate(() => window.furrow.scene !== "NewGame" || !window.furrow.advert))
      throw new Error("expected a press under the advert to reach the advert alone");
  }

  await page.mouse.click(...middle(close));
  await page.waitForFunction(() => !window.furrow.advert, { timeout: 5000 });
  await frames(page, 2);
  if (!(await buttonRect(page, "InstExit"))) throw new Error("expected the mission's instructions back after the advert closed");
});
