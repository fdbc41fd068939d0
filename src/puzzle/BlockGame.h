// The board layer: one level as hexagon cells in the upper part of the screen
// and, below, the tray with every piece at half size. It owns the tables through
// which dragging, the hint, the win sequence and the restart reach cells and
// pieces. One board layer exists at a time; the class tables describe it and are
// cleared when it goes away.
#pragma once

#include <string>

#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "levels/LevelFormat.h"
#include "puzzle/BlockBox.h"
#include "puzzle/BlockCell.h"
#include "puzzle/MoveBox.h"

namespace tinyxml2 {
class XMLElement;
}

class BlockGame : public eng::Layer {
 public:
    static constexpr int kBoxTagBase = 500;     // a piece's box is the tray child tagged colour + 500
    static constexpr int kShadowTagBase = 18000;
    static constexpr float kHeldScale = 2.0f;
    static constexpr int kHeldZ = 100;
    static constexpr int kTrayZ = 10;
    static constexpr float kSnapDistance = 38.0f;
    static constexpr float kReturnTime = 0.2f;

    static BlockGame* creatWithLevel(int level, const tinyxml2::XMLElement* board,
                                     const tinyxml2::XMLElement* pieces, const std::string& setName);
    virtual bool initWithSurfaceChild(int level, const tinyxml2::XMLElement* board,
                                      const tinyxml2::XMLElement* pieces, const std::string& setName);
    void initMap(int level, int unused);
    eng::Vec2 autoVec();
    void initTouchBar();

    // Dragging.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    void onTouchesEnded(eng::Touch* touch, eng::Event* event);
    void onTouchesCancelled(eng::Touch* touch, eng::Event* event);

    // The window changed shape: the board is centred again and the tray placed for it, the
    // placed pieces stay placed, a held or flying piece is put back in the tray at once.
    void relayout();

    // Hint, win, restart.
    void doPodintOut();
    void winAction();
    void reTry();

    // Calls f on every board cell, rows top to bottom, columns left to right.
    template <class F>
    static void forEachCell(F&& f) {
        for (auto& row : BlockBgArr)
            for (BlockCell* cell : row)
                if (cell) f(cell);
    }

    // The box of a colour's piece, or null.
    BlockBox* boxOfColor(int color) const;
    // Snap distance on this window: 38 points, scaled down on windows shorter than 1280.
    static float snapDistance();

    int m_colorCount = 0;
    eng::Node* m_touchBar = nullptr;
    BlockBox* m_holdBox = nullptr;
    eng::Sprite* m_finger = nullptr;
    bool m_canPlace = false;
    eng::Sprite* m_bottomSprites[levelfile::kBoardRows][levelfile::kBoardCols] = {};
    const tinyxml2::XMLElement* m_mapElement = nullptr;
    const tinyxml2::XMLElement* m_barElement = nullptr;
    int m_barColors[13] = {};
    int m_mapColors[14] = {};
    bool m_hintedColors[13] = {};
    bool m_isBusy = false;
    bool m_isWinning = false;
    bool m_isSolved = false;

    static int m_level;
    static BlockCell* BlockBgArr[levelfile::kBoardRows][levelfile::kBoardCols];
    static MoveBox* MoveBoxArr[13][levelfile::kMaxCellsPerColor];

 protected:
    ~BlockGame() override;

 private:
    static void clearTables();
    eng::Vec2 boardPosition(int row, int col, float cw, float ch) const;
    void lift(BlockBox* box, eng::Vec2 at);
    void addShadows(BlockBox* box);
    void removeShadows(BlockBox* box);
    void flyHome(BlockBox* box, bool playWrongSound);
    // Marks the free cells the held piece would fill if dropped now: each of its cells on its
    // nearest free cell within the snap distance, no two on the same one, the piece's own shape
    // kept. Marks nothing and returns false when the drop would not hold.
    bool markLanding();
    bool boardFull() const;
    eng::Sprite* makeFinger();
};
