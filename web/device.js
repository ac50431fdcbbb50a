// The page's side of the device: what browsers allow only in answer to a tap (sound, the motion
// sensor, fullscreen and landscape), the "turn your phone" hint in portrait, and the page hidden
// or turned, which the game counts as the player away (it neither advances nor sounds).
"use strict";

(() => {
  const style = document.createElement("style");
  style.textContent = `
    #turn { position: fixed; inset: 0; z-index: 10; display: none; flex-direction: column;
            align-items: center; justify-content: center; gap: 18px; padding: 24px;
            background: #24401f; color: #fff; font: 600 24px sans-serif; text-align: center; }
    #turn svg { width: 120px; height: 120px; }
    #turn small { font-weight: 400; font-size: 16px; color: #dfe8d8; max-width: 22em; }
    @media (orientation: portrait) { #turn { display: flex; } }
  `;
  document.head.appendChild(style);

  const turn = document.createElement("div");
  turn.id = "turn";
  turn.setAttribute("role", "alert");
  // A phone on its side, and the arrow turning it there.
  turn.innerHTML = `
    <svg viewBox="0 0 120 120" aria-hidden="true" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round">
      <rect x="38" y="14" width="44" height="76" rx="7" opacity="0.45"/>
      <rect x="22" y="52" width="76" height="44" rx="7"/>
      <path d="M92 30 a30 30 0 0 1 10 26"/><path d="M96 56 l6 2 l3 -7"/>
    </svg>
    <div>Turn your phone</div>
    <small>Furrow is played in landscape. On a computer, make the window wider than it is tall.</small>`;
  document.body.appendChild(turn);

  const portrait = window.matchMedia("(orientation: portrait)");
  let pageHidden = false;
  const away = () => document.visibilityState === "hidden" || pageHidden || portrait.matches;

  const sound = () => window.Module && Module.SDL2 && Module.SDL2.audioContext;
  // The sound stops while away, and comes back if it was playing.
  let soundWasOn = false;

  // What the game was last told; null until it runs and asks (attach).
  let told = null;
  const tell = () => {
    const now = away();
    if (told === null || now === told) return;
    told = now;
    Module._furrow_page_away(now ? 1 : 0);
    const ctx = sound();
    if (!ctx) return;
    if (now) {
      soundWasOn = ctx.state === "running";
      ctx.suspend();
    } else if (soundWasOn) {
      ctx.resume();
    }
  };
  document.addEventListener("visibilitychange", tell);
  window.addEventListener("pagehide", () => { pageHidden = true; tell(); });
  window.addEventListener("pageshow", () => { pageHidden = false; tell(); });
  portrait.addEventListener("change", tell);

  // A tap or a key: sound starts (SDL's own listener waits for a touchstart, which browsers do
  // not count), iOS asks once whether the game may read the motion sensor, and on a touch
  // screen the page goes fullscreen and locks to landscape where the browser lets it.
  let asked = false;
  const gesture = (event) => {
    const ctx = sound();
    if (ctx && ctx.state === "suspended" && !away()) ctx.resume();
    if (asked || (event.type !== "touchend" && event.type !== "pointerup")) return;
    if (event.type === "pointerup" && event.pointerType === "mouse") return;
    asked = true;
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === "function")
      DeviceMotionEvent.requestPermission().catch(() => {});
    const root = document.documentElement;
    const full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!full || document.fullscreenElement) return;
    Promise.resolve(full.call(root, { navigationUI: "hide" }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  };
  for (const type of ["touchend", "pointerup", "mousedown", "keydown"])
    window.addEventListener(type, gesture, { capture: true, passive: true });

  window.furrowDevice = {
    attach: () => {
      told = away();
      return told;
    },
  };
})();
