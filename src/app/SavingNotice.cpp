/*
 * Tells the player when progress is not being kept. The store's state is turned into a sentence,
 * and an empty sentence means there is nothing to show. Otherwise the text is logged and laid on a
 * dark band along the top of the window, which is handed to the stage rather than to a scene.
 */
#include "app/SavingNotice.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Text.h"

namespace savingnotice {

using NotSaving = eng::SettingsStore::NotSaving;

std::string textFor(NotSaving why) {
    switch (why) {
        case NotSaving::None: return "";
        case NotSaving::NoFolder: return "Progress cannot be saved: the game's data folder cannot be used.";
        case NotSaving::Unreadable:
            return "Your saved progress could not be read, so this game is not saved. Restart to try again.";
        case NotSaving::OtherCopy:
            return "Reefwright is already open with this data folder, so this copy does not save.";
    }
    // A value without a case above gives no notice.
    return "";
}

void showIfNotSaving() {
    const eng::SettingsStore& store = eng::SettingsStore::instance();
    // A store never opened is a test's or a tool's, not a player's.
    if (store.dataDir().empty()) return;
    // A store that has a folder but did not open is reported as NoFolder, whatever its own reason
    // says.
    std::string text = textFor(store.isOpen() ? store.notSaving() : NotSaving::NoFolder);
    if (text.empty()) return;
    eng::log("notice: %s", text.c_str());

    constexpr float kFontSize = 26, kPadding = 12;
    eng::Size win = eng::Stage::instance().getWinSize();
    eng::Text* line = eng::Text::create(text, "jianti.TTF", kFontSize);
    line->setName("savingNotice");
    line->setTextColor({255, 255, 255, 255});
    line->setMaxLineWidth(win.width - 4 * kPadding);
    line->setTextHorizontalAlignment(eng::TextAlign::center);
    // Measured after the width limit is set, so that the band is high enough for a text that
    // wraps.
    float height = line->getContentSize().height + 2 * kPadding;
    eng::LayerColor* band = eng::LayerColor::create({8, 16, 32, 230}, win.width, height);
    band->setName("savingNoticeBand");
    line->setPosition(win.width / 2, height / 2);
    band->setPosition(0, win.height - height);
    band->addChild(line);
    eng::Stage::instance().setNotice(band);
}

}  // namespace savingnotice
