// The page around the game: loading progress, lasting storage, the safe-area insets, the
// back button, the app's offline files. The game itself is reefwright.js; its platform object is platform.js.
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

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('offline files: ' + e); });
  });
}
