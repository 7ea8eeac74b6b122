// The page around the game module: loading bar, first tap, fullscreen and landscape lock,
// no browser gestures over the game, the service worker, and plain messages when something
// the game needs is missing.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var cover = document.getElementById("cover");
  var bar = document.getElementById("bar");
  var status = document.getElementById("status");
  var notice = document.getElementById("notice");

  function fail(message) {
    cover.hidden = false;
    cover.classList.remove("ready");
    cover.classList.add("failed");
    status.textContent = message;
    document.title = "Chalkdash: " + message;
  }
  function showNotice(message) {
    notice.textContent = message;
    notice.hidden = false;
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("This browser cannot run Chalkdash: it has no WebAssembly. Try a current Chrome, Firefox or Safari.");
    return;
  }

  // No browser gesture ever fires over the game: the long-press menu, pinch and double-tap zoom,
  // scrolling and pull to refresh, text selection.
  var stop = function (event) { event.preventDefault(); };
  ["contextmenu", "selectstart", "dragstart", "gesturestart", "gesturechange", "dblclick"].forEach(function (name) {
    document.addEventListener(name, stop, {passive: false});
  });
  document.addEventListener("touchmove", stop, {passive: false});
  document.addEventListener("wheel", function (event) { if (event.ctrlKey) event.preventDefault(); }, {passive: false});

  // Installed builds: cached by the service worker, so that the game starts offline. A new build
  // found on this visit takes over at once, before the game has started.
  // The offline copy: on a first visit the service worker fetches the build once, with the
  // loading bar, and the page then loads it from there; afterwards the game loads from the copy
  // at once while the worker looks for a newer build, which takes over before the game starts.
  var started = false;
  function withOfflineCopy(load) {
    if (!("serviceWorker" in navigator)) return load();
    var workers = navigator.serviceWorker;
    var hadController = !!workers.controller;
    var loading = false;
    var go = function () {
      if (!loading) {
        loading = true;
        load();
      }
    };
    workers.addEventListener("message", function (event) {
      var data = event.data || {};
      if (data.chalkdashProgress && data.total > 0 && !loading) setProgress(0.9 * data.loaded / data.total);
    });
    workers.addEventListener("controllerchange", function () {
      if (hadController && !started) location.reload();
      else go();
    });
    workers.register("sw.js").then(function (registration) {
      if (hadController) return go();
      var installing = registration.installing || registration.waiting;
      if (!installing) return go();
      installing.addEventListener("statechange", function () {
        if (installing.state === "redundant") go(); // no copy (storage refused): load from the network
      });
    }, function (error) {
      console.warn("chalkdash: no offline copy:", error);
      go();
    });
  }

  // Options for development and benchmarks:
  // ?screen=action&level=Tovia:0&autoplay=1&autostart=1&frames=900&framework=1
  var query = new URLSearchParams(location.search);
  function gameArguments() {
    var args = [];
    var width = Math.max(1, Math.round(canvas.clientWidth || window.innerWidth));
    var height = Math.max(1, Math.round(canvas.clientHeight || window.innerHeight));
    args.push("--window", width + "x" + height);
    if (query.get("screen")) args.push("--screen", query.get("screen"));
    if (query.get("level")) args.push("--level", query.get("level"));
    if (query.get("autoplay") === "rough") args.push("--autoplay", "rough");
    else if (query.get("autoplay")) args.push("--autoplay");
    if (query.get("debug")) args.push("--debug");
    if (query.get("frames")) args.push("--frames", query.get("frames"));
    return args;
  }

  function setProgress(fraction) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    bar.style.width = percent + "%";
    cover.querySelector("#progress").setAttribute("aria-valuenow", String(percent));
  }

  function landscapeAndFullscreen() {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock)
        screen.orientation.lock("landscape").catch(function () {});
    };
    if (request && !document.fullscreenElement && window.matchMedia("(pointer: coarse)").matches) {
      try {
        var done = request.call(root, {navigationUI: "hide"});
        if (done && done.then) done.then(lock, function () {});
        else lock();
      } catch (e) {}
    } else {
      lock();
    }
  }

  function start() {
    if (started) return;
    started = true;
    landscapeAndFullscreen();
    cover.hidden = true;
    canvas.focus();
    try {
      Module.callMain(gameArguments());
    } catch (error) {
      if (error !== "unwind" && !(error && error.name === "ExitStatus")) fail("The game could not start: " + error);
    }
  }

  function ready() {
    cover.classList.add("ready");
    setProgress(1);
    status.textContent = "Tap to play";
    if (query.get("autostart")) {
      start();
      return;
    }
    var onTap = function (event) {
      event.preventDefault();
      cover.removeEventListener("pointerup", onTap);
      start();
    };
    cover.addEventListener("pointerup", onTap);
  }

  // Portrait: ask to turn the phone; the game goes on underneath.
  var turn = document.getElementById("turn");
  var portrait = window.matchMedia("(orientation: portrait) and (pointer: coarse)");
  var showTurn = function () { turn.hidden = !portrait.matches; };
  if (portrait.addEventListener) portrait.addEventListener("change", showTurn);
  showTurn();

  var totalDependencies = 0;
  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    // The game says when its first frame is on screen (the benchmark and the test wait for it).
    environment: query.get("framework") ? {CHALKDASH_FIRST_FRAME_NOTICE: "1", CHALKDASH_FRAME_WORK: "1"}
                                        : {CHALKDASH_FIRST_FRAME_NOTICE: "1"},
    print: function (text) {
      if (text === "first frame" && window.chalkdashFirstFrame === undefined) window.chalkdashFirstFrame = performance.now();
      if (text.indexOf("frame work: ") === 0) window.chalkdashFrameWork = text;
      console.log(text);
    },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (match) {
        setProgress(0.9 + 0.1 * parseInt(match[1], 10) / parseInt(match[2], 10));
        status.textContent = "Loading…";
      }
    },
    monitorRunDependencies: function (left) {
      totalDependencies = Math.max(totalDependencies, left);
    },
    onRuntimeInitialized: ready,
    onStorageMissing: function () {
      showNotice("This browser keeps no data for this page (private browsing?): progress will not be saved.");
    },
    onAbort: function (what) {
      fail("The game stopped: " + what + ". Reload the page to play again.");
    }
  };
  window.addEventListener("error", function (event) {
    if (started && event && event.message && !/unwind/.test(event.message))
      console.error("chalkdash:", event.message);
  });

  withOfflineCopy(function () {
    var script = document.createElement("script");
    script.src = "chalkdash.js";
    script.onerror = function () { fail("The game could not be loaded. Check the connection and reload."); };
    document.body.appendChild(script);
  });
})();
