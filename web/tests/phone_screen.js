// The phone's screen and the page's comings and goings: upright, the page shows its "turn your
// phone" hint and the game waits behind it; turned, the canvas fills the page at its pixel
// budget and follows its size; the first tap asks for fullscreen and landscape; a mission is
// paused with no advert asked for when the page is hidden or turned upright, and stands still
// and silent meanwhile.
"use strict";

const { frames, waitForScene, screenshot, run } = require("./browser");
const { phone, phonePortrait, probe, waitFor, openPhone, intoFirstMission, tapAdvertAway, touchFaults } = require("./player");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Whether the hint covers the middle of the page.
const hintShown = (page) =>
  page.evaluate(() => {
    const hint = document.getElementById("turn");
    const middle = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    return hint !== null && getComputedStyle(hint).display !== "none" && hint.contains(middle);
  });

// The game's frames stand still for a while: how many passed.
async function framesWhileWaiting(page) {
  const before = (await probe(page)).frames;
  await sleep(700);
  return (await probe(page)).frames - before;
}

run(async ({ url, browser, shot }) => {
  // What the first tap asks the browser for.
  const asks = [];
  const page = await openPhone(browser, url, {
    viewport: phonePortrait,
    waitForMenu: false,
    beforeLoad: async (p) => {
      await p.exposeFunction("furrowAsked", (what) => asks.push(what));
      await p.evaluateOnNewDocument(() => {
        const full = Element.prototype.requestFullscreen;
        Element.prototype.requestFullscreen = function (options) {
          window.furrowAsked(`fullscreen ${options && options.navigationUI}`);
          return full.call(this, options);
        };
        const lock = ScreenOrientation.prototype.lock;
        ScreenOrientation.prototype.lock = function (orientation) {
          window.furrowAsked(`lock ${orientation}`);
          return lock.call(this, orientation).catch(() => {});
        };
      });
    },
  });

  // Upright from the start: the hint, and a game that has not gone on to its menu.
  await waitFor(page, "the game running behind the hint", (p) => p !== null, 30000);
  await sleep(1500);
  if (!(await hintShown(page))) throw new Error("expected the turn-your-phone hint over the page held upright");
  // Its picture: the hint's own green (#24401f) over nearly all of the page, nothing of the game.
  const hint = await screenshot(page, shot, [[10, 10]]);
  if (hint.commonest < 0.8 || hint.at[0].join() !== "36,64,31")
    throw new Error(`expected the hint's green over the upright page, found ${hint.described} and ${hint.at[0]} in its corner`);
  const upright = await probe(page);
  if (!upright.away || (await framesWhileWaiting(page)) !== 0)
    throw new Error(`expected the game waiting while the phone is upright, found ${JSON.stringify(upright)}`);

  // Turned: the hint goes, the game boots, and the canvas fills the page within its budget.
  await page.setViewport(phone);
  await waitForScene(page, "main", 30000);
  if (await hintShown(page)) throw new Error("expected no hint in landscape");
  const turned = await probe(page);
  if (turned.css.join() !== "915,412" || turned.canvas.join() !== "1431,644")
    throw new Error(`expected the 915x412 page drawn at 1431x644, found ${turned.css} at ${turned.canvas}`);

  // A smaller phone's page: sharper, to its full ratio of 2.
  await page.setViewport({ ...phone, width: 640, height: 360, deviceScaleFactor: 2 });
  await waitFor(page, "the 640x360 page at ratio 2 drawn at 1280x720", (p) => p.css.join() === "640,360" && p.canvas.join() === "1280,720");
  await page.setViewport(phone);
  await waitFor(page, "the canvas back at 915x412", (p) => p.canvas.join() === "1431,644");

  // The first tap asks for fullscreen, then landscape.
  const tap = (handler, arg = "") => page.fingers.tapButton(handler, arg);
  await tap("ActiveSetting");
  await sleep(300);
  if (asks[0] !== "fullscreen hide") throw new Error(`expected the first tap to ask for fullscreen, found ${JSON.stringify(asks)}`);
  if (asks.length > 1 && asks[1] !== "lock landscape") throw new Error(`expected landscape asked for next, found ${JSON.stringify(asks)}`);
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await waitFor(page, "the page out of fullscreen at 915x412", (p) => p.css.join() === "915,412");
  await tap("Off_Setting");
  if (asks.length > 2) throw new Error(`expected fullscreen asked for once, found ${JSON.stringify(asks)}`);

  const mission = await intoFirstMission(page, tap, (p) => tapAdvertAway(page, p));
  const adverts = mission.advertRequests;

  // Hidden behind another tab: the game stands still, silent; back, the mission is paused.
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor(page, "the page hidden and the game away", (p) => p.away);
  const hidden = await probe(page);
  if (hidden.audibleVolume !== 0 || (await framesWhileWaiting(page)) !== 0)
    throw new Error(`expected the game still and silent while hidden, found ${JSON.stringify(hidden)}`);
  const sound = await page.evaluate(() => Module.SDL2.audioContext.state);
  if (sound !== "suspended") throw new Error(`expected the page's sound suspended while hidden, found "${sound}"`);
  await page.bringToFront();
  await other.close();
  const returned = await waitFor(page, "the mission paused on return", (p) => !p.away && p.paused && p.timeScale < 0.001);
  await frames(page, 30);
  if ((await probe(page)).advertRequests !== adverts || returned.advert)
    throw new Error(`expected no advert asked for by hiding and coming back, found ${adverts} then ${(await probe(page)).advertRequests}`);
  await tap("RGame");
  await waitFor(page, "the mission resumed", (p) => !p.paused && p.timeScale === 1);

  // Hidden and shown with no change of focus, as when some phones lock their screen: the page's
  // coming back alone says the player is back. The browser would go on calling frames here.
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  if (!(await probe(page)).away || (await framesWhileWaiting(page)) !== 0) throw new Error("expected the game still while the page says it is hidden");
  await setHidden(false);
  await waitFor(page, "the mission paused once shown", (p) => !p.away && p.paused && p.timeScale < 0.001);
  await frames(page, 30);
  if ((await probe(page)).away) throw new Error("expected the player back for good once the page shows again");
  await tap("RGame");
  await waitFor(page, "the mission resumed", (p) => !p.paused && p.timeScale === 1);

  // Turned upright in the mission: the hint, a still game, then paused behind its panel again.
  await page.setViewport(phonePortrait);
  await waitFor(page, "the game away while upright", (p) => p.away);
  if (!(await hintShown(page)) || (await framesWhileWaiting(page)) !== 0) throw new Error("expected the hint over a still game");
  await page.setViewport(phone);
  await waitFor(page, "the mission paused once turned back", (p) => !p.away && p.paused && p.timeScale < 0.001);
  await frames(page, 30);
  if ((await probe(page)).advertRequests !== adverts) throw new Error("expected no advert asked for by turning the phone");

  const faults = touchFaults(page);
  if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);
});
