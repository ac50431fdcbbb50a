// Progress lives in the browser's storage: a mission won and the page reloaded at once keeps the
// win, a setting reloaded at once keeps its value, each campaign keeps its own store, a stored
// file that cannot be read is set aside and kept, and without storage the page says so once and
// the game plays on with the visit's progress.
"use strict";

const { openGame, waitForScene, waitForLog, clickButton, buttonRect, startMission, storeFile, frames, run } = require("./browser");

const viewport = { width: 1280, height: 720 };

// What IndexedDB holds for the page's origin, file by file, as text.
async function storedFiles(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("furrow", 1);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const files = {};
          const cursor = open.result.transaction("files", "readonly").objectStore("files").openCursor();
          cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) {
              open.result.close();
              return resolve(files);
            }
            files[at.key] = new TextDecoder().decode(at.value);
            at.continue();
          };
        };
      }),
  );
}

async function reloadToMenu(page) {
  await page.reload({ waitUntil: "load" });
  await waitForScene(page, "main", 30000);
}

async function pressSoundToggle(page) {
  await clickButton(page, "ActiveSetting");
  await frames(page, 2);
  await clickButton(page, "SetSound");
}

async function missionOpen(page, level) {
  await clickButton(page, "ActiveLevelFromMain");
  await frames(page, 2);
  return (await buttonRect(page, "setlevel", String(level))) !== null;
}

async function wonMissionSurvivesAnImmediateReload(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, `${url}?campaign=tow`, viewport);
  if (await missionOpen(page, 1)) throw new Error("expected mission 2 locked on a first visit");
  await reloadToMenu(page);
  await startMission(page, 0);
  const driving = await page.evaluate(() => Module.ccall("furrow_autopilot", "number", ["number"], [1]));
  if (!driving) throw new Error("expected the built-in driver to take the tractor");
  await waitForLog(page, "1 is the next mission ", 150000);
  // No wait: the win must already be on its way to the storage.
  await reloadToMenu(page);
  const store = await storeFile(page, "tow.prefs");
  if (!/^MissionCheck int 1$/m.test(store || "")) throw new Error(`expected MissionCheck 1 kept, found ${JSON.stringify(store)}`);
  if (!(await missionOpen(page, 1))) throw new Error("expected mission 2 open on the level map after the reload");

  // A setting reaches the storage while the page stays open, and is kept over a reload; the
  // cargo campaign starts from nothing beside it.
  await reloadToMenu(page);
  await pressSoundToggle(page);
  const deadline = Date.now() + 5000;
  while (!/^Sound float 0$/m.test((await storedFiles(page))["tow.prefs"] || "")) {
    if (Date.now() > deadline) throw new Error(`expected Sound 0 in IndexedDB with the page open, found ${JSON.stringify(await storedFiles(page))}`);
    await frames(page, 1);
  }
  await reloadToMenu(page);
  const sound = await storeFile(page, "tow.prefs");
  if (!/^Sound float 0$/m.test(sound || "")) throw new Error(`expected Sound 0 kept, found ${JSON.stringify(sound)}`);
  await page.goto(`${url}?campaign=cargo`, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  const cargo = await storeFile(page, "cargo.prefs");
  if (/MissionCheck/.test(cargo || "")) throw new Error(`expected no cargo progress from the tow campaign's, found ${JSON.stringify(cargo)}`);
  const kept = await storedFiles(page);
  if (!/MissionCheck int 1/.test(kept["tow.prefs"] || "")) throw new Error(`expected the tow store intact, found ${JSON.stringify(kept)}`);
  await context.close();
}

async function unreadableStoreIsSetAsideAndKept(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, `${url}?campaign=tow`, viewport);
  const garbage = "this is not a store\n\u0000\u0001";
  await page.evaluate(
    (text) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("furrow", 1);
        open.onsuccess = () => {
          const t = open.result.transaction("files", "readwrite");
          t.objectStore("files").put(new TextEncoder().encode(text), "tow.prefs");
          t.oncomplete = () => {
            open.result.close();
            resolve();
          };
          t.onabort = () => reject(t.error);
        };
      }),
    garbage,
  );
  await reloadToMenu(page);
  if (!page.furrowLog.some((l) => l.includes("kept as") && l.includes("tow.prefs.corrupt-1")))
    throw new Error(`expected the store said to be set aside, found:\n${page.furrowLog.join("\n")}`);
  await pressSoundToggle(page);
  await frames(page, 2);
  await reloadToMenu(page);
  const kept = await storedFiles(page);
  if (kept["tow.prefs.corrupt-1"] !== garbage) throw new Error(`expected the unreadable store kept aside, found ${JSON.stringify(kept)}`);
  if (!/^Sound float 0$/m.test(kept["tow.prefs"] || "")) throw new Error(`expected a new store beside it, found ${JSON.stringify(kept)}`);
  await context.close();
}

async function noStorageIsSaidOnceAndTheVisitPlaysOn(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.furrowLog = [];
  page.on("console", (m) => page.furrowLog.push(`${m.type()}: ${m.text()}`));
  // As a private window of a browser that refuses IndexedDB there.
  await page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = () => {
      throw new DOMException("A mutation operation was attempted on a database that did not allow mutations.", "InvalidStateError");
    };
  });
  await page.goto(`${url}?campaign=tow`, { waitUntil: "load" });
  await waitForScene(page, "main", 30000);
  const note = await page.evaluate(() => {
    const shown = document.getElementById("note");
    return { storage: window.furrow.storage, text: shown ? shown.textContent : "", visible: !!shown && !shown.hidden };
  });
  if (note.storage !== "storage is off in this window" || !note.visible || !/cannot be saved/.test(note.text))
    throw new Error(`expected a note that progress is not kept, found ${JSON.stringify(note)}`);
  await pressSoundToggle(page);
  await clickButton(page, "SetSound");
  await frames(page, 2);
  const store = await storeFile(page, "tow.prefs");
  if (!/^Sound float 1$/m.test(store || "")) throw new Error(`expected the visit's setting kept, found ${JSON.stringify(store)}`);
  const notes = page.furrowLog.filter((l) => l.includes("Progress cannot be saved"));
  if (notes.length !== 1) throw new Error(`expected the note said once, found:\n${notes.join("\n")}`);
  await context.close();
}

run(async ({ url, browser }) => {
  await wonMissionSurvivesAnImmediateReload(browser, url);
  await unreadableStoreIsSetAsideAndKept(browser, url);
  await noStorageIsSaidOnceAndTheVisitPlaysOn(browser, url);
});
