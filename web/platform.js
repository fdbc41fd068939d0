// The platform layer of the browser build: where the phone's Java layer offers ads,
// analytics, switches and store pages, this object stands in. The game calls its methods
// by the SDK class's names; answers go back through the game's exported callbacks, from
// a timer, so they arrive between frames on the game's own thread.
'use strict';

(function () {
  var VIDEO_SECONDS = 3, INTERSTITIAL_SECONDS = 2;

  function answer(fn) { setTimeout(fn, 0); }

  // A short in-page stand-in for an ad: closes by itself after `seconds`, or when skipped.
  function placeholder(title, seconds, skippable, done) {
    var box = document.createElement('div');
    box.className = 'overlay';
    var text = document.createElement('div');
    box.appendChild(text);
    var left = seconds, finished = false;
    function show() { text.textContent = title + ' · ' + left + ' s'; }
    function close(watched) {
      if (finished) return;
      finished = true;
      clearInterval(timer);
      box.remove();
      done(watched);
    }
    if (skippable) {
      var skip = document.createElement('button');
      skip.textContent = 'Skip';
      skip.addEventListener('click', function () { close(false); });
      box.appendChild(skip);
    }
    ['touchstart', 'touchend', 'mousedown', 'mouseup'].forEach(function (type) {
      box.addEventListener(type, function (e) { e.stopPropagation(); });
    });
    var timer = setInterval(function () { if (--left <= 0) close(true); else show(); }, 1000);
    show();
    document.body.appendChild(box);
  }

  function say(line) { console.log('[platform] ' + line); }

  Module.reefPlatform = {
    showInterstitial: function (placement) {
      say('interstitial ' + placement);
      placeholder('Advertisement', INTERSTITIAL_SECONDS, false, function () {});
    },
    showExcitationInterstitial: function (placement) {
      say('rewarded interstitial ' + placement);
      placeholder('Advertisement', INTERSTITIAL_SECONDS, false, function () {});
    },
    showExcitation: function (placement) {
      // Offline no video can load: the request fails at once, as a phone's ad network does.
      if (!navigator.onLine) {
        say('rewarded video ' + placement + ': failed to load');
        answer(function () { Module._reef_VideoCallBack(0, 0); });
        return;
      }
      say('rewarded video ' + placement + ': playing');
      placeholder('Video', VIDEO_SECONDS, true, function (watched) {
        say('rewarded video ' + (watched ? 'watched: reward earned' : 'skipped'));
        answer(function () { Module._reef_VideoCallBack(watched ? 1 : 0, 0); });
      });
    },
    hasRewardAd: function () { return true; },
    getNativeIconAdUrl: function () {
      answer(function () { Module.ccall('reef_getUrlCallback', null, ['string'], ['/res/desktopGameIcon.png']); });
    },
    onNativeIconAdShow: function () { say('icon shown'); },
    onNativeIconAdClick: function () { say('icon clicked'); },

    // Switches at their defaults.
    isOpen: function () { return true; },
    isIncludeAd: function () { return true; },
    isOppoChannel: function () { return true; },

    // "on,off,on..." in milliseconds; a browser without vibration (a desktop, iOS) ignores it.
    vibrate: function (pattern) {
      if (navigator.vibrate) navigator.vibrate(String(pattern).split(',').map(Number));
    },

    moveGame: function () { say('another game opened'); },
    GameOut: function () { say('leaving the game'); },
    showUserCenter: function () { say('user centre opened'); },

    UnlockStage: function (set, level) { say('analytics unlock ' + set + '-' + level); },
    UMStartLevel: function (set, level) { say('analytics start ' + set + '-' + level); },
    UMFinishLevel: function (set, level, score) { say('analytics finish ' + set + '-' + level + ' score ' + score); },
    UMFailLevel: function (set, level, score) { say('analytics fail ' + set + '-' + level + ' score ' + score); },
    UMExit: function (set, level, score) { say('analytics exit ' + set + '-' + level + ' score ' + score); },
    UMSaveProps: function (items, category, extra) { say('analytics props ' + items + ' ' + category + " '" + extra + "'"); },
  };
})();
