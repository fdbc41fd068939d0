// The page around the game: loading progress, the game's files, lasting storage, the back
// button, the app's offline files and its updates. The game itself is reefwright.js; its
// platform object is platform.js.
'use strict';

// The game's files come in two packages (one line of JSON naming the files, then their
// bytes): home's, before the game starts, and the rest, fetched once the game draws.
var reefPacks = (function () {
  var root = document.documentElement;
  function fetchPack(name, size, progress) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      if (!response.body || !size) return response.arrayBuffer();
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
          progress(Math.min(1, got / size));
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
  return {
    home: fetchPack('reefwright-home.pack', +root.getAttribute('data-reef-home'), function (part) {
      document.getElementById('fill').style.width = (100 * part).toFixed(1) + '%';
    }),
    rest: function (progress) { return fetchPack('reefwright-rest.pack', +root.getAttribute('data-reef-rest'), progress); },
    unpack: unpack,
  };
})();

// The program is asked for with the page's first files, not once reefwright.js has run, and
// compiled as it streams in.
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
    }).then(function (made) { done(made.instance, made.module); }, function (e) {
      document.getElementById('status').textContent = 'Cannot load the game (' + e.message + '): check the connection and reload.';
    });
    return {};
  },
  reefBackPresses: 0,
  reefRestPending: true,
  preRun: [function () {
    Module.addRunDependency('reef-home');
    reefPacks.home.then(function (buffer) {
      reefPacks.unpack(buffer);
      Module.removeRunDependency('reef-home');
    }, function (e) {
      document.getElementById('status').textContent = 'Cannot load the game (' + e.message + '): check the connection and reload.';
    });

    // The stored settings live in IndexedDB; they are loaded before the game starts.
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    Module.addRunDependency('reef-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('storage: cannot load the saved settings: ' + err);
      Module.removeRunDependency('reef-storage');
    });
  }],
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  reefFirstFrame: function () {
    document.getElementById('fill').style.width = '100%';
    document.getElementById('loading').style.display = 'none';
    document.body.setAttribute('data-reef-ready', '1');
    reefLoadRest();
  },
  reefHomeShown: function () { document.body.setAttribute('data-reef-home', '1'); },
  // A screen waits for the rest of the files: a small mark with the download's progress.
  reefWaiting: function (shown) { document.getElementById('waiting').hidden = !shown; },
};

// The rest of the files, while the player is on home; tried again when the network fails.
function reefLoadRest() {
  var text = document.getElementById('waitingText');
  reefPacks.rest(function (part) { text.textContent = Math.round(100 * part) + '%'; }).then(function (buffer) {
    reefPacks.unpack(buffer);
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

// Copies /data to IndexedDB after every completed save, one copy at a time.
(function () {
  var running = false, again = false;
  function flush() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('storage: cannot save the settings: ' + err);
      if (again) { again = false; flush(); }
    });
  }
  Module.reefFlushStorage = flush;
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && typeof FS !== 'undefined' && Module.calledRun) flush();
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
})();

// The bands beside the canvas continue the picture's edges: the page behind takes the
// colours of the canvas's outer rows and columns, so dimmed dialogs dim the bands too.
Module.reefPaintBands = function () {
  var gl = Module.ctx, c = Module.canvas;
  if (!gl || !c.width || !c.height) return;
  var w = c.width, h = c.height, column = new Uint8Array(4 * h), middle = new Uint8Array(4 * h);
  gl.readPixels(0, 0, 1, h, gl.RGBA, gl.UNSIGNED_BYTE, column);
  gl.readPixels(w >> 1, 0, 1, h, gl.RGBA, gl.UNSIGNED_BYTE, middle);
  // After some resizes the drawing reads back empty or black at its edges (the backdrop never
  // is, even dimmed): keep the bands as they are.
  var empty = function (px, i) { return px[i + 3] === 0 || px[i] + px[i + 1] + px[i + 2] < 12; };
  if (empty(middle, 0) || empty(middle, 4 * (h - 1)) || empty(column, 0) || empty(column, 4 * (h - 1))) return;
  var colour = function (px, row) {  // row 0 is the top; the drawing's rows start at the bottom
    var i = 4 * (h - 1 - row);
    return 'rgb(' + px[i] + ',' + px[i + 1] + ',' + px[i + 2] + ')';
  };
  var box = c.getBoundingClientRect(), page = window.innerHeight || 1, stops = [];
  var at = function (y) { return (100 * y / page).toFixed(2) + '%'; };
  stops.push(colour(middle, 0) + ' ' + at(box.top));
  for (var k = 0; k <= 16; k++) {
    var row = Math.min(h - 1, Math.round(k * (h - 1) / 16));
    stops.push(colour(column, row) + ' ' + at(box.top + box.height * row / (h - 1)));
  }
  stops.push(colour(middle, h - 1) + ' ' + at(box.bottom));
  var top = colour(middle, 0), bottom = colour(middle, h - 1);
  document.body.style.background = 'linear-gradient(' + top + ' 0%, ' + stops.join(', ') + ', ' + bottom + ' 100%)';
};

// The browser's back button and back gesture are the phone's back key: one history entry
// stays above the page, and each time it is taken the game gets a back press.
(function () {
  history.replaceState({ reef: 'base' }, '');
  history.pushState({ reef: 'game' }, '');
  window.addEventListener('popstate', function () {
    Module.reefBackPresses++;
    history.pushState({ reef: 'game' }, '');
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
