// The game's readers of a set's level files: the board file and the pieces file, read as the
// level grid reads them, then the first level there is built by the board layer and shown.
#include <array>

#include "FuzzWorld.h"
#include "levels/LevelFiles.h"
#include "levels/LevelGrid.h"
#include "puzzle/Board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    auto files = fuzzworld::split(data, size, 2);
    world.write("xml/F.xml", files[0]);
    world.write("xml/F2.xml", files[1]);
    levelfile::LevelFiles::instance().clear();
    levelfile::SetElements set = levelfile::openSet("F");
    int first = 0;
    for (int n = 1; n <= levelfile::kMaxLevels; ++n) {
        auto i = static_cast<size_t>(n);
        levelfile::BoardGrid board;
        levelfile::PiecesGrid pieces;
        levelfile::readBoard(set.board[i], board);
        levelfile::readPieces(set.pieces[i], pieces);
        std::array<int, levelfile::kFixedColor + 1> boardColors{};
        std::array<int, levelfile::kPieceColors + 1> pieceColors{};
        levelfile::colorList(set.board[i], boardColors, levelfile::kFixedColor);
        levelfile::colorList(set.pieces[i], pieceColors, levelfile::kPieceColors);
        levelfile::distinctColors(set.pieces[i], levelfile::kPieceColors);
        if (!first && set.board[i] && set.pieces[i]) first = n;
    }
    if (first) {
        // The board layer's pictures come from the built resource tree; progress stays in memory.
        static bool resources = (eng::Files::instance().addSearchPath(REEF_RES_DIR), true);
        (void)resources;
        auto level = levelfile::openLevel("F", first);
        if (Board* board = Board::createWithLevel(first, level.board, level.pieces, "F")) {
            world.scene()->addChild(board);
            fuzzworld::World::frames(2);
        }
    }
    world.endInput();
    return 0;
}
