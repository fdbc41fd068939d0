// The browser's side of the progress backup the settings offer: the file as a download, a file
// picker to restore one, and a small dialog with the text code. The game checks what comes back
// (reef_backupPicked, reef_backupPasted) before it asks for a restore.
'use strict';

(function () {
  var FILE_NAME = 'reefwright-progress.dat';
  var MOST_BYTES = (1 << 20) + 1;  // one past what the game accepts: larger is refused as too large

  function send(name, bytes) {
    setTimeout(function () { Module.ccall(name, null, ['array', 'number'], [bytes, bytes.length]); }, 0);
  }

  function dialog() {
    var d = document.getElementById('reef-code');
    if (d) return d;
    d = document.createElement('dialog');
    d.id = 'reef-code';
    d.innerHTML = '<form method="dialog">' +
      '<p>Your progress code: copy it, and paste it into Reefwright on another device.</p>' +
      '<textarea id="reef-code-mine" readonly rows="4"></textarea>' +
      '<p><button type="button" id="reef-code-copy">Copy</button></p>' +
      '<p>Or paste a code here to play on from it:</p>' +
      '<textarea id="reef-code-theirs" rows="4" placeholder="RW1-…"></textarea>' +
      '<p><button value="restore" id="reef-code-restore">Restore</button> <button value="close">Close</button></p>' +
      '</form>';
    // The game's own handlers on the window would take the keys (Backspace is its back key)
    // and the touches.
    ['touchstart', 'touchend', 'mousedown', 'mouseup', 'keydown', 'keyup', 'keypress'].forEach(function (type) {
      d.addEventListener(type, function (e) { e.stopPropagation(); });
    });
    document.body.appendChild(d);
    d.querySelector('#reef-code-copy').addEventListener('click', function () {
      var mine = d.querySelector('#reef-code-mine');
      mine.select();
      if (navigator.clipboard) navigator.clipboard.writeText(mine.value).catch(function () { document.execCommand('copy'); });
      else document.execCommand('copy');
    });
    d.addEventListener('close', function () {
      var text = d.querySelector('#reef-code-theirs').value;
      if (d.returnValue !== 'restore' || !text.trim()) return;
      setTimeout(function () { Module.ccall('reef_backupPasted', null, ['string'], [text]); }, 0);
    });
    return d;
  }

  Module.reefBackup = {
    download: function (bytes) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = FILE_NAME;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    },
    pick: function () {
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = '.dat,.txt,application/octet-stream,text/plain';
      input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        if (!file) return;
        file.slice(0, MOST_BYTES).arrayBuffer().then(function (buffer) { send('reef_backupPicked', new Uint8Array(buffer)); },
          function (e) { console.warn('backup: cannot read ' + file.name + ': ' + e); });
      });
      input.click();
    },
    showCode: function (bytes) {
      var d = dialog();
      d.querySelector('#reef-code-mine').value = new TextDecoder().decode(bytes);
      d.querySelector('#reef-code-theirs').value = '';
      d.returnValue = '';
      d.showModal();
    },
    restore: function (bytes) {
      Module.reefStorage.restore(bytes, function (err) {
        if (!err) {
          location.reload();
          return;
        }
        var why = String(err.message || err.name || err);
        setTimeout(function () { Module.ccall('reef_backupNotStored', null, ['string'], [why]); }, 0);
      });
    },
  };
})();
