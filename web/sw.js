// The offline copy of one build: every file of the page, cached on install. A new build has a
// new BUILD (written into this file when the page is built), so the browser installs it on the
// next visit and it replaces the old cache.
var BUILD = "@BUILD@";
var CACHE = "chalkdash-" + BUILD;
var FILES = ["./", "index.html", "page.css", "page.js", "manifest.webmanifest", "icons/icon-192.png",
  "icons/icon-512.png", "chalkdash.js", "chalkdash.wasm", "chalkdash.data"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, {cache: "reload"}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("chalkdash-") === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The build's own files from the cache (one build's files always together), anything else from
// the network.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var key = request.mode === "navigate" ? "index.html" : request;
    return cache.match(key, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
