// The page around the game: which campaign it plays, the build's file names, a note over the
// game, and the service worker that keeps the site for playing offline. Runs before furrow.js.
"use strict";

(() => {
  const campaigns = ["tow", "cargo"];
  const params = new URLSearchParams(location.search);

  // When each step of the start ended, in ms after navigation (the game adds its own).
  const times = (window.furrow.times = { page: performance.now() });
  let runtimeReady = false;
  const whenReady = [];
  const initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    times.runtime = performance.now();
    if (initialized) initialized();
    runtimeReady = true;
    whenReady.splice(0).forEach((f) => f());
  };

  // The build names its files after their contents (web/make_site.py); furrow.js asks for them
  // by their plain names.
  const build = window.furrowBuild || { version: "", files: {} };
  window.furrow.build = build.version;
  Module.locateFile = (name, prefix) => (prefix || "") + (build.files[name] || name);

  // A line over the game for a while, for what the player should know but the game cannot say.
  const note = document.getElementById("note");
  let noteTimer = 0;
  Module.furrowNote = (text) => {
    note.textContent = text;
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => (note.hidden = true), 10000);
  };
  note.addEventListener("click", () => (note.hidden = true));

  // The address's settings become the game's command line: ?campaign=cargo is --campaign cargo.
  // Without a campaign (or with one the game does not have) the page offers both, and the game
  // starts with the one tapped; the address then names it, so a reload plays it again.
  const args = [];
  if (params.has("seed")) args.push("--seed", params.get("seed"));
  const chooser = document.getElementById("campaigns");
  const chosen = params.get("campaign");
  if (campaigns.includes(chosen)) {
    Module.arguments = ["--campaign", chosen, ...args];
  } else {
    Module.noInitialRun = true;
    chooser.hidden = false;
    let pick = null;
    const start = () => {
      chooser.hidden = true;
      Module.callMain(["--campaign", pick, ...args]);
    };
    for (const link of chooser.querySelectorAll("a[data-campaign]")) {
      link.addEventListener("click", (e) => {
        e.preventDefault();
        if (pick) return;
        pick = link.dataset.campaign;
        params.set("campaign", pick);
        history.replaceState(null, "", `?${params}`);
        if (runtimeReady) start();
        else whenReady.push(start);
      });
    }
  }
  // The menu's QUIT: a page cannot close itself, so it goes back to the choice of campaigns.
  Module.onFurrowQuit = () => location.assign(location.pathname);

  if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn(`furrow: no offline play (${e.message})`));
    });
  }
})();
