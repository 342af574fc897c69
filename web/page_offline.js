// Installable and offline: the worker keeps the page's files, so that the
// page opens again with no network once it has been visited.
export function startOffline() {
  if ("serviceWorker" in navigator && (location.protocol === "https:" || location.protocol === "http:")) {
    navigator.serviceWorker.register("service-worker.js").catch(() => {});
  }
}

// The browser knows it has no network (the worker tells it too, for what
// it has not kept).
export function offline() {
  return navigator.onLine === false;
}
