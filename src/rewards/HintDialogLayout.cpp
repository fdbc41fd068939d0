/*
 * Fades a hint dialog's content in over one second and fades the whole dialog out again.
 */
#include "rewards/HintDialogLayout.h"

#include "engine/action/Actions.h"
#include "kit/Kit.h"

using namespace eng;

namespace hintdialog {

Node* addRoot(Node* dialog, const std::string& file) {
    Node* root = kit::loadScene(dialog, file, 100, kit::Fit::byAspect).root;
    if (!root) return nullptr;
    root->setOpacity(0);
    root->runAction(fadeIn(1.0f));
    return root;
}

void close(Node* dialog) {
    // The dialog's opacity must reach its children, or its contents would stay opaque during the
    // fade.
    dialog->setCascadeOpacityEnabled(true);
    dialog->runAction(sequence({fadeOut(1.0f), removeSelf()}));
}

}  // namespace hintdialog
