/*
 * Parses a rig description into bones and keyed animations, then poses and draws it as one node.
 * parseRig() sets up what the playing code relies on: parents stand before their children, bone
 * names are unique, channels refer to existing bones and hold at least one key, and durations are
 * above zero. At run time update() advances the clock of each playing track, pose() rebuilds the
 * bones from their setup and the tracks, and draw() chains these poses into world transforms.
 * Starting or stopping a track also poses at once, so queries between frames see the change.
 */
#include "engine/fx/Rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/FileNumber.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// findBone() is a linear search run for every bone parsed, so this limit also bounds the work a
// file can cause.
constexpr size_t kMaxBones = 256;

bool channelKind(const std::string& name, RigChannel::Kind& out) {
    using K = RigChannel::Kind;
    if (name == "position") out = K::position;
    else if (name == "rotation") out = K::rotation;
    else if (name == "scale") out = K::scale;
    else if (name == "opacity") out = K::opacity;
    else return false;
    return true;
}

// Interpolates linearly between the keys on either side of t and holds the end keys outside their
// range. The keys must be sorted and not empty. Values 10 at time 0 and 30 at time 2 give 15 at t
// = 0.5.
RigChannel::Key keyAt(const std::vector<RigChannel::Key>& keys, float t) {
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // Finds the first key later than t. The two returns above keep it off both ends of the list,
    // and since a.time <= t < b.time, the division below cannot be by zero even when keys share a
    // time.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const RigChannel::Key& k) { return v < k.time; });
    const RigChannel::Key& a = *(next - 1);
    const RigChannel::Key& b = *next;
    float f = (t - a.time) / (b.time - a.time);
    return {t, a.a + (b.a - a.a) * f, a.b + (b.b - a.b) * f};
}

// Scales first, then rotates, then moves. The angle is negated, so positive degrees turn clockwise
// where y points up.
Affine localTransform(Vec2 position, float rotation, Vec2 scale) {
    float radians = -rotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, position.x, position.y};
}

}  // namespace

int RigData::findBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int RigData::findAnimation(const std::string& n) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == n) return static_cast<int>(i);
    return -1;
}

// The first structural error is logged and gives null, so a caller never receives a half-built
// rig. Numbers are treated more mildly: they go through the checked conversion with a fallback.
std::shared_ptr<RigData> parseRig(const JsonValue& root, const std::string& origin) {
    auto fail = [&](const std::string& why) {
        log("animation file %s: %s", origin.c_str(), why.c_str());
        return nullptr;
    };
    // Every number through the checked conversion: JSON numbers may be huge (or infinite once read).
    auto number = [&](const JsonValue& v, float fallback, float lo, float hi, const std::string& field) {
        return fileNumber(v.asNumber(fallback), lo, hi, fallback, "animation file " + origin + ": " + field);
    };
    constexpr float kBig = kFileFloatLimit;
    if (!root.isObject() || !root["bones"].isArray()) return fail("no bones");
    auto rig = std::make_shared<RigData>();
    rig->name = root["name"].asString();
    if (root["bones"].size() > kMaxBones) return fail("too many bones");
    for (const JsonValue& b : root["bones"].items()) {
        RigBone bone;
        bone.name = b["name"].asString();
        // The lookup runs before the bone is added, so it finds duplicates. Names have to be
        // unique because parents and channels refer to bones by name.
        if (bone.name.empty() || rig->findBone(bone.name) >= 0) return fail("a bone without a name of its own");
        if (b.has("parent") && !b["parent"].asString().empty()) {
            // Only bones already read can be found, so a parent has to be listed first. That rules
            // out cycles and lets worldTransforms() work in a single pass.
            bone.parent = rig->findBone(b["parent"].asString());
            if (bone.parent < 0) return fail("bone " + bone.name + " names a parent listed after it or not at all");
        }
        std::string of = "bone " + bone.name + " ";
        bone.position = {number(b["x"], 0, -kBig, kBig, of + "x"), number(b["y"], 0, -kBig, kBig, of + "y")};
        bone.rotation = number(b["rotation"], 0, -kBig, kBig, of + "rotation");
        bone.scale = {number(b["scaleX"], 1, -kBig, kBig, of + "scaleX"), number(b["scaleY"], 1, -kBig, kBig, of + "scaleY")};
        bone.opacity = number(b["opacity"], 255, 0, 255, of + "opacity");
        bone.picture = b["picture"].asString();
        bone.anchor = {number(b["anchorX"], 0.5f, -kBig, kBig, of + "anchorX"),
                       number(b["anchorY"], 0.5f, -kBig, kBig, of + "anchorY")};
        bone.z = fileNumber(b["z"].asNumber(0), -(1 << 20), 1 << 20, 0, "animation file " + origin + ": " + of + "z");
        rig->bones.push_back(std::move(bone));
    }
    for (const JsonValue& a : root["animations"].items()) {
        RigAnimation anim;
        anim.name = a["name"].asString();
        anim.duration = number(a["duration"], 0, 0, kBig, "animation " + anim.name + " duration");
        anim.loop = a["loop"].asBool(true);
        // Written as "not greater than zero" so that a NaN would fail too; update() divides by the
        // duration.
        if (anim.name.empty() || !(anim.duration > 0)) return fail("an animation without a name or a duration");
        const JsonValue& bones = a["bones"];
        for (size_t i = 0; i < bones.keys().size(); ++i) {
            int bone = rig->findBone(bones.keys()[i]);
            if (bone < 0) return fail("animation " + anim.name + " moves an unknown bone " + bones.keys()[i]);
            const JsonValue& channels = bones.items()[i];
            for (size_t c = 0; c < channels.keys().size(); ++c) {
                RigChannel channel;
                channel.bone = bone;
                if (!channelKind(channels.keys()[c], channel.kind))
                    return fail("animation " + anim.name + " has an unknown channel " + channels.keys()[c]);
                bool pair = channel.kind == RigChannel::Kind::position || channel.kind == RigChannel::Kind::scale;
                for (const JsonValue& k : channels.items()[c].items()) {
                    // Position and scale keys are [time, x, y]; rotation and opacity keys are
                    // [time, value].
                    if (k.size() != (pair ? 3u : 2u)) return fail("animation " + anim.name + " has a malformed key");
                    std::string key = "animation " + anim.name + " key";
                    channel.keys.push_back({number(k[0], 0, -kBig, kBig, key), number(k[1], 0, -kBig, kBig, key),
                                            pair ? number(k[2], 0, -kBig, kBig, key) : 0.0f});
                }
                // keyAt() reads the first and last key unconditionally, so a channel without keys
                // must not be kept.
                if (channel.keys.empty()) continue;
                // keyAt() searches by time, so file order is not enough. The stable sort keeps
                // keys of equal time in file order, which decides the values on each side of a
                // sudden jump.
                std::stable_sort(channel.keys.begin(), channel.keys.end(),
                                 [](const RigChannel::Key& x, const RigChannel::Key& y) { return x.time < y.time; });
                anim.channels.push_back(std::move(channel));
            }
        }
        rig->animations.push_back(std::move(anim));
    }
    return rig;
}

bool RigNode::initWithRig(std::shared_ptr<const RigData> rig, std::vector<RefPtr<SpriteFrame>> pictures, float scale) {
    if (!Node::init() || !rig) return false;
    m_rig = std::move(rig);
    m_pictures = std::move(pictures);
    // Pads with nulls or cuts the list to one entry per bone, so draw() can index it by bone.
    m_pictures.resize(m_rig->bones.size());
    m_scale = scale;
    for (size_t i = 0; i < m_rig->bones.size(); ++i) m_drawOrder.push_back(static_cast<int>(i));
    // Lower z is drawn first and so lies behind; equal z keeps the bone order. Bones with z 5, 0,
    // 5 are drawn in the order 1, 0, 2. The order is worked out once, as z is not animated.
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(), [this](int a, int b) {
        return m_rig->bones[static_cast<size_t>(a)].z < m_rig->bones[static_cast<size_t>(b)].z;
    });
    pose();
    scheduleUpdate();
    return true;
}

bool RigNode::play(const std::string& animation, bool loop, int track) {
    int index = m_rig ? m_rig->findAnimation(animation) : -1;
    if (index < 0) {
        log("animation %s has no movement %s", m_rig ? m_rig->name.c_str() : "?", animation.c_str());
        return false;
    }
    return playIndex(index, loop, track);
}

bool RigNode::playIndex(int index, bool loop, int track) {
    if (!m_rig || index < 0 || static_cast<size_t>(index) >= m_rig->animations.size()) {
        log("animation %s has no movement %d", m_rig ? m_rig->name.c_str() : "?", index);
        return false;
    }
    // Starts from time 0 even when this animation is already on the track; other tracks keep their
    // place.
    m_tracks[track] = {index, 0, loop, true};
    pose();
    return true;
}

void RigNode::stopTrack(int track) {
    m_tracks.erase(track);
    // Bones that only this track moved go back to their setup at once.
    pose();
}

// A finished animation that does not loop stays in m_tracks, so this turns false while
// getCurrentAnimation() still gives its name.
bool RigNode::isPlaying(int track) const {
    auto it = m_tracks.find(track);
    return it != m_tracks.end() && it->second.playing;
}

std::string RigNode::getCurrentAnimation(int track) const {
    auto it = m_tracks.find(track);
    if (it == m_tracks.end()) return {};
    return m_rig->animations[static_cast<size_t>(it->second.animation)].name;
}

void RigNode::update(float dt) {
    for (auto& [id, t] : m_tracks) {
        if (!t.playing) continue;
        float duration = m_rig->animations[static_cast<size_t>(t.animation)].duration;
        t.time += dt;
        // The small slack counts a time that rounding left just short of the end as having reached
        // it.
        if (t.time + 1e-6f >= duration) {
            if (t.loop) {
                // Takes off all full passes together, so a long frame is handled too: time 2.5
                // with duration 1 becomes 0.5. The slack can leave a tiny negative result, which
                // the max turns into 0.
                float wraps = std::floor((t.time + 1e-6f) / duration);
                t.time = std::max(0.0f, t.time - wraps * duration);
            } else {
                // The track stays at its end time, so pose() goes on holding the last pose until
                // the track is stopped or replaced.
                t.time = duration;
                t.playing = false;
            }
        }
    }
    pose();
}

// Starts afresh from the setup on every call, so nothing builds up over frames. Each channel is
// applied to the setup and not to the pose so far, so when two tracks drive the same channel of a
// bone, the one visited later replaces the other and does not add to it.
void RigNode::pose() {
    m_pose.assign(m_rig->bones.size(), {});
    for (size_t i = 0; i < m_rig->bones.size(); ++i) {
        const RigBone& b = m_rig->bones[i];
        m_pose[i] = {b.position, b.rotation, b.scale, b.opacity};
    }
    for (const auto& [id, t] : m_tracks) {
        for (const RigChannel& c : m_rig->animations[static_cast<size_t>(t.animation)].channels) {
            const RigBone& setup = m_rig->bones[static_cast<size_t>(c.bone)];
            Pose& p = m_pose[static_cast<size_t>(c.bone)];
            // A setup rotation of 30 with a key of 15 gives 45; a setup scale of 2 with a key of
            // 0.5 gives 1.
            RigChannel::Key k = keyAt(c.keys, t.time);
            // Keys move a bone away from its setup; opacity is set outright.
            switch (c.kind) {
                case RigChannel::Kind::position: p.position = setup.position + Vec2{k.a, k.b}; break;
                case RigChannel::Kind::rotation: p.rotation = setup.rotation + k.a; break;
                case RigChannel::Kind::scale: p.scale = {setup.scale.x * k.a, setup.scale.y * k.b}; break;
                case RigChannel::Kind::opacity: p.opacity = std::clamp(k.a, 0.0f, 255.0f); break;
            }
        }
    }
}

// Relies on parents having lower indices, so a parent's matrix is ready when its child needs it.
// The rig scale enters at root bones only and reaches the others through the chain, so it is
// applied once.
std::vector<Affine> RigNode::worldTransforms() const {
    std::vector<Affine> world(m_pose.size());
    Affine rigScale{m_scale, 0, 0, m_scale, 0, 0};
    for (size_t i = 0; i < m_pose.size(); ++i) {
        const Pose& p = m_pose[i];
        Affine local = localTransform(p.position, p.rotation, p.scale);
        int parent = m_rig->bones[i].parent;
        world[i] = (parent < 0 ? rigScale : world[static_cast<size_t>(parent)]) * local;
    }
    return world;
}

Affine RigNode::boneTransform(const std::string& bone) const {
    int i = m_rig ? m_rig->findBone(bone) : -1;
    // An unknown bone gives a default Affine. Every call for a known one rebuilds all the world
    // transforms, so a caller needing many bones pays for that each time.
    return i < 0 ? Affine{} : worldTransforms()[static_cast<size_t>(i)];
}

float RigNode::boneOpacity(const std::string& bone) const {
    int i = m_rig ? m_rig->findBone(bone) : -1;
    return i < 0 ? 0 : m_pose[static_cast<size_t>(i)].opacity;
}

void RigNode::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_rig) return;
    std::vector<Affine> world = worldTransforms();
    Color3B c = getDisplayedColor();
    float opacity = getDisplayedOpacity();
    for (int i : m_drawOrder) {
        auto bone = static_cast<size_t>(i);
        const SpriteFrame* picture = m_pictures[bone].get();
        // A bone without a picture draws nothing but still carries its children, whose transforms
        // were worked out above.
        if (!picture) continue;
        Size size = picture->getOriginalSize();
        Vec2 anchor = m_rig->bones[bone].anchor;
        Quad q;
        q.texture = picture->getTexture();
        q.source = picture->getRect();
        q.size = size;
        // Read from right to left: the anchor point moves to the origin, then the bone and the
        // node are applied, so the picture turns about its anchor. An anchor of 0.5, 0.5 on a 40
        // by 20 picture shifts it by -20, -10.
        q.transform = nodeToWorld * world[bone] * Affine{1, 0, 0, 1, -anchor.x * size.width, -anchor.y * size.height};
        // Both opacities run to 255, so one division brings the product back into byte range: 128
        // with 255 gives 128. A bone's opacity affects its own picture only and is not passed to
        // its children.
        q.tint = {c.r, c.g, c.b, static_cast<uint8_t>(std::lround(opacity * m_pose[bone].opacity / 255))};
        renderer.drawQuad(q);
    }
}

}  // namespace eng
