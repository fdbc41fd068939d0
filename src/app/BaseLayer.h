// The modal base of dialogs: a full-screen dimmer that swallows every touch
// aimed at what lies below it; the dialog's own widgets on top still get theirs.
#pragma once

#include "engine/scene/Layer.h"

class BaseLayer : public eng::Layer {
 public:
    static BaseLayer* create();
    bool init() override;
};
