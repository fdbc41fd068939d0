// The level grid of one set, laid over the level scene: twenty level buttons a
// page (four columns, five rows), the page indicator, the set's title and a back
// button. Each level is done, current (the next to play) or locked; done and
// current levels open the play screen.
//
// The set's two level files are read once, when the grid is built; the parsed
// documents live on in levelfile::LevelFiles, so the elements handed to a play
// screen stay valid. The grid is never rebuilt: it ends when its back button
// removes it or its scene is replaced.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/PageView.h"
#include "levels/LevelFormat.h"

namespace tinyxml2 {
class XMLElement;
}
namespace eng {
class Button;
class Text;
}  // namespace eng
class PageControl;

class LevelGridLayer : public eng::Layer {
 public:
    static constexpr int kLevelsPerPage = 20;
    static constexpr int kColumns = 4;

    // `hard`: the set belongs to the difficult group (its button pictures).
    static LevelGridLayer* createWithHard(const std::string& setName, bool hard);
    bool initWithHard(const std::string& setName, bool hard);
    void initXML();
    void initUi();
    void pageViewEvent(eng::PageView* sender, eng::PageView::Event event);

    enum class LevelState { done, current, locked };
    LevelState stateOf(int level) const;

    // --- The set it shows.
    const std::string& setName() const { return m_setName; }
    bool isHard() const { return m_isHard; }
    // The level's board and pieces elements; null where the files have no such level.
    const tinyxml2::XMLElement* boardOf(int level) const { return elementOf(m_boardElements, level); }
    const tinyxml2::XMLElement* piecesOf(int level) const { return elementOf(m_piecesElements, level); }

    // --- Its parts.
    eng::Button* levelButton(int level) const { return elementOf(m_levelButtons, level); }  // null when not shown
    eng::Button* backButton() const { return m_backButton; }
    eng::PageView* pageView() const { return m_pageView; }
    PageControl* pageControl() const { return m_pageControl; }

 private:
    using Elements = std::array<const tinyxml2::XMLElement*, levelfile::kMaxLevels + 1>;
    template <class T>
    static T elementOf(const std::array<T, levelfile::kMaxLevels + 1>& byLevel, int level) {
        return level >= 0 && level <= levelfile::kMaxLevels ? byLevel[static_cast<size_t>(level)] : nullptr;
    }
    eng::Button* makeLevelButton(int level);
    void openLevel(int level);
    void onBack();

    std::string m_setName;
    bool m_isHard = false;
    // Indexed by level number 1..100; null where the files have no such level.
    Elements m_boardElements{};
    Elements m_piecesElements{};
    int m_levelCount = 0;  // board elements in the board file, at most 100
    int m_completed = 0;   // the set's highest completed level, read once
    int m_pageCount = 1;
    int m_startPage = 0;

    eng::Text* m_title = nullptr;
    eng::PageView* m_pageView = nullptr;
    PageControl* m_pageControl = nullptr;
    eng::Button* m_backButton = nullptr;
    std::array<eng::Button*, levelfile::kMaxLevels + 1> m_levelButtons{};  // by level number
};
