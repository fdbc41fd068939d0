// What automation asks of the running scene: nodes by name, their class, the
// scene's top layer, and a dump of the whole tree.
#pragma once

#include <ostream>
#include <string>

#include "engine/scene/Node.h"

namespace automation {

// The class of a node without namespaces ("GameScene", "Sprite").
std::string className(const eng::Node& node);
// The name a script's `expect-scene` means: a screen's former class name gives its name now,
// so scripts written before the screens were renamed keep working; any other name as it is.
std::string currentClassName(const std::string& name);
// The node and all its ancestors are visible.
bool isShown(const eng::Node& node);
// The front-most shown node of that name in the running scene, or null.
eng::Node* frontMostShown(const std::string& name);
// Any node of that name in the running scene (the scene included), or null.
eng::Node* anyNamed(const std::string& name);
// Centre of the node's content in world (design) points.
eng::Vec2 centreInWorld(const eng::Node& node);
// The running scene's first direct child that is a layer, else the scene itself; null without a scene.
eng::Node* topLayer();
// One node a line, children indented: type, name, tag, world position, size, visible, opacity, z-order.
void dumpScene(std::ostream& out);

}  // namespace automation
