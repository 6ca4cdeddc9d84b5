// The page around the game: inflates the content, keeps the player's files in IndexedDB, starts sound
// and full screen on the first touch, installs the offline worker, and offers `window.hotel` to tests.
"use strict";

(() => {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const log = [];
  const hotel = (window.hotel = { log, ready: false, failed: null, firstFrameMs: null });

  // Browsers start sound only after a touch: every audio context the game makes is resumed on the first.
  const contexts = [];
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) {
        super(...args);
        contexts.push(this);
        if (touched) this.resume().catch(() => {});
      }
    };
  }
  let touched = false;
  function firstTouch() {
    if (touched) return;
    touched = true;
    for (const c of contexts) c.resume().catch(() => {});
    const standalone = window.matchMedia && window.matchMedia("(display-mode: fullscreen)").matches;
    const root = document.documentElement;
    if (!standalone && !document.fullscreenElement && root.requestFullscreen)
      root.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
    canvas.focus();
  }
  // The events that let a page start sound and full screen.
  for (const type of ["pointerup", "touchend", "keydown"])
    window.addEventListener(type, firstTouch, { capture: true, passive: true });

  function fail(why) {
    hotel.failed = String(why);
    loading.className = "failed";
    console.error("hotel: " + why);
  }

  // The player's files (prefs, the consent answer, the parents' choices) are written through to
  // IndexedDB after each whole-file write, and read back before the game starts.
  const keptFolder = "/libsdl";
  let FS = null, syncing = false, again = false, settled = [];
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error("hotel: the player's files could not be kept: " + err);
      if (again) {
        again = false;
        persist();
      } else {
        settled.splice(0).forEach((f) => f());
      }
    });
  }
  hotel.saved = () => new Promise((done) => (syncing || again ? settled.push(done) : done()));
  const kept = (path) => typeof path === "string" && path.startsWith(keptFolder + "/");
  function keepFiles(Module) {
    FS = Module.FS;
    FS.mkdir(keptFolder);
    FS.mount(Module.IDBFS, {}, keptFolder);
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const written = stream && kept(stream.path) && (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (written) persist();
      return result;
    };
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (kept(from) || kept(to)) persist();
      return result;
    };
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      if (kept(path)) persist();
      return result;
    };
    Module.addRunDependency("kept-files");
    FS.syncfs(true, (err) => {
      if (err) console.error("hotel: the player's files could not be read: " + err);
      Module.removeRunDependency("kept-files");
    });
  }

  function note(text) {
    log.push(text);
    if (hotel.firstFrameMs === null && text.includes("window: first frame shown")) {
      hotel.firstFrameMs = performance.now();
      loading.remove();
      keepOffline();
    }
  }

  // The code and the content come gzipped (a static host need not compress them); the page inflates
  // them before the game's loader asks.
  // A copy of each goes to the "hotel-downloads" cache, where the offline worker takes it from rather
  // than downloading it again.
  async function fetchInflated(file) {
    const response = await fetch(file);
    if (!response.ok) throw new Error(file + ": " + response.status);
    if (window.caches) {
      const copy = response.clone();
      caches.open("hotel-downloads").then((c) => c.put(file, copy)).catch(() => {});
    }
    if (!window.DecompressionStream) throw new Error("this browser cannot inflate the game's files");
    return new Response(response.body.pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
  }

  function addScript(src) {
    return new Promise((done, failed) => {
      const s = document.createElement("script");
      s.src = src;
      s.onload = done;
      s.onerror = () => failed(new Error(src + " could not be loaded"));
      document.body.appendChild(s);
    });
  }

  async function start() {
    const [wasmBinary, content] = await Promise.all([fetchInflated("game.wasm.gz?v=@HOTEL_WASM_VERSION@"),
      fetchInflated("game.data.gz?v=@HOTEL_DATA_VERSION@")]);
    const bench = new URLSearchParams(location.search).get("bench");
    window.Module = {
      canvas,
      wasmBinary,
      arguments: bench === "pileup" ? ["--bench-pileup"] : [],
      print: (text) => {
        console.log(text);
        note(text);
      },
      printErr: (text) => {
        console.warn(text);
        note(text);
      },
      getPreloadedPackage: () => content,
      preRun: [function () { keepFiles(window.Module); }],
      onRuntimeInitialized: () => (hotel.ready = true),
      onAbort: (what) => fail("the game stopped: " + what),
    };
    await addScript("game.data.js");
    await addScript("game.js");
  }

  // What tests and the curious read: the state dump, scripted input, and where an object is on the page.
  hotel.dumpState = () => JSON.parse(window.Module.ccall("hotel_dump_state", "string", [], []));
  hotel.play = (script) => window.Module.ccall("hotel_play_script", "string", ["string"], [script]);
  hotel.playing = () => window.Module.ccall("hotel_script_playing", "number", [], []) !== 0;
  hotel.pointOf = (name) => {
    const at = window.Module.ccall("hotel_point_of", "string", ["string"], [name]);
    if (!at) return null;
    const [x, y] = at.split(" ").map(Number);
    const r = canvas.getBoundingClientRect();
    return { x: r.left + (x * r.width) / canvas.width, y: r.top + (y * r.height) / canvas.height };
  };

  // The offline worker is installed once the game shows: its copies of the files then come from the
  // browser's cache rather than a second download.
  function keepOffline() {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch((e) => console.warn(e));
  }

  start().catch(fail);
})();
