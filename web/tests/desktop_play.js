// A desktop browser plays with mouse and keyboard: the menu's buttons clicked, a mission driven
// with the arrow keys through every checkpoint to its completion panel, paused and resumed with
// Escape on the way, and no fullscreen asked for by a click.
"use strict";

const { openGame, clickButton, frames, webglFaults, run } = require("./browser");
const { probe, waitFor, centre, intoFirstMission, driveMission, closeAdverts } = require("./player");

run(async ({ url, browser }) => {
  const page = await openGame(browser, `${url}?campaign=tow`, { width: 1280, height: 720 });
  const first = await probe(page);
  if (first.css.join() !== "1280,720" || first.canvas.join() !== "1280,720")
    throw new Error(`expected a 1280x720 canvas at one pixel to a CSS pixel, found ${first.css} at ${first.canvas}`);

  const click = async (handler, arg = "") => {
    await clickButton(page, handler, arg);
    await frames(page, 2);
  };
  const start = await intoFirstMission(page, click, async (p) => page.mouse.click(centre(p.advert.button).x, centre(p.advert.button).y));
  if (start.counter !== "0 / 3") throw new Error(`expected the mission at "0 / 3", found ${JSON.stringify(start)}`);
  if (await page.evaluate(() => document.fullscreenElement !== null)) throw new Error("expected no fullscreen from a mouse click");

  // The arrows: one key for steering, one for the pedals, each held while wanted.
  const held = { steer: null, pedal: null };
  const hold = async (slot, key) => {
    if (held[slot] === key) return;
    if (held[slot]) await page.keyboard.up(held[slot]);
    if (key) await page.keyboard.down(key);
    held[slot] = key;
  };
  const keys = {
    steer: (d) => hold("steer", d > 0 ? "ArrowRight" : d < 0 ? "ArrowLeft" : null),
    pedal: (which) => hold("pedal", which === "accelerate" ? "ArrowUp" : which === "brake" ? "ArrowDown" : null),
  };
  let steered = false;
  const watch = async (p) => {
    steered = steered || (held.steer !== null && held.pedal === "ArrowUp" && p.drive.throttle === 1 && p.drive.steer !== 0);
  };
  const checkpoint = await driveMission(page, keys, (p) => p.counter !== "0 / 3", { each: watch });
  if (checkpoint.counter !== "1 / 3") throw new Error(`expected "1 / 3" after the first checkpoint, found "${checkpoint.counter}"`);

  // Escape pauses (the pause asks for an advert, which Escape closes) and resumes.
  await keys.steer(0);
  await keys.pedal(null);
  await page.keyboard.press("Escape");
  await waitFor(page, "the mission paused", (p) => p.paused && p.timeScale < 0.001);
  await closeAdverts(page, () => page.keyboard.press("Escape"));
  await page.keyboard.press("Escape");
  await waitFor(page, "the mission resumed", (p) => !p.paused && p.timeScale === 1);

  await driveMission(page, keys, (p) => p.complete || (p.counter === "3 / 3" && p.timeScale < 0.001), { each: watch });
  await keys.steer(0);
  await keys.pedal(null);
  await waitFor(page, "the completion panel", (p) => p.complete, 10000);
  if (!steered) throw new Error("expected a moment with a steering key and the accelerator held together, the game seeing both");

  const faults = webglFaults(page);
  if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);
});
