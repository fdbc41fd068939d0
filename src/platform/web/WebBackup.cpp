// The browser's backup: the page's object Module.reefBackup downloads the file, opens the file
// picker and the code dialog, and writes a checked backup into the lasting storage before it
// reloads the page. Its answers come back through the exported functions below.
#include <emscripten.h>

#include <string>

#include "engine/base/Log.h"
#include "platform/BackupChannel.h"

EM_JS(int, reef_backup_call, (const char* method, const char* bytes, int size), {
    var backup = Module.reefBackup;
    var name = UTF8ToString(method);
    if (!backup || typeof backup[name] !== 'function') return 0;
    try {
        backup[name](bytes ? HEAPU8.slice(bytes, bytes + size) : null);
        return 1;
    } catch (e) {
        console.warn('backup ' + name + ': ' + e);
        return 0;
    }
});

namespace backupChannel {
namespace {

std::function<void(std::string)> g_picked, g_pasted;
std::function<void(bool, std::string)> g_restored;

bool call(const char* method, const std::string& bytes = {}) {
    return reef_backup_call(method, bytes.data(), static_cast<int>(bytes.size())) != 0;
}

}  // namespace

bool hasCodeDialog() { return true; }

std::string save(const std::string& file) {
    if (!call("download", file)) return "This browser cannot save a file here.";
    return "Progress saved as reefwright-progress.dat in your downloads.";
}

void pick(std::function<void(std::string)> got, std::function<void(std::string)> told) {
    g_picked = std::move(got);
    if (!call("pick")) told("This browser cannot open a file here.");
}

void showCode(const std::string& code, std::function<void(std::string)> pasted) {
    g_pasted = std::move(pasted);
    call("showCode", code);
}

void restore(const std::string& file, std::function<void(bool, std::string)> done) {
    g_restored = std::move(done);
    if (!call("restore", file)) g_restored(false, "This browser cannot store the progress; nothing was changed.");
}

}  // namespace backupChannel

extern "C" {

EMSCRIPTEN_KEEPALIVE void reef_backupPicked(const char* bytes, int size) {
    if (backupChannel::g_picked) backupChannel::g_picked(std::string(bytes, static_cast<size_t>(size)));
}
EMSCRIPTEN_KEEPALIVE void reef_backupPasted(const char* text) {
    if (backupChannel::g_pasted) backupChannel::g_pasted(text ? text : "");
}
// Only a restore that could not be stored answers: one that was stored reloads the page.
EMSCRIPTEN_KEEPALIVE void reef_backupNotStored(const char* why) {
    eng::log("backup: cannot store the restored progress (%s)", why ? why : "");
    if (backupChannel::g_restored)
        backupChannel::g_restored(false, "This browser cannot store the progress; nothing was changed.");
}

}  // extern "C"
