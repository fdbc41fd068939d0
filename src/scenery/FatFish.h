// A small animated fish for the results and reward panels: a bobbing body with
// two flapping fins, blinking eyes and rising bubbles.
#pragma once

#include "engine/scene/Node.h"

class FatFish : public eng::Node {
 public:
    static constexpr int kBubbleTag = 2222;

    static FatFish* create();
    bool init() override;

    // The part that bobs; the reward layer mirrors it to turn the fish around.
    eng::Node* body() const { return m_container; }

 private:
    eng::Node* m_container = nullptr;
};
