/*
 * Plays keyed tracks on named nodes as an action without an end. startWithTarget binds each track
 * to a node, the goto calls choose the range and position, step moves the position on, and apply
 * evaluates the tracks and writes the results to the nodes. Starting and goto may come in either
 * order: m_placed remembers an earlier goto, and apply does nothing until the nodes are bound.
 */
#include "engine/io/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/Composite.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// Float frame steps land a hair past whole frames.
constexpr double kFrameSlack = 1e-4;

struct Value {
    float a, b;
};

// Needs at least one key. Frames outside the keys hold the first or last value; between keys the
// value is interpolated, so keys of 0 at frame 10 and 100 at frame 20 give 50 at frame 15.
Value evaluate(const std::vector<TimelineKey>& keys, double frame, bool stepped) {
    if (frame <= keys.front().frame) return {keys.front().a, keys.front().b};
    if (frame >= keys.back().frame) return {keys.back().a, keys.back().b};
    // The checks above ensure that a key exists on both sides. upper_bound picks the first key
    // after the frame, so the two frames differ and the division below is never by zero, even with
    // several keys on one frame.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineKey& k) { return f < k.frame; });
    const TimelineKey& to = *next;
    const TimelineKey& from = *(next - 1);
    if (stepped) return {from.a, from.b};
    auto t = static_cast<float>((frame - from.frame) / (to.frame - from.frame));
    if (to.sine) t = curves::sineInOut(t);
    return {from.a + (to.a - from.a) * t, from.b + (to.b - from.b) * t};
}

}  // namespace

Timeline::Timeline(std::shared_ptr<const TimelineData> data)
    : Action(std::numeric_limits<double>::infinity()), m_data(std::move(data)) {}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    return makeAction<Timeline>(data ? std::move(data) : std::make_shared<TimelineData>());
}

// The copy shares the data and takes the shifts, but not the position or range, so it needs its
// own goto call.
Action* Timeline::clone() const {
    Timeline* copy = create(m_data);
    copy->m_shifts = m_shifts;
    return copy;
}

void Timeline::shiftPositions(const std::string& node, Vec2 by) {
    // A second shift for the same node replaces the first and is not added to it. Names are
    // compared with the track's own text, so a root track with an empty name needs an empty name
    // here.
    for (auto& [name, shift] : m_shifts)
        if (name == node) {
            shift = by;
            if (m_placed) apply();
            return;
        }
    m_shifts.emplace_back(node, by);
    if (m_placed) apply();
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bindNodes();
    if (m_placed) apply();
}

void Timeline::stop() {
    m_nodes.clear();
    Action::stop();
}

void Timeline::bindNodes() {
    m_nodes.clear();
    if (!m_target) return;
    for (const TimelineTrack& track : m_data->tracks) {
        // The root can be meant by an empty name or by its own. A missing node still gets an
        // entry, since apply pairs nodes and tracks by index.
        Node* node = track.node.empty() || track.node == m_target->getName() ? m_target : m_target->findByName(track.node);
        if (!node) log("timeline: no node named %s under %s", track.node.c_str(), m_target->getName().c_str());
        m_nodes.emplace_back(node);
    }
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // Reversed or negative ranges collapse instead of failing: 10 to 5 becomes 10 to 10, which
    // shows frame 10 and does not play.
    m_start = std::max(0, startFrame);
    m_end = std::max(m_start, endFrame);
    m_loop = loop;
    m_position = m_start;
    m_playing = m_end > m_start;
    m_placed = true;
    apply();
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, getFrameCount(), loop); }

void Timeline::gotoFrameAndPause(int frame) {
    m_start = m_end = std::max(0, frame);
    m_position = m_start;
    m_playing = false;
    m_placed = true;
    apply();
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(m_position + kFrameSlack)); }

bool Timeline::step(float dt) {
    if (!m_playing) return false;
    m_position += dt * kFramesPerSecond;
    if (m_position + kFrameSlack >= m_end) {
        if (m_loop && m_end > m_start) {
            // Carries the excess into the next round, even across several rounds: in 0 to 480,
            // position 481.5 becomes 1.5.
            m_position = m_start + std::fmod(m_position - m_start, static_cast<double>(m_end - m_start));
            // A position just short of the end, such as 479.99995, passes the check above but is
            // left unchanged by fmod, so it is moved to the start here.
            if (m_position + kFrameSlack >= m_end) m_position = m_start;
        } else {
            m_position = m_end;
            m_playing = false;
        }
    }
    apply();
    return false;
}

void Timeline::apply() {
    if (!m_target || m_nodes.size() != m_data->tracks.size()) return;
    double whole = std::round(m_position);
    // Snaps to a whole frame within the slack, so that a visibility key at frame 30 already takes
    // effect at 29.99995.
    double frame = std::fabs(m_position - whole) < kFrameSlack ? whole : m_position;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        Node* node = m_nodes[i].get();
        if (!node) continue;
        const TimelineTrack& track = m_data->tracks[i];
        using P = TimelineTrack::Property;
        Value v = evaluate(track.keys, frame, track.property == P::visible);
        switch (track.property) {
            case P::position: {
                Vec2 by;
                for (const auto& [name, shift] : m_shifts)
                    if (name == track.node) by = shift;
                node->setPosition(v.a + by.x, v.b + by.y);
                break;
            }
            case P::scale: node->setScale(v.a, v.b); break;
            case P::rotation: node->setRotation(v.a); break;
            // Clamped before the cast, since 300 would otherwise wrap to 44 instead of stopping at
            // 255.
            case P::opacity: node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v.a), 0L, 255L))); break;
            case P::visible: node->setVisible(v.a != 0); break;
        }
    }
}

}  // namespace eng
