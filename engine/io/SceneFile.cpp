/*
 * Turns scene XML into a node tree and, separately, its timeline element into keyframe data. Both
 * paths go through sceneRoot and read values through Attributes, which logs a bad value and
 * carries on with a fallback. Builder creates each node by its type, applies the shared
 * attributes, then recurses into the children. A broken attribute or track costs only itself,
 * whereas unparsable XML or too large a tree yields null.
 */
#include "engine/io/SceneFile.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <tinyxml2.h>

#include "engine/base/FileNumber.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

using tinyxml2::XMLElement;

// Nodes directly under the scene element have depth 1, so 64 nested levels are accepted and the
// 65th rejects the file.
constexpr int kMaxDepth = 64;
// Counted over the whole file, not per parent.
constexpr int kMaxNodes = 20000;
constexpr int kMaxZ = 1 << 20;
constexpr float kMaxTextSize = 512;  // points; a letter the size of the window already
// At 60 frames a second this is 60 * 86400 = 5184000 frames, which fits an int easily.
constexpr int kMaxFrames = 60 * 60 * 60 * 24;  // a day of timeline

// Reads the attributes of one element, logging the ones that do not parse.
class Attributes {
 public:
    // Keeps a pointer and a reference only: the XML document and the origin string must outlive
    // this object.
    Attributes(const XMLElement* e, const std::string& origin) : m_e(e), m_origin(origin) {}

    bool has(const char* name) const { return m_e->Attribute(name) != nullptr; }
    std::string text(const char* name, const std::string& fallback = "") const {
        const char* v = m_e->Attribute(name);
        return v ? v : fallback;
    }
    // Text that is not a finite number gives the fallback at once; a finite one still goes through
    // fileNumber with the allowed range.
    float number(const char* name, float fallback, float lo = -kFileFloatLimit, float hi = kFileFloatLimit) const {
        auto v = finite(name);
        return v ? fileNumber(*v, lo, hi, fallback, where(name)) : fallback;
    }
    // Read as a double first, which holds every 32-bit int exactly, so even the full int range
    // that tags allow loses nothing.
    int integer(const char* name, int fallback, int lo, int hi) const {
        auto v = finite(name);
        return v ? fileNumber(*v, lo, hi, fallback, where(name)) : fallback;
    }
    // Only these exact lowercase spellings count; "True" or "yes" is logged and gives the
    // fallback.
    bool flag(const char* name, bool fallback) const {
        const char* v = m_e->Attribute(name);
        if (!v) return fallback;
        if (!std::strcmp(v, "true") || !std::strcmp(v, "1")) return true;
        if (!std::strcmp(v, "false") || !std::strcmp(v, "0")) return false;
        complain(name, v, "true or false");
        return fallback;
    }
    Color3B color(const char* name, Color3B fallback) const {
        const char* v = m_e->Attribute(name);
        if (!v) return fallback;
        unsigned r = 0, g = 0, b = 0;
        char rest = 0;
        // The length test is needed because "#12345" would also scan as three values: 0x12, 0x34
        // and 0x5. A correct "#ff8000" gives 255, 128, 0.
        if (std::strlen(v) != 7 || std::sscanf(v, "#%2x%2x%2x%c", &r, &g, &b, &rest) != 3) {
            complain(name, v, "a colour #rrggbb");
            return fallback;
        }
        return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    }
    Color4B color4(const char* name, Color3B fallback) const {
        Color3B c = color(name, fallback);
        return {c.r, c.g, c.b, 255};
    }
    // "x,y,width,height"
    bool rect(const char* name, Rect& out) const {
        const char* v = m_e->Attribute(name);
        // `out` is written only on success, so callers must test the result before using it.
        if (!v) return false;
        float x, y, w, h;
        char rest = 0;
        // The extra %c catches trailing text: "1,2,3,4px" matches five items instead of four. %f
        // also accepts "inf" and "nan", hence the finite tests.
        if (std::sscanf(v, "%f,%f,%f,%f%c", &x, &y, &w, &h, &rest) != 4 || !std::isfinite(x) || !std::isfinite(y) ||
            !std::isfinite(w) || !std::isfinite(h)) {
            complain(name, v, "x,y,width,height");
            return false;
        }
        auto in = [&](float f) { return fileNumber(f, -kFileFloatLimit, kFileFloatLimit, 0.0f, where(name)); };
        out = {in(x), in(y), in(w), in(h)};
        return true;
    }

 private:
    std::string where(const char* name) const {
        return "scene file " + m_origin + ": " + name + " on line " + std::to_string(m_e->GetLineNum());
    }
    void complain(const char* name, const char* value, const char* wanted) const {
        log("scene file %s: %s=\"%s\" on line %d is not %s", m_origin.c_str(), name, value, m_e->GetLineNum(), wanted);
    }
    // The attribute as a finite number; none when absent or not one (said in the log).
    std::optional<double> finite(const char* name) const {
        const char* v = m_e->Attribute(name);
        if (!v) return std::nullopt;
        double out = 0;
        // The finite test drops infinities and NaN, which would otherwise slip through range
        // comparisons or spread into the layout.
        if (m_e->QueryDoubleAttribute(name, &out) != tinyxml2::XML_SUCCESS || !std::isfinite(out)) {
            complain(name, v, "a number");
            return std::nullopt;
        }
        return out;
    }
    const XMLElement* m_e;
    const std::string& m_origin;
};

// Use one Builder per file: m_count runs on across build() calls, so the node limit covers all
// top-level nodes together.
class Builder {
 public:
    explicit Builder(const std::string& origin) : m_origin(origin) {}

    // Null means only that a limit was passed, and each caller passes it on, so the whole file is
    // given up. An unknown type is milder: a plain node takes its place, so its position and
    // children survive.
    Node* build(const XMLElement* e, int depth) {
        if (depth > kMaxDepth || ++m_count > kMaxNodes) {
            log("scene file %s: too deep or too many nodes near line %d", m_origin.c_str(), e->GetLineNum());
            return nullptr;
        }
        Attributes at(e, m_origin);
        std::string type = at.text("type", "node");
        Node* node = make(type, at);
        if (!node) {
            log("scene file %s: unknown node type %s on line %d", m_origin.c_str(), type.c_str(), e->GetLineNum());
            node = Node::create();
        }
        applyCommon(node, type, at);
        for (const XMLElement* c = e->FirstChildElement("node"); c; c = c->NextSiblingElement("node")) {
            Node* child = build(c, depth + 1);
            if (!child) return nullptr;
            // The z belongs to the child's element but is read here, because addChild is what
            // takes it.
            node->addChild(child, Attributes(c, m_origin).integer("z", 0, -kMaxZ, kMaxZ));
        }
        return node;
    }

 private:
    // Must choose the same attribute as pictureOf, so that the name and its kind match; frame wins
    // when both are given.
    static PictureKind kindOf(const Attributes& at) { return at.has("frame") ? PictureKind::frame : PictureKind::file; }
    static std::string pictureOf(const Attributes& at) { return at.has("frame") ? at.text("frame") : at.text("image"); }

    // Handles what is specific to a type; null tells build() that the type is unknown, so a known
    // type must not return it.
    Node* make(const std::string& type, const Attributes& at) {
        if (type == "node") return Node::create();
        if (type == "layer") return Layer::create();
        if (type == "sprite") {
            Sprite* s = Sprite::create();
            if (at.has("frame")) s->setSpriteFrame(at.text("frame"));
            else if (at.has("image")) s->setTexture(at.text("image"));
            s->setFlippedX(at.flag("flipX", false));
            return s;
        }
        if (type == "picture") {
            Picture* p = Picture::create(pictureOf(at), kindOf(at));
            p->setFlippedX(at.flag("flipX", false));
            if (Rect insets; at.rect("capInsets", insets)) p->setCapInsets(insets);
            return p;
        }
        if (type == "button") {
            Button* b = Button::create(at.text("normal"), at.text("pressed"), at.text("disabled"));
            b->setFlippedX(at.flag("flipX", false));
            if (Rect insets; at.rect("capInsets", insets)) b->setCapInsets(insets);
            // Without a text attribute the font, size and textColor attributes are ignored.
            if (at.has("text")) {
                b->setTitleFontName(at.text("font"));
                b->setTitleFontSize(at.number("size", 24, 1, kMaxTextSize));
                b->setTitleColor(at.color("textColor", Color3B::WHITE));
                b->setTitleText(at.text("text"));
            }
            b->setEnabled(at.flag("enabled", true));
            return b;
        }
        if (type == "text") return makeText(at);
        if (type == "bmtext") return BitmapText::create(at.text("text"), at.text("fnt"));
        if (type == "panel") {
            Panel* p = Panel::create();
            if (at.has("bg")) p->setBackGroundColor(at.color("bg", Color3B::BLACK));
            // The range keeps the value within what uint8_t can hold before the cast. As the
            // default is 0, a panel needs bgOpacity as well as bg for its colour to show.
            p->setBackGroundColorOpacity(static_cast<uint8_t>(at.number("bgOpacity", 0, 0, 255)));
            p->setTouchEnabled(at.flag("swallow", false));
            p->setClippingEnabled(at.flag("clip", false));
            return p;
        }
        if (type == "scroll") return ScrollView::create();
        if (type == "pageview") return PageView::create();
        if (type == "progress") {
            // A bar without a percent attribute starts full.
            ProgressBar* bar = ProgressBar::create(at.text("image"), at.number("percent", 100, 0, 100));
            if (at.text("direction") == "right") bar->setDirection(ProgressBar::Direction::right);
            return bar;
        }
        if (type == "clip") {
            ClippingNode* clip = ClippingNode::create();
            // If the stencil picture cannot be loaded the node is still made, with no stencil set.
            if (SpriteFrame* frame = loadPicture(at.text("stencil"))) clip->setStencil(Sprite::createWithSpriteFrame(frame));
            clip->setAlphaThreshold(at.number("alphaThreshold", 0.05f, 0, 1));
            clip->setInverted(at.flag("inverted", false));
            return clip;
        }
        if (type == "particle") {
            if (ParticleSystem* p = ParticleSystem::create(at.text("file"))) return p;
            // Returning null here would make build() report a known type as unknown, so a failed
            // effect becomes an empty node.
            return Node::create();  // logged by the particle reader
        }
        return nullptr;
    }

    Node* makeText(const Attributes& at) {
        Text* t = Text::create(at.text("text"), at.text("font"), at.number("size", 24, 1, kMaxTextSize));
        t->setTextColor(at.color4("color", Color3B::WHITE));
        if (at.has("outline"))
            t->enableOutline(at.color4("outline", Color3B::BLACK), at.integer("outlineSize", 1, 0, 64));
        if (at.has("shadow"))
            t->enableShadow(at.color4("shadow", Color3B::BLACK), {at.number("shadowX", 2), at.number("shadowY", -2)});
        // For a text the width is the line length to wrap at; applyCommon therefore leaves its
        // content size alone.
        if (at.has("width")) t->setMaxLineWidth(at.number("width", 0));
        std::string align = at.text("align", "left");
        // Anything other than "center" or "right", a misspelling included, aligns left without a
        // log line.
        t->setTextHorizontalAlignment(align == "center" ? TextAlign::center : align == "right" ? TextAlign::right
                                                                                             : TextAlign::left);
        return t;
    }

    // Runs after make() and before the children are added. The order inside matters for scroll
    // views: their content size must be set before it is read as the default for the inner size.
    void applyCommon(Node* n, const std::string& type, const Attributes& at) {
        n->setName(at.text("name"));
        n->setTag(at.integer("tag", Node::kInvalidTag, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        // These types turn about their middle by default, the others about their origin corner;
        // anchorX and anchorY override each axis separately.
        bool centred = type == "sprite" || type == "picture" || type == "button" || type == "text" || type == "bmtext";
        float anchor = centred ? 0.5f : 0.0f;
        n->setAnchorPoint({at.number("anchorX", anchor), at.number("anchorY", anchor)});
        bool wraps = type == "text";  // a text's width is its wrap width
        if (!wraps && (at.has("width") || at.has("height"))) {
            Size s = n->getContentSize();
            // The attribute that is missing keeps its current value: a 100 by 40 picture with only
            // width="200" becomes 200 by 40.
            n->setContentSize({at.number("width", s.width), at.number("height", s.height)});
        }
        if (type == "scroll") {
            // The cast holds because make() creates a ScrollView for exactly this type name.
            auto* scroll = static_cast<ScrollView*>(n);
            // Read back after the resize above, so a scroll view without innerWidth and
            // innerHeight gets an inner area as large as its view.
            Size view = scroll->getContentSize();
            scroll->setInnerContainerSize({at.number("innerWidth", view.width), at.number("innerHeight", view.height)});
            std::string direction = at.text("direction", "vertical");
            scroll->setDirection(direction == "horizontal" ? ScrollView::Direction::horizontal
                                 : direction == "both"     ? ScrollView::Direction::both
                                                           : ScrollView::Direction::vertical);
        }
        n->setPosition(at.number("x", 0), at.number("y", 0));
        // The common scale is the default for both axes: scale="2" with scaleX="3" gives 3 across
        // and 2 down.
        float scale = at.number("scale", 1);
        n->setScale(at.number("scaleX", scale), at.number("scaleY", scale));
        n->setRotation(at.number("rotation", 0));
        n->setOpacity(static_cast<uint8_t>(at.number("opacity", 255, 0, 255)));
        n->setVisible(at.flag("visible", true));
        // In a text element the color attribute was already used as the text colour by makeText;
        // setting it here as well would tint the text twice.
        if (type != "text") n->setColor(at.color("color", Color3B::WHITE));
        // One attribute switches both opacity and colour inheritance.
        bool cascade = at.flag("cascade", true);
        n->setCascadeOpacityEnabled(cascade);
        n->setCascadeColorEnabled(cascade);
    }

    const std::string& m_origin;
    int m_count = 0;
};

// The returned element belongs to `doc`, so the caller must keep the document alive for as long as
// it uses the element.
const XMLElement* sceneRoot(tinyxml2::XMLDocument& doc, const std::string& xml, const std::string& origin) {
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("scene file %s: %s", origin.c_str(), doc.ErrorStr());
        return nullptr;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "scene") != 0) {
        log("scene file %s: the root element is not <scene>", origin.c_str());
        return nullptr;
    }
    return root;
}

// Leaves `out` unchanged when the name is unknown; the caller then skips the track.
bool parseProperty(const std::string& name, TimelineTrack::Property& out) {
    using P = TimelineTrack::Property;
    static const std::pair<const char*, P> names[] = {
        {"position", P::position}, {"scale", P::scale}, {"rotation", P::rotation},
        {"opacity", P::opacity},   {"visible", P::visible}};
    for (auto& [text, p] : names)
        if (name == text) {
            out = p;
            return true;
        }
    return false;
}

}  // namespace

// Adds a root node of its own for the scene element, with size 0 by 0 unless given. The caller
// gets either the complete tree or null, never part of it.
Node* SceneFile::parse(const std::string& xml, const std::string& origin) {
    tinyxml2::XMLDocument doc;
    const XMLElement* scene = sceneRoot(doc, xml, origin);
    if (!scene) return nullptr;
    Attributes at(scene, origin);
    Node* root = Node::create();
    root->setName(at.text("name"));
    root->setContentSize({at.number("width", 0), at.number("height", 0)});
    root->setCascadeOpacityEnabled(true);
    root->setCascadeColorEnabled(true);
    Builder builder(origin);
    for (const XMLElement* e = scene->FirstChildElement("node"); e; e = e->NextSiblingElement("node")) {
        Node* child = builder.build(e, 1);
        if (!child) return nullptr;  // the root and what was built are autoreleased
        root->addChild(child, Attributes(e, origin).integer("z", 0, -kMaxZ, kMaxZ));
    }
    return root;
}

// Null means the XML is unusable. A scene without a timeline element is no failure and gives data
// without tracks.
std::shared_ptr<const TimelineData> SceneFile::parseTimeline(const std::string& xml, const std::string& origin) {
    tinyxml2::XMLDocument doc;
    const XMLElement* scene = sceneRoot(doc, xml, origin);
    if (!scene) return nullptr;
    auto data = std::make_shared<TimelineData>();
    const XMLElement* timeline = scene->FirstChildElement("timeline");
    if (!timeline) return data;
    data->frames = Attributes(timeline, origin).integer("frames", 0, 0, kMaxFrames);
    for (const XMLElement* t = timeline->FirstChildElement("track"); t; t = t->NextSiblingElement("track")) {
        Attributes at(t, origin);
        TimelineTrack track;
        track.node = at.text("node");
        if (!parseProperty(at.text("property"), track.property)) {
            log("scene file %s: track on line %d animates an unknown property \"%s\"", origin.c_str(),
                t->GetLineNum(), at.text("property").c_str());
            continue;
        }
        for (const XMLElement* k = t->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            Attributes key(k, origin);
            TimelineKey v;
            // A key without a frame attribute lands on frame 0.
            v.frame = key.integer("frame", 0, 0, kMaxFrames);
            v.sine = key.text("ease") == "sine";
            using P = TimelineTrack::Property;
            // Position and scale fill both a and b, the other properties only a. For scale, value
            // is the default of both axes: value="2" with y="3" gives a = 2 and b = 3.
            if (track.property == P::position) {
                v.a = key.number("x", 0);
                v.b = key.number("y", 0);
            } else if (track.property == P::scale) {
                float s = key.number("value", 1);
                v.a = key.number("x", s);
                v.b = key.number("y", s);
            } else if (track.property == P::visible) {
                // Visibility is stored as 1 or 0 so that it fits the same numeric key.
                v.a = key.flag("value", true) ? 1 : 0;
            } else {
                v.a = key.number("value", 0);
            }
            track.keys.push_back(v);
        }
        // Dropping the track here means that every stored track has at least one key.
        if (track.keys.empty()) {
            log("scene file %s: track on line %d has no keys", origin.c_str(), t->GetLineNum());
            continue;
        }
        // The sort must be stable: keys on the same frame have to stay in file order for the
        // duplicate removal below to tell which came later.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
        // Two keys on one frame: the later one in the file wins.
        auto last = std::unique(track.keys.rbegin(), track.keys.rend(),
                                [](const TimelineKey& a, const TimelineKey& b) { return a.frame == b.frame; });
        // unique ran from the back, so it kept the last key of each frame and packed the kept ones
        // at the end. With frames 0, 10 (A), 10 (B), 20 it keeps 0, B, 20, and last.base() points
        // at that 0; erasing everything before it removes the leftover slot.
        track.keys.erase(track.keys.begin(), last.base());
        data->tracks.push_back(std::move(track));
    }
    return data;
}

// The file name also serves as the origin in log messages. Any timeline in the file is ignored
// here and has to be fetched with loadTimeline.
Node* SceneFile::load(const std::string& file) {
    auto xml = Files::instance().read(file, readlimit::kDocument);
    if (!xml) {
        log("scene file %s: cannot be read", file.c_str());
        return nullptr;
    }
    return parse(*xml, file);
}

// Reads and parses the file anew, independently of load(), and builds no nodes; tracks refer to
// their nodes by name only.
Timeline* SceneFile::loadTimeline(const std::string& file) {
    auto xml = Files::instance().read(file, readlimit::kDocument);
    if (!xml) {
        log("scene file %s: cannot be read", file.c_str());
        return nullptr;
    }
    auto data = parseTimeline(*xml, file);
    return data ? Timeline::create(std::move(data)) : nullptr;
}

}  // namespace eng
