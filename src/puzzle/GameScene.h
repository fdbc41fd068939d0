// The play screen: the level's board over the sea, hidden behind two sliding
// curtains while its controls load, with the title, the hint count and the back,
// settings, restart, hint and video buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/DailyPuzzles.h"
#include "app/PlayScreen.h"
#include "engine/event/Touch.h"
#include "levels/LevelFiles.h"
#include "puzzle/BoardHost.h"
#include "scenery/Backdrop.h"

namespace tinyxml2 {
class XMLElement;
}
namespace eng {
class Button;
class Picture;
class Sprite;
class Text;
class Texture;
class Widget;
enum class TouchPhase;
}  // namespace eng
class Board;

class GameScene : public Backdrop, public BoardHost, public PlayScreen {
 public:
    static constexpr int kBoardTag = 9888;
    static constexpr int kWarmUpCount = 5;

    // A scene holding a new play screen; the caller replaces the running scene with it.
    // A daily run plays the level under the puzzle's name and stores its win under its day key.
    static eng::Scene* createScene(const levelfile::LevelRef& level, const std::optional<DailyRun>& daily = {});
    static GameScene* createWithLevel(const levelfile::LevelRef& level, const std::optional<DailyRun>& daily = {});
    bool initWithLevel(const levelfile::LevelRef& level, const std::optional<DailyRun>& daily);

    void preloadInit();
    void preloadImages(bool open);
    void loadImage(float dt);
    void loadingCallBack(eng::Texture* texture);
    void LoadCsdFile(const std::string& setName);
    void ShowMap();
    void rePlay() override;
    // The window changed shape: the backdrop, the controls, the title and the board are laid
    // out again for it; the board keeps its placed pieces, a held piece goes back to the tray.
    void relayout();
    // The reward of a video this screen asked for (`sender`); any other is ignored.
    void videoSuccess(eng::Ref* sender);

    // Leaving the stage ends "being shown" at once, before the scene is released.
    void onExit() override;

    void setWin(bool won) override { m_isWin = won; }
    // Completion accounting, once per won board, in one save: progress, stars, achievements,
    // the rescue with its hints, the daily day with its hints, and the analytics.
    void recordWin() override;
    // After the win sequence: the results, the rescue or the daily rewards (recording first
    // if the board has not).
    void showWinOutcome() override;
    // The level-selection screen this level came from (the daily puzzles in daily mode).
    void leaveToSelection();
    // Shows the stored hint stock on the count plate, the plate sized to the text by one
    // rule for every update: its width as drawn, less 10, plus the text's.
    void refreshPointNum();

    // The play screen being shown, or null; forgetShown is for leaving it before the scene is replaced.
    static GameScene* shown() { return _gameScene; }
    static void forgetShown() { _gameScene = nullptr; }

    // The level played.
    int level() const { return m_level; }
    const std::string& setName() const { return m_setName; }
    bool isDaily() const { return m_isDaily; }
    const std::string& dailyKey() const { return m_dailyKey; }
    const tinyxml2::XMLElement* boardElement() const { return m_boardElement; }
    const tinyxml2::XMLElement* piecesElement() const { return m_piecesElement; }

    // What is on screen: the board (null until the curtains have opened), the controls of
    // "CSBs/GameScene.csb", the title, the hint count with its plate, the video button.
    Board* board() const { return m_board; }
    eng::Node* controls() const { return m_rootNode; }
    const eng::Text* title() const { return m_title; }
    const eng::Text* hintCount() const { return m_pointNum; }
    const eng::Picture* hintPlate() const { return m_pointImage; }
    eng::Button* videoButton() const { return m_videoButton; }
    // The board is won: the controls are dead.
    bool isWon() const { return m_isWin; }
    // The warm-up loads of the global images: asked for, and done.
    int warmUpRequests() const { return m_requestCount; }
    int warmUpLoads() const { return m_loadCount; }

 protected:
    ~GameScene() override;

 private:
    static GameScene* _gameScene;

    int m_level = 0;
    const tinyxml2::XMLElement* m_boardElement = nullptr;
    const tinyxml2::XMLElement* m_piecesElement = nullptr;
    std::string m_setName;
    bool m_isDaily = false;
    std::string m_dailyKey;
    bool m_isWin = false;
    Board* m_board = nullptr;
    eng::Node* m_rootNode = nullptr;
    eng::Text* m_title = nullptr;
    eng::Picture* m_pointImage = nullptr;
    eng::Text* m_pointNum = nullptr;
    float m_pointPlateWidth = 0;  // "Image_1" as the scene file draws it
    eng::Button* m_videoButton = nullptr;
    eng::Sprite* m_loadLeft = nullptr;
    eng::Sprite* m_loadRight = nullptr;
    int m_requestCount = 0;
    int m_loadCount = 0;

    // What recordWin stored, for showWinOutcome to show.
    struct Completion {
        bool recorded = false;
        bool rescued = false;
        int hints = 0;                     // granted by a rescue or a daily puzzle
        std::vector<std::string> reached;  // achievements reached, in banner order
    };
    Completion m_completion;

    // A new board layer of this level at `z`, placed for the window; false when it cannot be built.
    bool addBoard(int z);
    // Where the board layer lies on this window: scaled and lifted on windows shorter than 1280.
    void placeBoard();
    void placeTitle();
    void placeCurtains();
    void attachButton(const std::string& name, void (GameScene::*action)(eng::Widget*));
    void onHint(eng::Widget*);
    void onBack(eng::Widget*);
    void onSettings(eng::Widget*);
    void onRestart(eng::Widget*);
    void onVideo(eng::Widget*);
};
