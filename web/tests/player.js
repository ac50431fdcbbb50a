// What the browser tests do as a player: open the game on a phone, touch it with several fingers
// at once (DevTools touch events, as a touch screen sends them), and drive a mission by reading
// where it leads, as a player reads the guide arrow. The game's state comes from its probe.
"use strict";

const { openPage, waitForScene, buttonRect, frames, webglFaults } = require("./browser");

// A 6-inch phone held in landscape.
const phone = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
const phoneAgent =
  "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36";

// What the game says of itself (web_page.cpp): sizes, state of play, controls, where to head;
// null until it runs.
async function probe(page) {
  const text = await page.evaluate(() => {
    try {
      return Module.ccall("furrow_probe", "string", [], []);
    } catch (e) {
      return "null";
    }
  });
  return JSON.parse(text);
}

// Polls the probe until `test(probe)` holds; returns that probe.
async function waitFor(page, what, test, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const p = await probe(page);
    if (test(p)) return p;
    if (Date.now() > deadline) throw new Error(`expected ${what} within ${timeoutMs} ms, found ${JSON.stringify(p)}`);
    await frames(page, 2);
  }
}

// The value of `expression` in the page, read without puppeteer's evaluate, which the page takes
// for a gesture of the player's (one that lets sound start, for one).
async function quietly(page, expression) {
  const answer = await page.furrowCdp.send("Runtime.evaluate", { expression, returnByValue: true, userGesture: false });
  if (answer.exceptionDetails) throw new Error(`expected ${expression} to run, found ${answer.exceptionDetails.text}`);
  return answer.result.value;
}

const centre = ([left, top, width, height]) => ({ x: left + width / 2, y: top + height / 2 });

// The fingers on the page's touch screen. DevTools takes every finger down with a press or a
// move (those that did not change send nothing) and the fingers lifted with a lift.
class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.down = new Map();
  }
  async send(type, ids) {
    const touchPoints = ids.map((id) => ({ id, x: this.down.get(id).x, y: this.down.get(id).y, radiusX: 8, radiusY: 8 }));
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async press(id, at) {
    this.down.set(id, at);
    await this.send("touchStart", [...this.down.keys()]);
  }
  async move(id, at) {
    this.down.set(id, at);
    await this.send("touchMove", [...this.down.keys()]);
  }
  async lift(id) {
    if (!this.down.has(id)) return;
    await this.send("touchEnd", [id]);
    this.down.delete(id);
  }
  async liftAll() {
    for (const id of [...this.down.keys()]) await this.lift(id);
  }
  // A quick tap with a finger of its own, whatever the others hold.
  async tap(at) {
    await this.press(99, at);
    await frames(this.page, 1);
    await this.lift(99);
    await frames(this.page, 2);
  }
  async tapButton(handler, arg = "") {
    const rect = await buttonRect(this.page, handler, arg);
    if (!rect) throw new Error(`expected a button bound to ${handler} ${arg} to tap, found none: ${JSON.stringify(await probe(this.page))}`);
    await this.tap(centre(rect));
  }
}

// The phone turned upright.
const phonePortrait = { ...phone, width: phone.height, height: phone.width, isLandscape: false };

// Opens the site on a phone-shaped page (`viewport` another shape) playing `campaign`, named in
// the address or, with `tapCampaign`, tapped among the page's choices, and waits for the menu;
// `beforeLoad(page)` prepares the page before the site loads.
async function openPhone(browser, url, { viewport = phone, campaign = "tow", tapCampaign = false, waitForMenu = true, beforeLoad = async () => {} } = {}) {
  const page = await openPage(browser, { width: viewport.width, height: viewport.height });
  await page.emulate({ viewport, userAgent: phoneAgent });
  page.furrowCdp = await page.createCDPSession();
  page.fingers = new Fingers(page, page.furrowCdp);
  await beforeLoad(page);
  await page.goto(tapCampaign ? url : `${url}?campaign=${campaign}`, { waitUntil: "load" });
  if (tapCampaign) await page.tap(`#campaigns a[data-campaign="${campaign}"]`);
  if (waitForMenu) await waitForScene(page, "main", 30000);
  return page;
}

// From the menu into tow mission 0 with its instructions closed, any advert on the way closed
// with `closeAdvert(probe)`, every button pressed with `press(handler, arg)`.
async function intoFirstMission(page, press, closeAdvert) {
  await press("ActiveLevelFromMain");
  await press("setlevel", "0");
  await waitForScene(page, "NewGame", 30000);
  const deadline = Date.now() + 20000;
  for (;;) {
    const p = await probe(page);
    if (p.advert) await closeAdvert(p);
    else if (await buttonRect(page, "InstExit")) break;
    if (Date.now() > deadline) throw new Error(`expected the mission's START button, found ${JSON.stringify(p)}`);
    await frames(page, 2);
  }
  await press("InstExit");
  return waitFor(page, "the mission under way with its counter", (p) => p.timeScale === 1 && p.counter !== null);
}

// Drives the mission in play to `done(probe)` as a player would: the accelerator held, turning
// towards where the mission leads, off the accelerator and braking at a place to stop in,
// backing off when stuck. `controls` holds or lets go: `steer(-1 | 0 | 1)`, `pedal("accelerate"
// | "brake" | null)`. `each(probe)` sees every step. Resolves to the probe that was done.
async function driveMission(page, controls, done, { timeoutMs = 150000, each = async () => {} } = {}) {
  const deadline = Date.now() + timeoutMs;
  let stuckSince = null;
  let reverseUntil = 0;
  for (;;) {
    const p = await probe(page);
    if (done(p)) return p;
    if (p.failed !== null) throw new Error(`expected the mission driven to its end, found it failed: "${p.failed}"`);
    if (Date.now() > deadline) throw new Error(`expected the mission driven to its end within ${timeoutMs} ms, found ${JSON.stringify(p)}`);
    await each(p);
    const h = p.heading;
    if (!h || p.timeScale !== 1) {
      await controls.pedal(null);
      await controls.steer(0);
    } else if (Date.now() < reverseUntil) {
      await controls.pedal("brake");
      await controls.steer(h.bearing > 0 ? -1 : 1);
    } else {
      const turn = Math.abs(h.bearing);
      await controls.steer(turn < 0.08 ? 0 : Math.sign(h.bearing));
      const slowDown = h.stop && h.distance < 8 && p.speed > 2;
      await controls.pedal(h.stop && h.distance < 1.5 ? "brake" : slowDown ? null : "accelerate");
      const pushing = !h.stop || h.distance > 1.5;
      if (pushing && Math.abs(p.speed) < 0.3) {
        stuckSince = stuckSince || Date.now();
        if (Date.now() - stuckSince > 2500) {
          reverseUntil = Date.now() + 1500;
          stuckSince = null;
        }
      } else {
        stuckSince = null;
      }
    }
    await frames(page, 1);
  }
}

// The touch controls of the driving canvas under two fingers: one for steering, one for the
// pedals, each pressed, slid or lifted only when what it holds changes.
function touchControls(page) {
  const fingers = page.fingers;
  const held = { steer: 0, pedal: null };
  const to = async (finger, control) => {
    const rect = (await probe(page)).controls[control];
    if (!rect) throw new Error(`expected the ${control} control on screen`);
    if (fingers.down.has(finger)) await fingers.move(finger, centre(rect));
    else await fingers.press(finger, centre(rect));
  };
  return {
    held,
    async steer(direction) {
      if (direction === held.steer) return;
      held.steer = direction;
      if (direction === 0) await fingers.lift(1);
      else await to(1, direction > 0 ? "Right" : "Left");
    },
    async pedal(which) {
      if (which === held.pedal) return;
      held.pedal = which;
      if (which === null) await fingers.lift(2);
      else await to(2, which === "accelerate" ? "Accelerate" : "Brake");
    },
    // After something let go of every finger (a panel, an advert): press again from nothing.
    async forget() {
      await fingers.liftAll();
      held.steer = 0;
      held.pedal = null;
    },
  };
}

// Closes with `close(probe)` every full-screen advert that comes up until none has for a
// quarter of a second.
async function closeAdverts(page, close) {
  let quietSince = Date.now();
  while (Date.now() - quietSince < 250) {
    const p = await probe(page);
    if (p.advert) {
      await close(p);
      quietSince = Date.now();
    }
    await frames(page, 1);
  }
}

// The console's faults (browser.js) but one: a touch Chrome made uncancelable, because in the
// software renderer a frame takes longer than Chrome waits for a touch to be answered, which it
// reports when SDL cancels the touch anyway. The canvas's touch-action already stops scrolling.
function touchFaults(page) {
  return webglFaults(page).filter((l) => !/Ignored attempt to cancel a touch\w* event with cancelable=false/.test(l));
}

// Closes a full-screen advert with a tap on its close or skip button.
async function tapAdvertAway(page, p) {
  await page.fingers.tap(centre(p.advert.button));
}

module.exports = {
  phone,
  phonePortrait,
  probe,
  waitFor,
  quietly,
  centre,
  openPhone,
  intoFirstMission,
  driveMission,
  touchControls,
  tapAdvertAway,
  closeAdverts,
  touchFaults,
};
