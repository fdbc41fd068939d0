// The actions as a part of the stage, and the node's action calls, which go to it.
#include "engine/action/ActionManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

// Ties one ActionManager to the stage's life: the stage's step advances the actions, and its node
// notices pause, resume or remove those of a single node. Node's own calls reach the same manager
// through Stage::actions().
struct ActionPart : StagePart {
    ActionManager manager;
    void step(float dt) override { manager.update(dt); }
    void nodeResumed(const Node* node) override { manager.resumeTarget(node); }
    void nodePaused(const Node* node) override { manager.pauseTarget(node); }
    void nodeCleaned(const Node* node) override { manager.removeAllActions(node); }
};

}  // namespace

ActionManager& Stage::actions() { return part<ActionPart>().manager; }

Action* Node::runAction(Action* action) {
    // The last argument is true while the node is not running; nodeResumed later reaches the
    // manager for that node.
    Stage::instance().actions().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { Stage::instance().actions().removeAllActions(this); }
// Passes the action alone, whereas the tag calls also pass this node to limit the search.
void Node::stopAction(Action* action) { Stage::instance().actions().removeAction(action); }
void Node::stopActionByTag(int tag) { Stage::instance().actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Stage::instance().actions().getActionByTag(tag, this); }
int Node::getNumberOfRunningActions() const { return Stage::instance().actions().actionCount(this); }

}  // namespace eng
