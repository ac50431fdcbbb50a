// Sound on a phone whose browser lets a page sound only after a tap: the game's audio waits for
// the first tap and then plays (each menu button clicks), the sound toggle mutes and unmutes it
// as on desktop, and the page hidden suspends it until the page is back.
"use strict";

const { run } = require("./browser");
const { waitFor, quietly, centre, openPhone, touchFaults } = require("./player");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

run(
  async ({ url, browser }) => {
    const page = await openPhone(browser, url, {
      waitForMenu: false,
      // What the game hands to the speakers is read as it goes: the loudest sample since the
      // test last asked.
      beforeLoad: (p) =>
        p.evaluateOnNewDocument(() => {
          const connect = AudioNode.prototype.connect;
          window.furrowLoudest = 0;
          AudioNode.prototype.connect = function (target, ...rest) {
            if (target instanceof AudioDestinationNode && this instanceof ScriptProcessorNode)
              this.addEventListener("audioprocess", (e) => {
                for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
                  for (const v of e.outputBuffer.getChannelData(c)) window.furrowLoudest = Math.max(window.furrowLoudest, Math.abs(v));
              });
            return connect.call(this, target, ...rest);
          };
        }),
    });
    const state = () => page.evaluate(() => Module.SDL2.audioContext.state);
    const tap = (handler, arg = "") => page.fingers.tapButton(handler, arg);
    // The loudest the game sounded for a tap on a button.
    const heardFor = async (handler) => {
      await page.evaluate(() => (window.furrowLoudest = 0));
      await tap(handler);
      await sleep(300);
      return page.evaluate(() => window.furrowLoudest);
    };

    // Up to the first tap the page is only watched, never evaluated in.
    const deadline = Date.now() + 30000;
    while ((await quietly(page, "window.furrow.scene")) !== "main") {
      if (Date.now() > deadline) throw new Error("expected the menu within 30 s");
      await sleep(100);
    }
    await sleep(500);
    const waiting = await quietly(page, "Module.SDL2.audioContext.state");
    if (waiting !== "suspended") throw new Error(`expected the sound waiting for a tap, found "${waiting}"`);
    const settings = await quietly(page, `Module.ccall("furrow_button_rect", "string", ["string", "string"], ["ActiveSetting", ""])`);
    await page.fingers.tap(centre(settings.split(" ").map(Number)));
    await sleep(1000);
    if ((await state()) !== "running") throw new Error(`expected the sound started by the first tap, found "${await state()}"`);

    // A button's click is heard; muted by the sound toggle, nothing is; unmuted, the click again.
    const before = await heardFor("Off_Setting");
    await tap("ActiveSetting");
    await tap("SetSound");
    await waitFor(page, "the sound muted", (p) => p.masterVolume === 0);
    // The mute fades the sound out over 0.4 s (the mixer's kFadeDown).
    await sleep(600);
    const muted = await heardFor("Off_Setting");
    await tap("ActiveSetting");
    await tap("SetSound");
    await waitFor(page, "the sound back on", (p) => p.masterVolume === 1);
    const after = await heardFor("Off_Setting");
    if (!(before > 0.05 && muted === 0 && after > 0.05))
      throw new Error(`expected a button's click heard, then silence while muted, then the click again, found peaks of ${before}, ${muted}, ${after}`);

    // Hidden, the sound is suspended; back, it plays again.
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(page, "the game away", (p) => p.away);
    if ((await state()) !== "suspended") throw new Error(`expected the sound suspended while hidden, found "${await state()}"`);
    await page.bringToFront();
    await other.close();
    await waitFor(page, "the game back", (p) => !p.away);
    await sleep(200);
    if ((await state()) !== "running") throw new Error(`expected the sound back with the page, found "${await state()}"`);

    const faults = touchFaults(page);
    if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);
  },
  { autoplay: false },
);
