// The container of one piece in the tray; its children are the piece's cells.
#pragma once

#include "engine/scene/Node.h"

class TrayPiece : public eng::Node {
 public:
    static TrayPiece* create();
    bool init() override;

    // The piece's colour number (1 …), which also tags it in the tray.
    int pieceColor() const { return m_color; }
    void setPieceColor(int color) { m_color = color; }
    // Centre in tray coordinates, where the piece flies back to.
    eng::Vec2 homePosition() const { return m_homePos; }
    void setHomePosition(eng::Vec2 at) { m_homePos = at; }

 private:
    eng::Vec2 m_homePos;
    int m_color = 0;
};
