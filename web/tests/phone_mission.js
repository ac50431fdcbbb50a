// A phone in landscape plays from boot to a won mission with touches alone: the campaign tapped
// on the page, the menu's buttons tapped, the steering buttons chosen, one finger steering while another holds the accelerator
// through every checkpoint, and a third finger pausing and resuming on the way.
"use strict";

const { frames, screenshot, run } = require("./browser");
const { probe, waitFor, openPhone, intoFirstMission, driveMission, touchControls, tapAdvertAway, closeAdverts, touchFaults } =
  require("./player");

run(async ({ url, browser, shot }) => {
  // Its screenshot is the README's picture: the whole frame, not the smaller scene a slow
  // renderer gets.
  const page = await openPhone(browser, `${url}?quality=full`, { tapCampaign: true });
  const fingers = page.fingers;
  const first = await probe(page);
  // The page is 915x412; its canvas is drawn at the pixel budget, not the full 2.6 ratio.
  if (first.css[0] !== 915 || first.css[1] !== 412 || first.canvas[0] !== 1431 || first.canvas[1] !== 644)
    throw new Error(`expected a 915x412 canvas drawn at 1431x644, found ${first.css} drawn at ${first.canvas}`);

  const tap = (handler, arg = "") => fingers.tapButton(handler, arg);
  await tap("ActiveSetting");
  await tap("CarControl", "1");
  await tap("Off_Setting");
  if ((await probe(page)).steering !== "TouchButtons") throw new Error("expected the steering buttons chosen by a tap");

  const start = await intoFirstMission(page, tap, (p) => tapAdvertAway(page, p));
  if (start.counter !== "0 / 3" || !start.controlsShown) throw new Error(`expected the mission at "0 / 3" with its controls, found ${JSON.stringify(start)}`);

  const controls = touchControls(page);
  let sawBoth = false;
  const watch = async (p) => {
    sawBoth = sawBoth || (controls.held.steer !== 0 && controls.held.pedal === "accelerate" && p.drive.throttle === 1 && p.drive.steer === controls.held.steer);
  };
  const firstCheckpoint = await driveMission(page, controls, (p) => p.counter !== "0 / 3", { each: watch });
  if (firstCheckpoint.counter !== "1 / 3") throw new Error(`expected the counter at "1 / 3" after the first checkpoint, found "${firstCheckpoint.counter}"`);

  // The picture of the game on a phone, both fingers down, at the phone's full resolution: the
  // README's (docs/web-phone.png, through scripts/shrink-png.py).
  await controls.steer(1);
  await frames(page, 3);
  const stats = await screenshot(page, shot);
  if (stats.width !== Math.round(915 * 2.6) || stats.height !== Math.round(412 * 2.6) || stats.colours < 500 || stats.commonest > 0.2)
    throw new Error(`expected a real picture of the farm at the phone's full resolution, found ${stats.described}`);

  // A third finger pauses while the accelerator is held; the advert the pause button asks for
  // is closed by a tap, and RESUME goes on.
  await tap("PGame");
  await waitFor(page, "the mission paused", (p) => p.paused && p.timeScale < 0.001);
  await closeAdverts(page, (p) => tapAdvertAway(page, p));
  await controls.forget();
  await tap("RGame");
  await waitFor(page, "the mission resumed", (p) => !p.paused && p.timeScale === 1);

  await driveMission(page, controls, (p) => p.complete || (p.counter === "3 / 3" && p.timeScale < 0.001), { each: watch });
  if (!sawBoth) throw new Error("expected a moment with one finger steering while another held the accelerator, the game seeing both");
  await controls.forget();
  const won = await waitFor(page, "the completion panel", (p) => p.complete, 10000);
  if (won.counter !== "3 / 3") throw new Error(`expected the mission won at "3 / 3", found ${JSON.stringify(won)}`);

  const faults = touchFaults(page);
  if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);
});
