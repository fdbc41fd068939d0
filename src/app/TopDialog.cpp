#include "app/TopDialog.h"

#include "engine/scene/Node.h"

namespace {

// Children are kept back to front, so the last visible dialog is the one on top.
BackClosable* topmostIn(eng::Node* parent) {
    const auto& children = parent->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        eng::Node* child = *it;
        if (!child->isVisible()) continue;
        auto* dialog = dynamic_cast<BackClosable*>(child);
        if (!dialog) continue;
        BackClosable* inner = topmostIn(child);
        return inner ? inner : dialog;
    }
    return nullptr;
}

}  // namespace

namespace dialogs {

bool closeTopmost(eng::Node* screen) {
    if (!screen) return false;
    BackClosable* top = topmostIn(screen);
    return top && top->closeByBack();
}

}  // namespace dialogs
