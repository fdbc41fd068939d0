// The timeline of a scene file, played as an action on the file's root.
//
// Frames run at 60 a second. gotoFrameAndPlay(a, b, loop) shows frame a and
// plays towards b; at b a looping play goes on from a (the time past b carried
// over), a single play holds at b. gotoFrameAndPause(f) shows frame f and holds.
// A timeline never finishes on its own; it stops with its node's actions. Tracks
// find their nodes by name under the root when the action starts (a track whose
// node is missing is logged and skipped) and hold weak handles to them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

struct TimelineKey {
    int frame = 0;
    float a = 0, b = 0;  // x and y, or the value in a
    bool sine = false;   // the way into this key follows a sine in-out curve
};

struct TimelineTrack {
    enum class Property { position, scale, rotation, opacity, visible };
    std::string node;  // empty: the root
    Property property = Property::position;
    std::vector<TimelineKey> keys;  // sorted by frame, at least one
};

struct TimelineData {
    int frames = 0;
    std::vector<TimelineTrack> tracks;
};

class Timeline : public Action {
 public:
    static constexpr double kFramesPerSecond = 60;

    static Timeline* create(std::shared_ptr<const TimelineData> data);

    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // To the timeline's last frame.
    void gotoFrameAndPlay(int startFrame, bool loop = true);
    void gotoFrameAndPause(int frame);
    void pause() { m_playing = false; }
    void resume() { m_playing = m_end > m_start || m_loop; }
    bool isPlaying() const { return m_playing; }
    int getCurrentFrame() const;
    // The length the file gives, in frames.
    int getFrameCount() const { return m_data ? m_data->frames : 0; }
    // A node the game moved after loading keeps its track's motion about its new place:
    // the position keys of the tracks of `node` are read shifted by `by`.
    void shiftPositions(const std::string& node, Vec2 by);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float dt) override;
    void setTime(double) override {}
    Action* clone() const override;

    explicit Timeline(std::shared_ptr<const TimelineData> data);

 private:
    void bindNodes();
    void apply();

    std::shared_ptr<const TimelineData> m_data;
    std::vector<WeakPtr<Node>> m_nodes;  // one per track
    std::vector<std::pair<std::string, Vec2>> m_shifts;
    double m_position = 0;               // in frames
    int m_start = 0, m_end = 0;
    bool m_loop = false, m_playing = false, m_placed = false;
};

}  // namespace eng
