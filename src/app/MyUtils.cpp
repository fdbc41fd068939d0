/*
 * Gives buttons their press feedback and looks up display texts. The feedback keeps no state of
 * its own: the caller passes the standing scale in every phase, and the end of a touch restores
 * it. Texts come from tables parsed at first use and shared by all callers until
 * forgetTextTables() drops them.
 */
#include "app/MyUtils.h"

#include <map>
#include <optional>

#include "app/AudioPlayer.h"
#include "engine/action/Actions.h"
#include "engine/base/Files.h"
#include "engine/base/PropertyList.h"
#include "engine/fx/ParticleSystem.h"

using namespace eng;

void MyUtils::TouchCallBack(Node* target, TouchPhase phase, float s) {
    if (!target) return;
    switch (phase) {
        case TouchPhase::began: {
            target->setColor({250, 250, 255});
            // The pulse ends at 0.85 of the standing scale, so the button stays pressed in while
            // the finger is down.
            target->runAction(sequence({scaleTo(0.1f, 0.85f * s), scaleTo(0.1f, 0.92f * s), scaleTo(0.1f, 0.85f * s)}));
            if (auto* sparkle = ParticleSystem::create("LODAING.plist")) {
                Size size = target->getContentSize();
                sparkle->setPosition(size.width / 2, size.height / 2);
                sparkle->setAutoRemoveOnFinish(true);  // one per press: finished ones must not pile up
                target->addChild(sparkle);
            }
            playIfSoundOn(&AudioPlayer::playClickSound);
            break;
        }
        case TouchPhase::moved: break;
        case TouchPhase::ended:
            // The press pulse has to stop before the scale is set, or it would go on changing it.
            // This stops the target's other actions too.
            target->stopAllActions();
            target->setScale(s);
            target->setColor(Color3B::WHITE);
            break;
        case TouchPhase::cancelled:
            target->stopAllActions();
            target->setScale(s);
            target->setColor(Color3B::WHITE);
            // Dips once more and comes back to the standing scale.
            target->runAction(sequence({scaleTo(0.1f, 0.85f * s), scaleTo(0.1f, s)}));
            break;
    }
}

namespace {

// Parsed text tables by resolved path (a failed one is remembered as empty), so that a lookup
// costs a search in the table and changing the resource root finds the other file.
std::map<std::string, std::optional<PlistValue>>& textTables() {
    // Never deleted, so it stays usable while the program shuts down.
    static auto* tables = new std::map<std::string, std::optional<PlistValue>>();
    return *tables;
}

}  // namespace

std::string MyUtils::getChinese(const std::string& file, const std::string& key) {
    std::string path = Files::instance().fullPath(file);
    if (path.empty()) return {};
    auto it = textTables().find(path);
    if (it == textTables().end()) {
        auto table = loadPlist(file);
        // A file whose root is not a dictionary is treated like one that failed to load.
        if (table && !table->isDict()) table.reset();
        // Failures are stored too, so a broken table is not parsed again at each lookup.
        it = textTables().emplace(path, std::move(table)).first;
    }
    return it->second ? (*it->second)[key].asString() : std::string();
}

void MyUtils::forgetTextTables() { textTables().clear(); }
