// The game's data folder in the browser: /save, kept in IndexedDB. Runs inside the module
// before the game starts (linked with --pre-js): the folder is read back from IndexedDB first,
// then the game reads its save and settings there as a desktop reads ~/.local/share.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = "/save";   // the data directory is /save/chalkdash
  ENV.XDG_CACHE_HOME = "/cache"; // temporary files (shared pictures) stay in memory
  Object.keys(Module.environment || {}).forEach(function (name) { ENV[name] = Module.environment[name]; });
  FS.mkdir("/save");
  FS.mkdir("/cache");
  var storage = {available: false, busy: false, waiting: [], again: false};
  Module.chalkdashStorage = storage;

  // Copies the folder to IndexedDB. Writes asked for while one runs share the next one.
  storage.persist = function (done) {
    if (!storage.available) {
      if (done) done(false);
      return;
    }
    if (done) storage.waiting.push(done);
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    var callers = storage.waiting;
    storage.waiting = [];
    FS.syncfs(false, function (error) {
      storage.busy = false;
      if (error) console.error("chalkdash: the browser did not keep the data folder:", error);
      callers.forEach(function (caller) { caller(!error); });
      if (storage.again) {
        storage.again = false;
        storage.persist(null);
      }
    });
  };

  var hasIndexedDb = false;
  try { hasIndexedDb = typeof indexedDB !== "undefined" && indexedDB !== null; } catch (e) {}
  if (!hasIndexedDb) {
    if (Module.onStorageMissing) Module.onStorageMissing();
    return; // the game plays from memory; each save then says it was not kept
  }
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("chalkdash-storage");
  FS.syncfs(true, function (error) {
    if (error) {
      console.error("chalkdash: the browser's storage cannot be read:", error);
      if (Module.onStorageMissing) Module.onStorageMissing();
    } else {
      storage.available = true;
    }
    removeRunDependency("chalkdash-storage");
  });

  // What the game wrote since the last save (the event log) goes too when the page is hidden or closed.
  var flush = function () { storage.persist(null); };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") flush();
  });
  window.addEventListener("pagehide", flush);
});
