/*
 * Loads a dialog's layout, fits it to the window and fades it in, and later fades the whole dialog
 * out and removes it.
 */
#include "puzzle/HintDialogLayout.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Stage.h"

using namespace eng;

namespace hintdialog {

Node* addRoot(Node* dialog, const std::string& file) {
    Node* root = SceneFile::load(file);
    if (!root) return nullptr;
    Size v = Stage::instance().getVisibleSize();
    root->setPosition((v.width - 800) / 2, (v.height - 1280) / 2);
    float ratio = v.width / v.height;
    if (ratio > 0.625f) {
        // Wider windows shrink the layout: at 768 by 1024 the ratio is 0.75, so f is 0.875 and x
        // is |672 - 800| / 2 = 64.
        float f = 1 - std::fabs(ratio - 0.625f);
        root->setScale(f);
        root->setPosition(std::fabs((v.width * f - 800) / 2), 0);
    }
    dialog->addChild(root, 100);
    root->setOpacity(0);
    root->runAction(fadeIn(1.0f));
    return root;
}

void close(Node* dialog) {
    // Without cascading, the fade would not reach the dialog's children.
    dialog->setCascadeOpacityEnabled(true);
    dialog->runAction(sequence({fadeOut(1.0f), removeSelf()}));
}

}  // namespace hintdialog
