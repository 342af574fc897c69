// Keeps the page's files, so that the page opens again with no network
// once it has been visited: every request goes to the network first and
// what comes back is kept; with no network the kept copy answers. A page
// opened with a query (index.html?file=...) is kept once, without it.
"use strict";
const store = "bodeplot-page";
const files = ["./", "index.html", "page.js", "page_run.js", "page_fit.js", "page_keys.js", "page_files.js",
  "page_speech.js", "page_figures.js", "page_offline.js", "page_zoom.js", "page_compare.js", "png.js",
  "pako_deflate.min.js", "examples.js", "bodeplot.js", "bodeplot.wasm", "icon.svg", "manifest.webmanifest"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        // The page's own files are kept; data linked with ?file= is not.
        const url = new URL(request.url);
        const own = files.some((file) => new URL(file, self.registration.scope).pathname === url.pathname);
        if (response.ok && own) {
          const copy = response.clone();
          url.search = "";
          caches.open(store).then((cache) => cache.put(url.href, copy));
        }
        return response;
      })
      // What is not kept (data a link names) is answered as not there for
      // want of a network, which the page tells as offline.
      .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept ||
        new Response("", { status: 503, statusText: "Offline", headers: { "X-Offline": "1" } })))
  );
});
