// The input listeners as a part of the stage: paused off stage, gone with their node and
// with the stage's reset.
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

struct EventPart : StagePart {
    EventDispatcher dispatcher;
    void nodeResumed(const Node* node) override { dispatcher.resumeListenersForTarget(node); }
    void nodePaused(const Node* node) override { dispatcher.pauseListenersForTarget(node); }
    void nodeCleaned(const Node* node) override { dispatcher.removeListenersForTarget(node); }
    void reset() override { dispatcher.removeAll(); }
};

}  // namespace

EventDispatcher& Stage::events() { return part<EventPart>().dispatcher; }

}  // namespace eng
