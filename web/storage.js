// The game's /data folder kept in IndexedDB, written by one tab only, and the player told
// plainly when the browser will not keep it. The database has the layout of emscripten's IDBFS
// (a record per path: timestamp, mode, contents), so progress kept by earlier builds still
// loads. It is read while the program still compiles, and copied back one transaction per
// completed save, queued at once, so the last save reaches the disk even when the tab closes
// right after it.
'use strict';

(function () {
  var DB_NAME = '/data', STORE = 'FILE_DATA', VERSION = 21;
  var LOCK = 'reefwright-progress';
  var RETRY_MS = 15000, RETRY_CLEARED_MS = 1000;  // a cleared database can be opened again at once

  var db = null, opening = null;  // the connection; the callbacks waiting for it to open
  var stored = null;              // the paths the database holds, or null when unknown
  var loaded = false;             // /data holds the stored progress: copies may start
  var playing = !(navigator.locks && navigator.locks.request);  // without Web Locks every tab writes
  var replacing = false;          // a restored backup is in the database: this tab copies no more
  var failedKind = null, retry = null, told = {};
  var cleared = false;  // the database went away under the game and is not yet written again
  var unread = false;   // the stored progress could not be loaded: only an empty database is written

  var state = Module.reefStorage = { copies: 0, failures: 0 };

  // --- Notices over the page. A storage notice is a banner the player may close; the other
  // tab's notice covers the game.
  function notice(id, text, button, action, covering) {
    var box = document.getElementById(id);
    if (!box) {
      box = document.createElement('div');
      box.id = id;
      box.className = covering ? 'reef-cover' : 'reef-notice';
      box.setAttribute('role', 'alert');
      ['touchstart', 'touchend', 'mousedown', 'mouseup'].forEach(function (type) {
        box.addEventListener(type, function (e) { e.stopPropagation(); });
      });
      document.body.appendChild(box);
    }
    box.textContent = '';
    var line = document.createElement('div');
    line.textContent = text;
    box.appendChild(line);
    var b = document.createElement('button');
    b.textContent = button;
    b.addEventListener('click', action || function () { box.remove(); });
    box.appendChild(b);
  }

  var STORAGE_TEXT = {
    blocked: 'Progress will not be kept: this browser does not let Reefwright store data. ' +
      'Allow site data for this page, or save a backup in the settings (Save progress to a file).',
    full: 'Progress will not be kept: this browser\'s storage is full. Free some space, ' +
      'or save a backup in the settings (Save progress to a file).',
    cleared: 'This browser\'s data for Reefwright was cleared. Progress from this tab is being stored ' +
      'again; to keep it safe from the next clearing, save a backup in the settings (Save progress to a file).',
  };
  function tell(kind) {
    if (told[kind]) return;
    told[kind] = true;
    console.warn('storage: ' + kind + ': the player is told');
    notice('reef-storage-notice', STORAGE_TEXT[kind], 'OK');
  }

  // --- The database.
  function forget() {
    db = null;
    stored = null;
  }
  function lost() {
    if (!db) return;
    forget();
    if (!playing || replacing) return;
    cleared = true;
    tell('cleared');
    copy();  // the database is made again and every file copied
  }

  function openDb(done) {
    if (db) return done(null, db);
    if (opening) return opening.push(done);
    opening = [done];
    var finish = function (err) {
      var waiting = opening;
      opening = null;
      waiting.forEach(function (f) { f(err, db); });
    };
    var req;
    try {
      req = indexedDB.open(DB_NAME, VERSION);
    } catch (e) {
      return finish(e);
    }
    req.onupgradeneeded = function () {
      var d = req.result;
      var files = d.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE) : d.createObjectStore(STORE);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      db = req.result;
      db.onclose = lost;         // the browser's data for the site was cleared
      db.onversionchange = function () { db.close(); lost(); };
      finish(null);
    };
    req.onerror = function (e) {
      e.preventDefault();
      finish(req.error || new Error('cannot open the database'));
    };
  }

  // Every file and folder under /data as IDBFS stores it, read now.
  function snapshot() {
    var entries = {}, check = ['/data'];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          check.push(path);
          entries[path] = { timestamp: stat.mtime, mode: stat.mode };
        } else {
          entries[path] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
        }
      });
    }
    return entries;
  }

  function failed(err) {
    state.failures++;
    var name = err && err.name;
    if (name === 'InvalidStateError') cleared = true;  // the connection closed under a copy
    failedKind = name === 'QuotaExceededError' ? 'full' : cleared ? 'cleared' : 'blocked';
    console.warn('storage: cannot save the settings: ' + name + ': ' + (err && err.message));
    tell(failedKind);
    if (!retry) retry = setTimeout(function () { retry = null; copy(); }, cleared ? RETRY_CLEARED_MS : RETRY_MS);
  }

  function succeeded() {
    state.copies++;
    cleared = false;
    unread = false;
    if (!failedKind) return;
    console.log('storage: saving again');
    // "Will not be kept" is no longer true; the word that the data was cleared still is.
    var box = document.getElementById('reef-storage-notice');
    if (box && failedKind !== 'cleared') box.remove();
    failedKind = null;
  }

  // Copies /data to the database in one transaction, queued now: transactions run in the order
  // they are made, so a save that completes while a copy runs is copied right after it.
  function copy() {
    if (!playing || replacing || !loaded) return;
    var entries;
    try {
      entries = snapshot();
    } catch (e) {
      return failed(e);
    }
    openDb(function (err, d) {
      if (err) return failed(err);
      var tx;
      try {
        tx = d.transaction([STORE], 'readwrite');
      } catch (e) {
        forget();  // the connection was closed under us: the next copy opens the database again
        return failed(e);
      }
      tx.oncomplete = succeeded;
      tx.onabort = function () {
        stored = null;
        failed(tx.error);
      };
      var files = tx.objectStore(STORE);
      // All of the folder or none of it: a request that cannot be made undoes the others.
      var removeStale = function (keys) {
        if (unread && keys.length) {
          console.warn('storage: the stored progress was never loaded; it is not written over');
          tx.abort();
          return;
        }
        try {
          keys.forEach(function (path) { if (!(path in entries)) files.delete(path); });
          if (tx.commit) tx.commit();  // sent now, not when the page next runs
        } catch (e) {
          tx.abort();
        }
      };
      try {
        Object.keys(entries).forEach(function (path) { files.put(entries[path], path); });
      } catch (e) {
        tx.abort();
        return;
      }
      if (stored && !unread) removeStale(stored);
      else files.getAllKeys().onsuccess = function (e) { removeStale(e.target.result); };
      stored = Object.keys(entries);
    });
  }

  Module.reefFlushStorage = copy;
  // Leaving (or maybe leaving): the game's last failed save is tried again, then copied.
  function leaving() {
    if (Module.calledRun && Module._reef_save_before_leaving) Module._reef_save_before_leaving();
    copy();
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) leaving(); });
  window.addEventListener('pagehide', leaving);
  document.addEventListener('freeze', leaving);

  // --- One tab plays: it holds the lock for as long as it lives. A tab that finds it held waits
  // its turn while the player looks at it (when the other tab closes, it plays), or takes over.
  var started = false, start = null;
  function begin() {
    playing = true;
    var box = document.getElementById('reef-tab-notice');
    if (started) {
      // This tab's game holds what it read before the other tab played: read it afresh.
      location.reload();
    } else {
      started = true;
      if (box) box.remove();
      start();
    }
    return new Promise(function () {});
  }
  function asked(request) {
    request.catch(function (e) {
      if (e && e.name === 'AbortError' && playing) taken();
    });
  }
  function takeOver() { asked(navigator.locks.request(LOCK, { steal: true }, begin)); }
  var waiting = null;
  function waitWhileShown() {
    if (playing || started) return;
    if (!document.hidden && !waiting) {
      waiting = new AbortController();
      asked(navigator.locks.request(LOCK, { signal: waiting.signal }, begin));
    } else if (document.hidden && waiting) {
      waiting.abort();  // a tab behind others must not take the game from a reloading one
      waiting = null;
    }
  }
  function taken() {
    playing = false;
    console.log('storage: the game is playing in another tab; this one stops saving');
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.suspend) sdl.audioContext.suspend();
    notice('reef-tab-notice', 'Reefwright is now playing in another tab.', 'Play here', takeOver, true);
  }
  function decideTab(then) {
    start = then;
    if (playing) {
      started = true;
      return start();
    }
    asked(navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return begin();
      waitedForLock = true;
      console.log('storage: the game is open in another tab');
      notice('reef-tab-notice', 'Reefwright is open in another tab.', 'Play here', takeOver, true);
      document.addEventListener('visibilitychange', waitWhileShown);
      waitWhileShown();
    }));
  }

  // --- Loading: the tab that plays reads the database at once, while the program downloads and
  // compiles, and /data is filled from it before the game starts (a tab that does not play
  // never starts it).
  function readStored(done) {
    openDb(function (err, d) {
      if (err) return done(err);
      var keys, values;
      try {
        var tx = d.transaction([STORE], 'readonly'), files = tx.objectStore(STORE);
        files.getAllKeys().onsuccess = function (e) { keys = e.target.result; };
        files.getAll().onsuccess = function (e) { values = e.target.result; };
        tx.oncomplete = function () { done(null, keys, values); };
        tx.onabort = function () { done(tx.error || new Error('cannot read the database')); };
      } catch (e) {
        forget();
        done(e);
      }
    });
  }
  // As IDBFS stores an entry: a folder's path sorts before the paths inside it.
  function fill(keys, values) {
    keys.map(function (path, i) { return [path, values[i]]; }).sort(function (a, b) { return a[0] < b[0] ? -1 : 1; })
      .forEach(function (pair) {
        var path = pair[0], entry = pair[1];
        if (FS.isDir(entry.mode)) {
          FS.mkdirTree(path, entry.mode);
        } else {
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, entry.contents, { canOwn: true });
        }
        FS.chmod(path, entry.mode);
        FS.utime(path, entry.timestamp, entry.timestamp);
      });
  }
  // The first read goes beside the lock's request. A tab that had to wait for the lock reads
  // again once it has it: the other tab may have saved meanwhile.
  function reading() {
    var answer = null, waiting = [];
    readStored(function (err, keys, values) {
      if (answer) return;  // a failed request may also abort its transaction: one answer
      answer = { err: err, keys: keys, values: values };
      waiting.forEach(function (f) { f(answer); });
    });
    return function (f) { if (answer) f(answer); else waiting.push(f); };
  }
  var firstRead = reading(), waitedForLock = false;
  var read = null, whenRead = null;  // the database's answer; the game's wait for it
  decideTab(function () {
    reefMark('tab');
    (waitedForLock ? reading() : firstRead)(function (answer) {
      read = answer;
      reefMark('progress');
      if (whenRead) whenRead();
    });
  });
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    Module.addRunDependency('reef-storage');
    whenRead = function () {
      var err = read.err;
      if (!err) {
        try {
          fill(read.keys, read.values);
        } catch (e) {
          err = e;
        }
      }
      if (err) {
        console.warn('storage: cannot load the saved settings: ' + (err.message || err.name || err));
        unread = true;
        tell(err.name === 'QuotaExceededError' ? 'full' : 'blocked');
      } else {
        stored = Object.keys(snapshot());
      }
      read = null;
      loaded = true;
      Module.removeRunDependency('reef-storage');
    };
    if (read) whenRead();
  });

  // --- A restored backup: written into the database in place of the settings file, then the
  // page starts again from it. Nothing more is copied from this tab meanwhile.
  Module.reefStorage.restore = function (bytes, done) {
    if (!playing) return done(new Error('another tab plays'));
    replacing = true;
    openDb(function (err, d) {
      var tx;
      try {
        if (err) throw err;
        tx = d.transaction([STORE], 'readwrite');
      } catch (e) {
        replacing = false;
        return done(e);
      }
      var files = tx.objectStore(STORE);
      files.put({ timestamp: new Date(), mode: 33188, contents: bytes }, '/data/settings.dat');
      tx.oncomplete = function () { done(null); };
      tx.onabort = function () {
        replacing = false;
        done(tx.error || new Error('not stored'));
      };
    });
  };

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
})();
