/*
 * Holds back work that needs late files and releases it in one go.
 */
#include "engine/base/LateFiles.h"

#include <utility>

namespace eng {

LateFiles& LateFiles::instance() {
    static LateFiles files;
    return files;
}

void LateFiles::arrived() {
    m_pending = false;
    // Taken out first, so work that calls expect() and queues more does not grow the vector being
    // walked.
    std::vector<std::function<void()>> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& work : waiting) work();
}

void LateFiles::whenArrived(std::function<void()> work) {
    if (m_pending) m_waiting.push_back(std::move(work));
    else work();
}

void LateFiles::reset() {
    m_pending = false;
    m_waiting.clear();
}

}  // namespace eng
