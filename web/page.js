// The page around the game: loading progress, lasting storage, the back button, the
// app's offline files. The game itself is reefwright.js; its platform object is platform.js.
'use strict';

var Module = {
  canvas: document.getElementById('canvas'),
  reefBackPresses: 0,
  preRun: [function () {
    // The stored settings live in IndexedDB; they are loaded before the game starts.
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    Module.addRunDependency('reef-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('storage: cannot load the saved settings: ' + err);
      Module.removeRunDependency('reef-storage');
    });
  }],
  setStatus: function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) document.getElementById('fill').style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
  },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  reefFirstFrame: function () {
    document.getElementById('fill').style.width = '100%';
    document.getElementById('loading').style.display = 'none';
    document.body.setAttribute('data-reef-ready', '1');
  },
};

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

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('offline files: ' + e); });
  });
}
