// Scene files (format in README.md beside this file): a tree of typed nodes and
// an optional timeline, read with tinyxml2.
//
//   Node* root = SceneFile::load("CSBs/GameScene.csb");
//   Timeline* timeline = SceneFile::loadTimeline("CSBs/GameScene.csb");
//   root->runAction(timeline);
//   timeline->gotoFrameAndPlay(0, 480, true);
//
// Every node of a scene file passes its opacity and colour on to its children,
// so fading the root fades the whole screen. Nodes are found with findByName.
#pragma once

#include <memory>
#include <string>

#include "engine/io/Timeline.h"
#include "engine/scene/Node.h"

namespace eng {

class SceneFile {
 public:
    // The root node (autoreleased), sized as the file says; null (logged with the
    // file name) when the file is missing or not a scene file. A node with a missing
    // picture or an unknown type is still made (logged), so that its name is found.
    static Node* load(const std::string& file);
    // The file's timeline as an action for the root loaded from the same file (an
    // empty one when the file has none); null (logged) when the file cannot be read.
    static Timeline* loadTimeline(const std::string& file);

    // The same from the text of a file; `origin` names it in log lines.
    static Node* parse(const std::string& xml, const std::string& origin);
    static std::shared_ptr<const TimelineData> parseTimeline(const std::string& xml, const std::string& origin);
};

}  // namespace eng
