// The modal base of dialogs: a full-screen dimmer that swallows every touch
// aimed at what lies below it; the dialog's own widgets on top still get theirs.
// The back key closes it while it is the dialog on top (see TopDialog.h).
#pragma once

#include "app/TopDialog.h"
#include "engine/scene/Layer.h"

class BaseLayer : public eng::Layer, public BackClosable {
 public:
    static BaseLayer* create();
    bool init() override;
    // Removes the dialog at once; dialogs with a close of their own run that instead.
    bool closeByBack() override;
};
