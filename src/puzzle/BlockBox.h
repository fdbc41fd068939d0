// The container of one piece in the tray; its children are the piece's cells.
#pragma once

#include "engine/scene/Node.h"

class BlockBox : public eng::Node {
 public:
    static BlockBox* create();
    bool init() override;

    eng::Vec2 m_homePos;  // centre in tray coordinates, where the piece flies back to
    int m_color = 0;
};
