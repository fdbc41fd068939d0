// The achievement banner: a host queues one per reached achievement; they slide
// in from the top edge 2 s apart, stay 5 s, and slide out again.
#pragma once

#include <string>

namespace eng {
class Node;
}

class MissionBanner {
 public:
    // Queues the banner for achievement `id` on `host`, after those queued before.
    void showMissionComplete(eng::Node* host, const std::string& id, int z = 100);
    // Banners queued since the last restart of the queue.
    int queued() const { return m_bannerCount; }
    // The next banner slides in at once (a screen that shows again).
    void restart() { m_bannerCount = 0; }

 private:
    int m_bannerCount = 0;
};
