/*
 * Finds nodes in the running scene by name and describes them for scripts. The searches cover the
 * scene and the stage's notice, which sits outside the scene's tree and is queried separately.
 * Nothing is cached, so every call reads the stage as it is at that moment, and the searches give
 * null when no scene is running. Names are compared exactly, and an empty name matches nothing in
 * matches().
 */
#include "app/automation/SceneQueries.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Stage.h"

namespace automation {
namespace {

bool matches(const eng::Node& n, const std::string& name) { return !name.empty() && n.getName() == name; }

void dumpNode(std::ostream& out, const eng::Node& n, int depth) {
    // A position is relative to the parent, so the parent converts it; a root has none and its
    // position is printed as it is.
    eng::Vec2 world = n.getParent() ? n.getParent()->convertToWorldSpace(n.getPosition()) : n.getPosition();
    eng::Size size = n.getContentSize();
    char line[256];
    std::snprintf(line, sizeof line, " tag=%d pos=(%.1f,%.1f) size=(%.1f,%.1f) visible=%s opacity=%d z=%d", n.getTag(),
                  world.x, world.y, size.width, size.height, n.isVisible() ? "yes" : "no", n.getOpacity(),
                  n.getLocalZOrder());
    // The name goes straight to the stream, outside the fixed buffer, so a long one is not cut.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << className(n) << " name=\"" << n.getName() << "\"" << line
        << "\n";
    for (const eng::Node* c : n.getChildren()) dumpNode(out, *c, depth + 1);
}

}  // namespace

std::string className(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle hands back malloc'ed memory, hence free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Cuts at the last "::", so "eng::Sprite" becomes "Sprite".
    size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string currentClassName(const std::string& name) {
    static const std::pair<const char*, const char*> kFormer[] = {
        {"StartScene", "HomeScene"},          {"OverScene", "ResultsLayer"},
        {"ProblemScene", "DailyPuzzlesScene"}, {"GetRewardLayer", "RescueLayer"},
        {"ParentScene", "Backdrop"},          {"BlockGame", "Board"},
        {"TishiReward", "HintRewardDialog"},  {"TiShiLayer", "StarsNeededDialog"},
        {"DifficultyLevel", "LevelGridLayer"},
    };
    for (const auto& [former, now] : kFormer)
        if (name == former) return now;
    return name;
}

bool isShown(const eng::Node& node) {
    for (const eng::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The notice drawn over every scene counts as the front-most part of it.
eng::Node* frontMostShown(const std::string& name) {
    eng::Scene* scene = eng::Stage::instance().getRunningScene();
    if (!scene) return nullptr;
    std::vector<eng::Node*> order;
    scene->collectDrawOrder(order, true);
    if (eng::Node* notice = eng::Stage::instance().getNotice(); notice && notice->isVisible())
        notice->collectDrawOrder(order, true);
    // Walks the draw order backwards: what is drawn last lies in front, and the notice was
    // collected after the scene.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (matches(**it, name)) return *it;
    return nullptr;
}

eng::Node* anyNamed(const std::string& name) {
    eng::Scene* scene = eng::Stage::instance().getRunningScene();
    if (!scene) return nullptr;
    if (matches(*scene, name)) return scene;
    if (eng::Node* found = scene->findByName(name)) return found;
    eng::Node* notice = eng::Stage::instance().getNotice();
    return !notice ? nullptr : matches(*notice, name) ? notice : notice->findByName(name);
}

eng::Vec2 centreInWorld(const eng::Node& node) {
    eng::Size s = node.getContentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

eng::Node* topLayer() {
    eng::Scene* scene = eng::Stage::instance().getRunningScene();
    if (!scene) return nullptr;
    // Children are tried in their stored order, and the first layer wins even if others follow it.
    for (eng::Node* c : scene->getChildren())
        if (dynamic_cast<eng::Layer*>(c)) return c;
    return scene;
}

void dumpScene(std::ostream& out) {
    if (eng::Scene* scene = eng::Stage::instance().getRunningScene()) dumpNode(out, *scene, 0);
    if (eng::Node* notice = eng::Stage::instance().getNotice()) dumpNode(out, *notice, 0);
}

}  // namespace automation
