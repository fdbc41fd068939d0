/*
 * Loads the stars prompt from its scene file, fills in the star count given at creation and wires
 * its buttons. The buttons and the back key end in one guarded close routine, so it does not
 * matter which comes first.
 */
#include "rewards/StarsNeededDialog.h"

#include "engine/io/SceneFile.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "kit/Kit.h"
#include "rewards/HintDialogLayout.h"

using namespace eng;

StarsNeededDialog* StarsNeededDialog::createWithCount(int number, navigation::StarsPrompt buttons) {
    return makeNode<StarsNeededDialog>([&](StarsNeededDialog* d) { return d->initStarNumber(number, buttons); });
}

bool StarsNeededDialog::initStarNumber(int number, navigation::StarsPrompt buttons) {
    if (!BaseLayer::init()) return false;
    m_number = number;
    initUi(buttons);
    return true;
}

void StarsNeededDialog::initUi(navigation::StarsPrompt buttons) {
    Node* root = hintdialog::addRoot(this, "CSBs/tishiScene.csb");
    if (!root) return;
    if (Timeline* timeline = SceneFile::loadTimeline("CSBs/tishiScene.csb")) root->runAction(timeline);
    Node* panel = root->findByName("shopBG_1");
    if (!panel) return;
    if (auto* label = kit::find<BitmapText>(panel, "BitmapFontLabel_17"))
        label->setString(std::to_string(m_number));
    // The second button stays and closes the dialog only for secondClose; any other choice hides
    // it and leaves Button_1 and the back key.
    if (auto* second = kit::find<Widget>(panel, "Button_6")) {
        if (buttons == navigation::StarsPrompt::secondClose) kit::onRelease(second, [this] { close(); });
        else second->setVisible(false);
    }
    kit::onRelease(kit::find<Widget>(panel, "Button_1"), [this] { close(); });
}

void StarsNeededDialog::close() {
    // A second tap or back press finds the flag set and does nothing, so the closing runs once.
    if (m_closing) return;
    m_closing = true;
    hintdialog::close(this);
}

bool StarsNeededDialog::closeByBack() {
    close();
    return true;
}
