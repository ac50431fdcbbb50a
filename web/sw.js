// The site's service worker: after one visit the game starts and plays with the network off.
// web/make_site.py fills in the build's version and files; every file but the page has its
// content's hash in its name, so a page only ever asks for the files of its own build.
// The page comes from the network when there is one (a new build is played at once; its files
// come with it), else from the cache. A new build's worker caches all of that build, takes over,
// and drops the caches of older ones.
"use strict";

const version = "@VERSION@";
const files = @FILES@;
const cacheName = `furrow-${version}`;
// A network that answers this slowly is taken for none.
const pageTimeoutMs = 4000;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("furrow-") && n !== cacheName).map((n) => caches.delete(n))))
      // The browser asks the network for the page while this worker starts, not after.
      .then(() => self.registration.navigationPreload && self.registration.navigationPreload.enable())
      .then(() => self.clients.claim()),
  );
});

function cachedPage() {
  return caches.open(cacheName).then((cache) => cache.match("index.html"));
}

function networkPage(event) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no answer")), pageTimeoutMs);
    Promise.resolve(event.preloadResponse).then((preloaded) => preloaded || fetch(event.request)).then(
      (response) => {
        clearTimeout(timer);
        response.ok ? resolve(response) : reject(new Error(`status ${response.status}`));
      },
      (error) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  if (request.mode === "navigate") {
    event.respondWith(networkPage(event).catch(() => cachedPage().then((page) => page || fetch(request))));
    return;
  }
  event.respondWith(caches.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)));
});
