// The offline copy of one build: every file of the page, fetched once on install (the first
// visit's page loads it from here, so nothing is downloaded twice). A new build has a new BUILD
// (written into this file when the page is built), so the browser installs it on the next visit
// and it replaces the old cache.
var BUILD = "@BUILD@";
var SIZES = @SIZES@; // each file's size, for the loading bar
var CACHE = "chalkdash-" + BUILD;
var FILES = ["index.html", "page.css", "page.js", "manifest.webmanifest", "icons/icon-192.png",
  "icons/icon-512.png", "chalkdash.js", "chalkdash.wasm", "chalkdash.data"];
var TYPES = {html: "text/html", css: "text/css", js: "text/javascript", webmanifest: "application/manifest+json",
  png: "image/png", wasm: "application/wasm", data: "application/octet-stream"};

function tellPages(message) {
  return self.clients.matchAll({includeUncontrolled: true, type: "window"}).then(function (pages) {
    pages.forEach(function (page) { page.postMessage(message); });
  });
}

async function fetchAll() {
  var cache = await caches.open(CACHE);
  var total = FILES.reduce(function (sum, file) { return sum + (SIZES[file] || 0); }, 0);
  var loaded = 0, told = 0;
  for (var i = 0; i < FILES.length; i++) {
    var file = FILES[i];
    var response = await fetch(file, {cache: "no-cache"});
    if (!response.ok) throw new Error(file + ": " + response.status);
    var reader = response.body.getReader(), chunks = [];
    for (;;) {
      var part = await reader.read();
      if (part.done) break;
      chunks.push(part.value);
      loaded += part.value.length;
      if (Date.now() - told > 100) {
        told = Date.now();
        tellPages({chalkdashProgress: true, loaded: loaded, total: total});
      }
    }
    var type = TYPES[file.split(".").pop()] || "application/octet-stream";
    await cache.put(file, new Response(new Blob(chunks, {type: type}), {headers: {"Content-Type": type}}));
  }
  await tellPages({chalkdashProgress: true, loaded: total, total: total});
}

self.addEventListener("install", function (event) {
  event.waitUntil(fetchAll().then(function () { return self.skipWaiting(); }));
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
