// Loads pictures once and keeps them while they are in use. Synchronous loads decode at once;
// asynchronous ones decode on a worker thread (or, where there are no threads, on
// the main thread a few at a time) and complete on the main thread, in a later
// frame, in the order they were requested.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
 public:
    using Completion = std::function<void(Texture*)>;  // null when the picture could not be loaded

    ~TextureCache();

    // Null (logged once) when the file is missing or not a picture.
    Texture* addImage(const std::string& name);
    void addImageAsync(const std::string& name, Completion done);
    Texture* getTextureForKey(const std::string& name) const;
    // Adds a texture made in memory (tests, generated pictures) under a key.
    Texture* addTexture(const std::string& key, int width, int height, std::vector<uint8_t> rgba);
    void removeAll();
    size_t count() const { return m_textures.size(); }
    // Lets go of the pictures nothing else holds that were not asked for during the scene that
    // just ended or the one before it (what a loading screen fetched for the next one stays).
    // The stage calls it at every scene change; returns how many went.
    size_t releaseUnused();

    // Runs the completions whose pictures are ready (called by the stage every frame).
    void processAsync();
    // Blocks until every pending asynchronous load has been decoded (tests, shutdown).
    void waitForWorker();
    // Drops pending asynchronous loads without running their completions.
    void cancelPending();
    bool hasPending() const { return !m_jobs.empty(); }
    // For a program without threads: asynchronous loads are decoded on the main thread in
    // processAsync, one a frame and more while `budgetSeconds` of the frame last, so no
    // frame stalls on a batch of pictures.
    void setDecodeOnMainThread(double budgetSeconds) { m_mainThreadBudget = budgetSeconds; }

 private:
    struct Job {
        std::string name;
        std::string path;
        Completion done;
        bool decoded = false;
        bool ok = false;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    void workerLoop();
    static void decode(Job& job);
    void decodeOnMainThread(bool all);

    struct Kept {
        RefPtr<Texture> texture;
        mutable unsigned askedIn = 0;  // the scene (count of releaseUnused calls) it was last asked for in
    };
    std::map<std::string, Kept> m_textures;
    unsigned m_scene = 0;
    std::deque<std::shared_ptr<Job>> m_jobs;  // request order; main thread only
    std::deque<std::shared_ptr<Job>> m_queue;  // waiting for the worker
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::thread m_worker;
    bool m_stopping = false;
    int m_busy = 0;
#ifdef REEF_NO_THREADS
    double m_mainThreadBudget = 0;  // a build without threads never starts the worker
#else
    double m_mainThreadBudget = -1;  // below 0: decode on the worker
#endif
};

}  // namespace eng
