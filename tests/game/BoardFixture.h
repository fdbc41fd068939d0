// Scenario tests of the board layer: a level from the fixture files in
// tests/game/data/board, built on a stage of the chosen height, driven through
// the engine's touch dispatcher exactly as a player's finger would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "TempSettings.h"
#include "app/AudioPlayer.h"
#include "app/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/audio/recording/RecordingAudio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"
#include "levels/LevelFiles.h"
#include "puzzle/Board.h"
#include "puzzle/BoardHost.h"

// Stands in for the play screen: records the win flag and when completion came.
class RecordingHost : public eng::Layer, public BoardHost {
 public:
    static RecordingHost* create() { return eng::createNode<RecordingHost>(); }
    void setWin(bool won) override { win = won; }
    void recordWin() override {
        ++recordCalls;
        recordTime = eng::Stage::instance().getTotalTime();
    }
    void showWinOutcome() override {
        ++overCalls;
        overTime = eng::Stage::instance().getTotalTime();
    }
    bool win = false;
    int recordCalls = 0;
    double recordTime = -1;
    int overCalls = 0;
    double overTime = -1;
};

class BoardTest : public ::testing::Test {
 protected:
    void SetUp() override {
        auto recording = std::make_unique<eng::RecordingAudio>();
        audio = recording.get();
        eng::Audio::instance().setBackend(std::move(recording));
        eng::Files& files = eng::Files::instance();
        files.reset();
        files.setRoot(REEF_TEST_DATA "/board");
        files.addSearchPath(REEF_RES_DIR);
        eng::Stage::instance().reset();
        eng::logsink::setEcho(false);
    }
    void TearDown() override {
        eng::Stage::instance().reset();
        levelfile::LevelFiles::instance().clear();
        eng::Files::instance().reset();
        eng::Audio::instance().setBackend(nullptr);
        eng::logsink::setEcho(true);
    }

    // Builds level `level` of the fixture set `set` on a window `height` points high.
    Board* open(const std::string& set, int level, float height = 1280) {
        eng::Stage& stage = eng::Stage::instance();
        stage.setView("test", {800, height});
        stage.setDesignResolutionSize({800, 1280});
        eng::Scene* scene = eng::Scene::create();
        stage.runWithScene(scene);
        host = RecordingHost::create();
        scene->addChild(host);
        auto lv = levelfile::openLevel(set, level);
        board = Board::createWithLevel(level, lv.board, lv.pieces, set);
        if (board) host->addChild(board);
        audio->clear();
        return board;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Stage::instance().step(1.0f / 60.0f);
    }
    static void press(eng::Vec2 p) { eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::began, p); }
    static void move(eng::Vec2 p) { eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::moved, p); }
    static void release(eng::Vec2 p) { eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::ended, p); }

    TrayPiece* box(int color) const { return board->boxOfColor(color); }
    eng::Vec2 boxInWorld(int color) const { return board->tray()->convertToWorldSpace(box(color)->getPosition()); }
    static eng::Vec2 centre(const eng::Node* n) {
        eng::Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    BoardCell* cell(int row, int col) const { return board->cellAt(row, col); }

    // The move that puts a lifted piece's cells on the board cells of its own
    // solution colour: the translation from its first cell to one of them that
    // carries every cell onto that colour.
    eng::Vec2 solutionOffset(int color) const {
        PieceCell* first = board->pieceCells(color)[0];
        std::optional<eng::Vec2> found;
        board->forEachCell([&](const BoardCell* target) {
            if (found || target->color() != color) return;
            eng::Vec2 t = centre(target) - centre(first);
            bool fits = true;
            for (PieceCell* m : board->pieceCells(color)) {
                bool hit = false;
                board->forEachCell([&](const BoardCell* c) {
                    // The drawn grid's half step is ch/2 against a row step of ch - 1, so an
                    // odd column shift lands a point off: well inside the snap distance.
                    if (c->color() == color && (centre(c) - centre(m) - t).length() < 5) hit = true;
                });
                fits = fits && hit;
            }
            if (fits) found = t;
        });
        if (found) return *found;
        ADD_FAILURE() << "no solution place for colour " << color;
        return {};
    }

    // Drags a tray piece to its solution place and lets go.
    void placeOnSolution(int color) {
        eng::Vec2 start = boxInWorld(color);
        press(start);
        move(start + eng::Vec2(1, 1));
        move(start + eng::Vec2(1, 1) + solutionOffset(color));
        release(start + eng::Vec2(1, 1) + solutionOffset(color));
    }

    TempSettings settings{"board"};
    eng::RecordingAudio* audio = nullptr;
    RecordingHost* host = nullptr;
    Board* board = nullptr;
};
