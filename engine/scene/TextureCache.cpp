/*
 * Keeps decoded pictures by name and loads new ones either at once or through jobs. An
 * asynchronous request enters m_jobs, which fixes the order of completions, and if its file was
 * found also m_queue, from which the worker or the main thread takes it to decode. processAsync()
 * then turns finished jobs into textures and runs their callbacks. While the worker is in use,
 * m_mutex guards the queue, the counters and the decoded results; the texture map belongs to the
 * main thread.
 */
#include "engine/scene/TextureCache.h"

#include <chrono>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Also runs on the loader thread: no logging here, the caller's "cannot decode" line covers it.
bool readWhole(const std::string& path, std::string& out) {
    auto bytes = readFileBounded(path, readlimit::kPicture);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

}  // namespace

// The flag is set under the lock so that the worker cannot miss it between testing its condition
// and going to sleep. A decode in progress is finished first; jobs still queued are dropped.
TextureCache::~TextureCache() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) return nullptr;
    // Each successful lookup counts as a use, which releaseUnused() reads to judge the texture's
    // age.
    it->second.askedIn = m_scene;
    return it->second.texture.get();
}

// A key already present gets the new texture in place of the old. The returned pointer is
// borrowed, so a caller that keeps it must retain it.
Texture* TextureCache::addTexture(const std::string& key, int width, int height, std::vector<uint8_t> rgba) {
    auto* texture = new Texture(key, width, height, std::move(rgba));
    m_textures[key] = {RefPtr<Texture>(texture), m_scene};
    texture->release();  // the cache holds the one reference
    return texture;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* cached = getTextureForKey(name)) return cached;
    std::string path = Files::instance().fullPath(name);
    if (path.empty()) return nullptr;
    std::string bytes;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!readWhole(path, bytes) || !decodePicture(bytes, w, h, rgba)) {
        log("cannot decode picture: %s", path.c_str());
        return nullptr;
    }
    return addTexture(name, w, h, std::move(rgba));
}

void TextureCache::addImageAsync(const std::string& name, Completion done) {
    auto job = std::make_shared<Job>();
    job->name = name;
    job->done = std::move(done);
    if (getTextureForKey(name)) {
        job->decoded = job->ok = true;  // completes next frame, still in order
    } else {
        job->path = Files::instance().fullPath(name);  // resolved here: lookup is main-thread only
        // A file that was not found still becomes a job, already finished with ok false, so its
        // callback gets null in its turn.
        if (job->path.empty()) {
            job->decoded = true;
        } else {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(job);
            ++m_busy;
            if (m_mainThreadBudget < 0 && !m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
        }
    }
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
}

void TextureCache::workerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        std::shared_ptr<Job> job = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        // Decodes into a local job with the lock released, so the main thread can go on queueing.
        // The results are moved over under the lock, and processAsync() cannot see a half-filled
        // job.
        Job decoded;
        decoded.path = job->path;
        decode(decoded);
        lock.lock();
        job->ok = decoded.ok;
        job->width = decoded.width;
        job->height = decoded.height;
        job->rgba = std::move(decoded.rgba);
        job->decoded = true;
        // Counts jobs queued or being decoded, so zero means that all work is done, which an empty
        // queue alone would not show.
        --m_busy;
        m_idle.notify_all();
    }
}

void TextureCache::decode(Job& job) {
    std::string bytes;
    job.ok = readWhole(job.path, bytes) && decodePicture(bytes, job.width, job.height, job.rgba);
}

void TextureCache::decodeOnMainThread(bool all) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (!m_queue.empty()) {
        std::shared_ptr<Job> job = m_queue.front();
        m_queue.pop_front();
        decode(*job);
        job->decoded = true;
        --m_busy;
        // The time is tested after a decode, so even a budget of 0 lets one picture through per
        // call. With 0.004 s and pictures of 3 ms each, two are decoded: 3 ms is under the budget,
        // 6 ms is not.
        if (!all && std::chrono::duration<double>(Clock::now() - start).count() >= m_mainThreadBudget) return;
    }
}

void TextureCache::waitForWorker() {
    if (m_mainThreadBudget >= 0) {
        decodeOnMainThread(true);
        return;
    }
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_busy == 0; });
}

void TextureCache::processAsync() {
    if (m_mainThreadBudget >= 0) decodeOnMainThread(false);
    // Requests made by these completions wait for the next frame.
    for (size_t n = m_jobs.size(); n > 0 && !m_jobs.empty(); --n) {
        std::shared_ptr<Job> job = m_jobs.front();
        {
            std::lock_guard lock(m_mutex);
            if (!job->decoded) return;  // keep request order
        }
        // Removed before its callback runs, because the callback may request more loads or cancel
        // the pending ones.
        m_jobs.pop_front();
        // Looks again, as the same name may have been loaded since the request; the texture
        // already kept then wins over this decode.
        Texture* texture = getTextureForKey(job->name);
        if (!texture && job->ok) texture = addTexture(job->name, job->width, job->height, std::move(job->rgba));
        if (!texture && !job->path.empty()) log("cannot decode picture: %s", job->path.c_str());
        if (job->done) job->done(texture);
    }
}

// Waits first, so no decode is still under way or queued for the jobs dropped here.
void TextureCache::cancelPending() {
    waitForWorker();
    m_jobs.clear();
}

void TextureCache::removeAll() { m_textures.clear(); }

// A count of 1 is the cache's own reference. A texture last asked for in scene 3 stays when that
// scene ends (3 + 2 > 4) and may go when the next one ends (3 + 2 <= 5).
size_t TextureCache::releaseUnused() {
    ++m_scene;
    return std::erase_if(m_textures, [this](const auto& entry) {
        const Kept& kept = entry.second;
        return kept.texture->referenceCount() == 1 && kept.askedIn + 2 <= m_scene;
    });
}

}  // namespace eng
