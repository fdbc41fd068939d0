#include "engine/base/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kCurrent = "settings.dat";
constexpr const char* kBackup = "settings.bak";
constexpr const char* kTemp = "settings.tmp";
constexpr const char* kLock = "settings.lock";
// A moment's I/O error at launch should not cost the run its saving.
constexpr int kReadAttempts = 5;
// Far above any real store; keeps a foreign file from being read whole into memory.
constexpr size_t kMaxFileBytes = size_t{8} << 20;

std::string errnoText() { return std::strerror(errno); }

// Closes fd keeping the errno of the failure that made us give it up.
void closeKeepingErrno(FileSystem& files, int fd) {
    int saved = errno;
    files.close(fd);
    errno = saved;
}

// Creates the folder and any missing parents; new folders are durable only once their parents are synced.
bool createFolder(FileSystem& files, const std::string& dir, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> created;
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        created.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    for (const auto& folder : created) {
        std::string parent = folder.has_parent_path() ? folder.parent_path().string() : ".";
        if (files.syncFolder(parent) != FileSystem::FolderSync::Done)
            log("settings: created %s, but it is not yet durable: cannot sync %s: %s", folder.c_str(), parent.c_str(),
                errnoText().c_str());
    }
    if (fs::is_directory(dir, ec)) return true;
    why = ec ? ec.message() : "not a folder";
    return false;
}

struct Copy {
    // Unreadable: an I/O error, which says nothing about the bytes; only Damaged ones are wrong.
    enum State { Missing, Good, Damaged, Unreadable } state = Missing;
    // Filled only in the Good state; why is set for Damaged and Unreadable.
    SettingsMap values;
    std::string why;
};

Copy readOnce(FileSystem& files, const std::string& path) {
    Copy copy;
    // Non-blocking so that a FIFO in the file's place cannot hang the start-up.
    int fd = files.open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
        // Opening a socket fails with ENXIO. That is the wrong kind of file, not a passing error,
        // so it counts as Damaged. ENOENT changes nothing and leaves the copy Missing.
        if (errno == ENXIO) copy = {Copy::Damaged, {}, "not a regular file"};
        else if (errno != ENOENT) copy = {Copy::Unreadable, {}, "cannot open: " + errnoText()};
        return copy;
    }
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) != 0) {
        copy = {Copy::Unreadable, {}, "cannot read: " + errnoText()};
    } else if (!S_ISREG(info.st_mode)) {
        copy = {Copy::Damaged, {}, "not a regular file"};
    } else {
        char buffer[16384];
        for (;;) {
            ssize_t n = files.read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                copy = {Copy::Unreadable, {}, "cannot read: " + errnoText()};
                break;
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
            // Tested after each chunk, so at most one buffer of 16384 bytes is held beyond the
            // limit.
            if (bytes.size() > kMaxFileBytes) {
                copy = {Copy::Damaged, {}, "too large"};
                break;
            }
        }
    }
    files.close(fd);
    // The file did open, so Missing now means that no step above has failed and the bytes can be
    // decoded.
    if (copy.state != Copy::Missing) return copy;
    if (auto values = decodeSettings(bytes, &copy.why)) {
        copy.state = Copy::Good;
        copy.values = std::move(*values);
    } else {
        // An empty file ends up here too: it is Damaged, unlike a file that does not exist.
        copy.state = Copy::Damaged;
    }
    return copy;
}

// An I/O error may pass: a few more tries before the copy counts as unreadable.
Copy readCopy(FileSystem& files, const std::string& path) {
    Copy copy = readOnce(files, path);
    for (int attempt = 1; attempt < kReadAttempts && copy.state == Copy::Unreadable; ++attempt)
        copy = readOnce(files, path);
    return copy;
}

// The folder's lock, held while this store may save there; -1 when another process holds it.
// A folder where locks do not work at all is used unlocked, as before there were locks.
int lockFolder(const std::string& dir, bool& heldElsewhere) {
    heldElsewhere = false;
    const std::string path = dir + "/" + kLock;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // a folder we may only read
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// The keys of a batch for the log: the first few, then how many more.
std::string listed(const std::vector<std::string>& keys) {
    constexpr size_t kShown = 3;
    // A batch that changed no value has no keys, yet it still saves when an earlier save failed.
    if (keys.empty()) return "earlier values";
    std::string text;
    for (size_t i = 0; i < keys.size() && i < kShown; ++i) text += (i ? ", " : "") + quoted(keys[i]);
    // Five keys a to e are listed as "a", "b", "c" and 2 more.
    if (keys.size() > kShown) text += " and " + std::to_string(keys.size() - kShown) + " more";
    return text;
}

}  // namespace

SettingsStore::~SettingsStore() {
    if (m_lockFd >= 0) ::close(m_lockFd);
}

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::defaultDataDir(const std::string& folder) {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + folder;
    std::string home;
    // An empty HOME counts as unset, and the user database is asked instead. If that gives nothing
    // either, the result is empty, which open() takes as having no data folder.
    if (const char* env = std::getenv("HOME"); env && env[0]) {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    return home.empty() ? std::string() : home + "/.local/share/" + folder;
}

bool SettingsStore::open(const std::string& dataDir) {
    m_dataDir = dataDir;
    m_open = false;
    m_onDisk = false;
    m_values.clear();
    m_batchKeys.clear();
    m_unsaved = false;
    m_tempName = kTemp;
    m_notSaving = NotSaving::NoFolder;
    if (m_lockFd >= 0) ::close(m_lockFd);
    m_lockFd = -1;
    if (dataDir.empty()) {
        log("settings: no data folder; progress will not be saved");
        return false;
    }
    std::string why;
    if (!createFolder(*m_files, dataDir, why)) {
        log("settings: cannot use data folder %s (%s); progress will not be saved", dataDir.c_str(), why.c_str());
        return false;
    }
    bool otherCopy = false;
    m_lockFd = lockFolder(dataDir, otherCopy);

    Copy current = readCopy(*m_files, pathOf(kCurrent));
    Copy backup = readCopy(*m_files, pathOf(kBackup));
    // Only the copy of the game that saves here moves files.
    bool setAsideOk = true;
    if (current.state == Copy::Damaged && !otherCopy) setAsideOk = setAside(kCurrent, current.why) && setAsideOk;
    if (backup.state == Copy::Damaged && !otherCopy) setAsideOk = setAside(kBackup, backup.why) && setAsideOk;

    // A missing current copy beside a good backup is a write cut between its two renames.
    if (current.state == Copy::Good) {
        m_values = std::move(current.values);
    } else if (backup.state == Copy::Good) {
        m_values = std::move(backup.values);
        if (current.state == Copy::Damaged) log("settings: using the last good copy %s", pathOf(kBackup).c_str());
    } else if (current.state == Copy::Damaged || backup.state == Copy::Damaged) {
        log("settings: no good copy in %s; starting from defaults", dataDir.c_str());
    }
    if ((current.state == Copy::Damaged || backup.state == Copy::Damaged) && !otherCopy)
        (void)m_files->syncFolder(dataDir);

    // Another copy saves here: read what it saved, but write nothing over its saves.
    if (otherCopy) {
        log("settings: another copy of the game is using %s; this one does not save", dataDir.c_str());
        m_open = true;
        m_notSaving = NotSaving::OtherCopy;
        return true;
    }
    // A damaged file that could not be moved must not be written over: stay in memory.
    if (!setAsideOk) {
        log("settings: cannot use data folder %s (damaged files stay in place); progress will not be saved",
            dataDir.c_str());
        return false;
    }
    // The newest copy that could not be read holds progress this run does not know: it stays as
    // it is and nothing is saved over it until a later start reads it.
    const Copy* unread = current.state == Copy::Unreadable                                ? &current
                         : current.state != Copy::Good && backup.state == Copy::Unreadable ? &backup
                                                                                          : nullptr;
    m_open = true;
    if (unread) {
        log("settings: %s %s; it stays in place, this run plays on %s without saving",
            pathOf(unread == &current ? kCurrent : kBackup).c_str(), unread->why.c_str(),
            unread == &current && backup.state == Copy::Good ? "from the older copy" : "from defaults");
        m_notSaving = NotSaving::Unreadable;
        return true;
    }
    m_notSaving = NotSaving::None;
    m_onDisk = true;
    return true;
}

bool SettingsStore::setAside(const std::string& name, const std::string& why) {
    std::string from = pathOf(name);
    // Takes the first free number, so earlier damaged files are kept: with settings.dat.damaged-1
    // present, the next one becomes settings.dat.damaged-2.
    for (int n = 1; n < 100000; ++n) {
        std::string to = from + ".damaged-" + std::to_string(n);
        struct stat info {};
        // lstat also sees a link whose target is gone, so such a name counts as taken and the
        // rename does not replace it.
        if (::lstat(to.c_str(), &info) == 0) continue;
        // An error other than ENOENT leaves it open whether the name is free, so nothing is
        // renamed.
        if (errno != ENOENT || m_files->rename(from, to) != 0) break;
        log("settings: %s is damaged (%s); kept as %s", from.c_str(), why.c_str(), to.c_str());
        return true;
    }
    log("settings: %s is damaged (%s) and cannot be set aside: %s", from.c_str(), why.c_str(),
        errnoText().c_str());
    return false;
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    auto it = m_values.find(key);
    // A value stored with the other type counts as absent: after setInt(key, 1), getBool(key)
    // gives its default.
    return it != m_values.end() && std::holds_alternative<bool>(it->second) ? std::get<bool>(it->second)
                                                                            : defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                           : defaultValue;
}

bool SettingsStore::setBool(const std::string& key, bool value) { return set(key, value); }
bool SettingsStore::setInt(const std::string& key, int value) { return set(key, value); }

bool SettingsStore::set(const std::string& key, SettingsValue value) {
    auto it = m_values.find(key);
    bool changed = it == m_values.end() || it->second != value;
    if (!changed && m_onDisk) return true;
    m_values.insert_or_assign(key, value);
    m_unsaved = m_unsaved || changed;
    if (m_batchDepth > 0) {
        if (changed && std::find(m_batchKeys.begin(), m_batchKeys.end(), key) == m_batchKeys.end())
            m_batchKeys.push_back(key);
        m_onDisk = false;
        return canSave();
    }
    m_onDisk = persist(quoted(key));
    return m_onDisk;
}

// commit() lowers the depth raised here; until it is back at zero, set() keeps its changes in
// memory.
SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store) { ++m_store.m_batchDepth; }

bool SettingsStore::Batch::commit() {
    if (m_done) return m_result;
    m_done = true;
    if (--m_store.m_batchDepth > 0) return m_result = m_store.canSave();
    std::vector<std::string> keys = std::move(m_store.m_batchKeys);
    m_store.m_batchKeys.clear();
    if (!m_store.m_onDisk) m_store.m_onDisk = m_store.persist(listed(keys));
    return m_result = m_store.m_onDisk;
}

int SettingsStore::createTemp() {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW;
    int fd = m_files->open(pathOf(m_tempName), kFlags, 0644);
    // Something in the temporary file's place that cannot be written over: a folder, a link, a
    // file we may not write. Remove it if it is a file, else write through a fresh name.
    if (fd >= 0 || (errno != EISDIR && errno != ELOOP && errno != EACCES && errno != EPERM)) return fd;
    const std::string stale = pathOf(m_tempName);
    const int refused = errno;
    struct stat info {};
    if (::lstat(stale.c_str(), &info) != 0) {  // nothing in the way: the folder itself refuses
        errno = refused;
        return -1;
    }
    if (!S_ISDIR(info.st_mode) && ::unlink(stale.c_str()) == 0) {
        log("settings: removed the stale %s that could not be written over", stale.c_str());
        return m_files->open(stale, kFlags, 0644);
    }
    for (int n = 1; n < 1000; ++n) {
        std::string name = std::string(kTemp) + "-" + std::to_string(n);
        if (::lstat(pathOf(name).c_str(), &info) == 0) continue;
        log("settings: %s cannot be written over; saving through %s instead", stale.c_str(), pathOf(name).c_str());
        m_tempName = name;
        return m_files->open(pathOf(name), kFlags, 0644);
    }
    errno = EEXIST;
    return -1;
}

bool SettingsStore::replaceAll(SettingsMap values) {
    if (!canSave() || m_batchDepth > 0) {
        log("settings: a restored backup not saved: %s", m_batchDepth > 0 ? "a batch is open" : "this run does not save");
        return false;
    }
    std::swap(m_values, values);
    if (persist("a restored backup")) {
        m_onDisk = true;
        return true;
    }
    std::swap(m_values, values);
    return false;
}

bool SettingsStore::flush() {
    if (m_onDisk || !m_unsaved) return true;
    if (m_notSaving != NotSaving::None && m_open) {
        log("settings: this run's changes are not saved (it did not save into %s)", m_dataDir.c_str());
        return false;
    }
    m_onDisk = persist("the last changes");
    return m_onDisk;
}

bool SettingsStore::persist(const std::string& what) {
    if (!m_open) {
        log("settings: %s not saved: no usable data folder", what.c_str());
        return false;
    }
    if (m_notSaving != NotSaving::None) return false;  // said once, at opening
    const std::string current = pathOf(kCurrent), backup = pathOf(kBackup);
    std::string temp = pathOf(m_tempName);
    auto fail = [&](const char* doing, const std::string& path, bool dropTemp) {
        std::string reason = errnoText();
        if (dropTemp) ::unlink(temp.c_str());  // frees the space when the disk is full
        log("settings: %s not saved: cannot %s %s: %s", what.c_str(), doing, path.c_str(), reason.c_str());
        return false;
    };

    int fd = createTemp();
    temp = pathOf(m_tempName);
    if (fd < 0) return fail("create", temp, false);
    if (!writeAll(*m_files, fd, encodeSettings(m_values))) {
        closeKeepingErrno(*m_files, fd);
        return fail("write", temp, true);
    }
    step(WriteStep::TempWritten);
    if (m_files->fsync(fd) != 0) {
        closeKeepingErrno(*m_files, fd);
        return fail("sync", temp, true);
    }
    if (m_files->close(fd) != 0) return fail("close", temp, true);
    step(WriteStep::TempSynced);

    // The current copy becomes the fallback, unless it was damaged meanwhile: a damaged file
    // must never replace a good backup. One that cannot be read is left alone.
    Copy onDisk = readCopy(*m_files, current);
    if (onDisk.state == Copy::Unreadable) {
        errno = EIO;
        log("settings: %s not saved: %s %s", what.c_str(), current.c_str(), onDisk.why.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    if (onDisk.state == Copy::Good && m_files->rename(current, backup) != 0)
        return fail("keep backup of", current, true);
    if (onDisk.state == Copy::Damaged && !setAside(kCurrent, onDisk.why)) return fail("set aside", current, true);
    step(WriteStep::CurrentKeptAsBackup);
    if (m_files->rename(temp, current) != 0) return fail("rename to", current, true);
    step(WriteStep::TempInstalled);
    // The new copy is in place and read by the next start; only a power loss could still undo it.
    if (FileSystem::FolderSync synced = m_files->syncFolder(m_dataDir); synced != FileSystem::FolderSync::Done) {
        log("settings: %s written to %s but not yet durable: cannot %s %s: %s", what.c_str(), current.c_str(),
            synced == FileSystem::FolderSync::CannotOpen ? "open the folder to sync it," : "sync the folder",
            m_dataDir.c_str(), errnoText().c_str());
        return false;
    }
    step(WriteStep::FolderSynced);
    m_unsaved = false;
    if (m_afterSave) m_afterSave();
    return true;
}

}  // namespace eng
