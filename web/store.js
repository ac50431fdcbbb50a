// The campaigns' stores in the browser's persistent storage (built into furrow.js before the
// runtime). The folder /store of the page's file system is filled from IndexedDB before the game
// starts; the game calls Module.furrowStore.commit() after each change it saves there, and the
// page does when it is hidden or closed. A commit puts every file that changed and deletes every
// file that went (a store set aside under a new name keeps its old contents that way), in one
// transaction, so what IndexedDB holds is always one state of the folder.
// Without IndexedDB (a private window, a full disk) the folder still holds the visit's progress,
// and the page says once that it will not be kept.
(() => {
  const folder = "/store";
  const database = "furrow";
  const table = "files";
  // A browser that neither opens nor refuses the database does not hold the game up longer.
  const openTimeoutMs = 3000;

  let db = null;
  let committed = new Map(); // file name -> bytes, as IndexedDB holds them
  let busy = false;
  let again = false;
  let reported = false;
  let askedToPersist = false;

  function published() {
    window.furrow = window.furrow || {};
    return window.furrow;
  }

  function report(why) {
    if (reported) return;
    reported = true;
    const text = `Progress cannot be saved in this browser (${why}); it is kept until the page is closed.`;
    console.warn(`furrow: ${text}`);
    published().storage = why;
    if (Module.furrowNote) Module.furrowNote(text);
  }

  function reason(error) {
    const name = error && error.name;
    if (name === "QuotaExceededError") return "its storage is full";
    if (name === "InvalidStateError" || name === "SecurityError") return "storage is off in this window";
    return "storage is not available";
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("IndexedDB did not answer")), openTimeoutMs);
      const settle = (f, v) => {
        clearTimeout(timer);
        f(v);
      };
      let request;
      try {
        request = indexedDB.open(database, 1);
      } catch (e) {
        settle(reject, e);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(table);
      request.onsuccess = () => settle(resolve, request.result);
      request.onerror = () => settle(reject, request.error);
    });
  }

  function readAll(opened) {
    return new Promise((resolve, reject) => {
      const files = new Map();
      const cursor = opened.transaction(table, "readonly").objectStore(table).openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return resolve(files);
        files.set(String(at.key), new Uint8Array(at.value));
        at.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    });
  }

  function folderNow() {
    const files = new Map();
    for (const name of FS.readdir(folder)) {
      const path = `${folder}/${name}`;
      if (FS.isFile(FS.lstat(path).mode)) files.set(name, FS.readFile(path));
    }
    return files;
  }

  function same(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function commit() {
    if (!db) return;
    if (busy) {
      again = true;
      return;
    }
    const now = folderNow();
    const puts = [...now.keys()].filter((name) => !committed.has(name) || !same(committed.get(name), now.get(name)));
    const deletes = [...committed.keys()].filter((name) => !now.has(name));
    if (!puts.length && !deletes.length) return;
    busy = true;
    const began = performance.now();
    const finished = () => {
      busy = false;
      if (again) {
        again = false;
        commit();
      }
    };
    let transaction;
    try {
      transaction = db.transaction(table, "readwrite", { durability: "strict" });
      const files = transaction.objectStore(table);
      for (const name of puts) files.put(now.get(name), name);
      for (const name of deletes) files.delete(name);
    } catch (e) {
      report(reason(e));
      finished();
      return;
    }
    transaction.oncomplete = () => {
      committed = now;
      published().commits = (published().commits || 0) + 1;
      published().lastCommitMs = performance.now() - began;
      // Asked once there is progress to keep: the browser may then not clear it to make room.
      if (!askedToPersist && navigator.storage && navigator.storage.persist) {
        askedToPersist = true;
        navigator.storage.persist().catch(() => {});
      }
      finished();
    };
    transaction.onabort = () => {
      report(reason(transaction.error));
      finished();
    };
    if (transaction.commit) transaction.commit();
  }

  Module.furrowStore = { folder, commit };
  Module.preRun = [].concat(Module.preRun || [], () => {
    FS.mkdir(folder);
    addRunDependency("furrow-store");
    openDatabase()
      .then((opened) =>
        readAll(opened).then((files) => {
          files.forEach((bytes, name) => FS.writeFile(`${folder}/${name}`, bytes));
          committed = files;
          db = opened;
        }),
      )
      .catch((e) => report(reason(e)))
      .finally(() => removeRunDependency("furrow-store"));
  });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") commit();
  });
  window.addEventListener("pagehide", commit);
})();
