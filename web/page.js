// The page around the game: loading progress, the game's files, the safe-area insets, the back
// button, the app's offline files and its updates. The game itself is reefwright.js; its
// platform object is platform.js, its lasting storage storage.js and its backups backup.js.
'use strict';

// Marks on the page's clock of the steps to a ready home, which the bench reports.
function reefMark(name) { if (self.performance && performance.mark) performance.mark('reef-' + name); }
reefMark('page');

// The game's files come in packages (one line of JSON naming the files, then their bytes):
// home's and the backdrop of this page's shape, before the game starts, and the rest (with the
// other shape's backdrop), fetched once the game draws. The game's window is 800 wide: a page
// taller than 800 x 1280 shows the stretched water and the sand, a shorter one the whole picture.
var reefPacks = (function () {
  var root = document.documentElement;
  var shape = innerHeight * 800 > innerWidth * 1280 ? 'tall' : 'short';
  var other = shape === 'tall' ? 'short' : 'tall';
  var size = function (name) { return +root.getAttribute('data-reef-' + name) || 0; };
  function fetchPack(name, expected, progress) {  // progress(bytes just in, share of expected)
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      if (!response.body || !expected) return response.arrayBuffer();
      var reader = response.body.getReader(), parts = [], got = 0;
      return (function more() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(r.value);
          got += r.value.length;
          progress(r.value.length, got / expected);
          return more();
        });
      })();
    });
  }
  function unpack(buffer) {
    var bytes = new Uint8Array(buffer), end = bytes.indexOf(10);
    var files = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end))).files, body = bytes.subarray(end + 1);
    files.forEach(function (f) {
      var slash = f.path.lastIndexOf('/'), dir = f.path.slice(0, slash);
      FS.mkdirTree(dir);
      if (f.same) FS.symlink(f.same, f.path);
      else FS.createDataFile(dir, f.path.slice(slash + 1), body.subarray(f.start, f.end), true, false, true);
    });
  }
  var homeSize = size('home') + size('home-' + shape), homeGot = 0;
  var homeProgress = function (bytes) {
    homeGot += bytes;
    document.getElementById('fill').style.width = Math.min(100, 100 * homeGot / homeSize).toFixed(1) + '%';
  };
  return {
    home: Promise.all([fetchPack('reefwright-home.pack', homeSize, homeProgress),
      fetchPack('reefwright-home-' + shape + '.pack', homeSize, homeProgress)]),
    rest: function (progress) {
      return Promise.all([fetchPack('reefwright-home-' + other + '.pack', 0),
        fetchPack('reefwright-rest.pack', size('rest'), function (bytes, part) { progress(Math.min(1, part)); })]);
    },
    unpack: function (buffers) { buffers.forEach(unpack); },
  };
})();

// The program is asked for with the page (its preload link), not once reefwright.js has run,
// and compiled as it streams in.
var reefProgram = fetch('reefwright.wasm', { credentials: 'same-origin' });

var Module = {
  canvas: document.getElementById('canvas'),
  instantiateWasm: function (imports, done) {
    reefProgram.then(function (response) {
      if (!response.ok) throw new Error('reefwright.wasm: HTTP ' + response.status);
      return WebAssembly.instantiateStreaming(response, imports).catch(function () {
        // A host that sends it under another type: compiled from its bytes instead.
        return fetch('reefwright.wasm', { credentials: 'same-origin' }).then(function (again) { return again.arrayBuffer(); })
          .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      });
    }).then(function (made) { reefMark('program'); done(made.instance, made.module); }, function (e) {
      document.getElementById('status').textContent = 'Cannot load the game (' + e.message + '): check the connection and reload.';
    });
    return {};
  },
  reefBackPresses: 0,
  reefRestPending: true,
  preRun: [function () {
    Module.addRunDependency('reef-home');
    reefPacks.home.then(function (buffers) {
      reefMark('home-files');
      reefPacks.unpack(buffers);
      Module.removeRunDependency('reef-home');
    }, function (e) {
      document.getElementById('status').textContent = 'Cannot load the game (' + e.message + '): check the connection and reload.';
    });
  }],  // storage.js adds the loading of the stored settings
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  onRuntimeInitialized: function () { reefMark('started'); },
  reefFirstFrame: function () {
    reefMark('first-frame');
    document.getElementById('fill').style.width = '100%';
    document.getElementById('loading').style.display = 'none';
    document.body.setAttribute('data-reef-ready', '1');
  },
  // The rest is asked for once home is up: from the offline copy it comes at once, and its
  // unpacking would otherwise hold up home's first frame.
  reefHomeShown: function () {
    reefMark('home');
    document.body.setAttribute('data-reef-home', '1');
    reefLoadRest();
  },
  // A screen waits for the rest of the files: a small mark with the download's progress.
  reefWaiting: function (shown) { document.getElementById('waiting').hidden = !shown; },
};

// The rest of the files, while the player is on home; tried again when the network fails.
function reefLoadRest() {
  var text = document.getElementById('waitingText');
  reefPacks.rest(function (part) { text.textContent = Math.round(100 * part) + '%'; }).then(function (buffers) {
    reefPacks.unpack(buffers);
    Module.reefRestPending = false;
    document.body.setAttribute('data-reef-rest', '1');
    Module._reef_rest_arrived();
    reefKeepOffline();
  }, function (e) {
    console.log('files: ' + e.message + '; trying again');
    text.textContent = '…';
    setTimeout(reefLoadRest, 3000);
  });
}


// Sound starts with the first touch. A browser lets a page's audio run from the end of a tap
// (touchend, pointerup, click) or a key, not from touchstart, where the generated code asks once,
// and the game's touch handling leaves no mouse events to ask again: every one of these asks,
// until the audio runs.
(function () {
  function resume() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running' && !document.hidden) audio.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

// The safe-area insets in CSS pixels, as #safe resolves env(safe-area-inset-*). A test page
// emulates a notch with ?safe-area=TOP,BOTTOM (CSS pixels) in place of the browser's insets.
(function () {
  var asked = /[?&]safe-area=(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)/.exec(location.search);
  if (asked) {
    document.documentElement.style.setProperty('--reef-safe-top', asked[1] + 'px');
    document.documentElement.style.setProperty('--reef-safe-bottom', asked[2] + 'px');
  }
  var probe = document.getElementById('safe');
  Module.reefSafeArea = function () {
    var style = getComputedStyle(probe);
    return { top: parseFloat(style.paddingTop) || 0, bottom: parseFloat(style.paddingBottom) || 0 };
  };
})();

// The browser's back button and back gesture are the phone's back key. A few history entries
// stay above the page and are topped up after each press: presses that come faster than the
// page answers them still land on the game's own entries and never leave the page.
(function () {
  var DEPTH = 4;
  var depthOf = function (state) { return state && state.reef ? state.reefDepth | 0 : -1; };
  var topUp = function (from) {
    for (var d = from + 1; d <= DEPTH; d++) history.pushState({ reef: 'game', reefDepth: d }, '');
  };
  history.replaceState({ reef: 'base', reefDepth: 0 }, '');
  topUp(0);
  window.addEventListener('popstate', function (e) {
    // One event a press, even when the entries were topped up after the press was made.
    Module.reefBackPresses++;
    topUp(Math.max(0, depthOf(e.state)));
  });
})();

// Pinch zoom and page scrolling would move the canvas under the finger.
document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

// The offline files, registered once the game has everything it needs (the worker then takes
// the files from the browser's cache instead of downloading them again). A new build's worker
// waits; "Update ready" lets the player switch now, which starts the page again on it.
function reefKeepOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  var sw = navigator.serviceWorker, button = document.getElementById('update');
  var offer = function (worker) {
    if (!worker || !sw.controller) return;  // the first install is no update
    var show = function () { if (worker.state === 'installed') button.hidden = false; };
    worker.addEventListener('statechange', show);
    show();
    button.onclick = function () { worker.postMessage('update'); };
  };
  sw.register('sw.js').then(function (registration) {
    offer(registration.waiting);
    registration.addEventListener('updatefound', function () { offer(registration.installing); });
  }).catch(function (e) { console.log('offline files: ' + e); });
  // Another build took over this page's files: start again on it, never a mix of the two.
  if (sw.controller) sw.addEventListener('controllerchange', function () { location.reload(); });
}
