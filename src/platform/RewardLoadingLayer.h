// The overlay shown while a rewarded video is requested: a dim full-window panel on
// top of the running scene that swallows every touch, with the loading picture
// turning on it. It removes itself after kLifetime seconds whatever happens, telling
// `expired` just before.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace reward_loading {

inline constexpr float kLifetime = 5.0f;
inline constexpr int kZOrder = 100;

// The panel, added to the running scene; null when no scene runs.
eng::Node* show(std::function<void(eng::Node* panel)> expired);

}  // namespace reward_loading
