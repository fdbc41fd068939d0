/*
 * Shows achievement banners one after another over a host. Each request takes the next number in
 * the queue, waits on the host for its turn, and only then loads its scene file and slides the
 * banner through.
 */
#include "app/MissionBanner.h"

#include "app/TextTable.h"
#include "engine/action/Actions.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Text.h"

using namespace eng;

void MissionBanner::showMissionComplete(Node* host, const std::string& id, int z) {
    if (!host) return;
    // The count rises with each request, so the first three wait 0, 2 and 4 s. It rises before the
    // file is loaded, so a banner that fails to load still leaves its gap.
    float wait = 2.0f * static_cast<float>(m_bannerCount++);
    host->runAction(sequence({delay(wait), callFunc([host, id, z] {
                                  Node* root = SceneFile::load("CSBs/MissionCompleteScene.csb");
                                  if (!root) return;
                                  root->setPosition(0, 0);
                                  host->addChild(root, z);
                                  Node* banner = root->findByName("blueMission_1");
                                  if (!banner) return;
                                  if (auto* name = dynamic_cast<Text*>(banner->findByName("acheivementName")))
                                      name->setString(texttable::get("Achievement.xml", id));
                                  Size v = Stage::instance().getVisibleSize();
                                  float h = banner->getContentSize().height;
                                  // With a visible height of 1280 and a banner 100 high, y starts
                                  // at 1350 above the edge, rests at 1190 and leaves to 1420.
                                  banner->setPosition(v.width / 2, v.height + h / 2 + 20);
                                  banner->runAction(sequence({moveTo(0.5f, {v.width / 2, v.height - h / 2 - 40}),
                                                              delay(5.0f),
                                                              moveTo(0.5f, {v.width / 2, v.height + h + 40})}));
                              })}));
}
