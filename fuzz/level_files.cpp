// The game's readers of a set's level files: the board file and the pieces file, read as the
// level grid and the board layer read them.
#include <array>

#include "FuzzWorld.h"
#include "puzzle/level/LevelFiles.h"
#include "puzzle/level/LevelGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    auto files = fuzzworld::split(data, size, 2);
    world.write("xml/F.xml", files[0]);
    world.write("xml/F2.xml", files[1]);
    levelfile::LevelFiles::instance().clear();
    levelfile::SetElements set = levelfile::openSet("F");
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
    }
    levelfile::openLevel("F", 1);
    world.endInput();
    return 0;
}
