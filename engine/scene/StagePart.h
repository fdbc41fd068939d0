// A module above the scene graph that keeps something per node (the actions, the
// input listeners) and lives with the stage. The stage owns its parts, makes each on
// first use (Stage::part<T>()), steps them once a frame after the posted tasks, and
// tells them when a node starts or stops running or is cleaned up, and when it resets.
// So the scene graph needs none of those modules, and they need only the scene graph.
#pragma once

namespace eng {

class Node;

class StagePart {
 public:
    virtual ~StagePart() = default;
    virtual void step(float /*dt*/) {}
    virtual void nodeResumed(const Node*) {}
    virtual void nodePaused(const Node*) {}
    // The node was cleaned up or is being destroyed: forget everything about it.
    virtual void nodeCleaned(const Node*) {}
    virtual void reset() {}
};

}  // namespace eng
