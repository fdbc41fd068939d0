// The seven-day sign-in track ("CSBs/DailyScene.csb"). Once a calendar day the
// player taps today's box for hints; a sign-in the day after the last one goes on
// along the track, otherwise it starts again at day 1. With a rewarded video ready
// the player may sign in by watching one instead, for one hint more.
//
// The screen observes "RewardADCallBack" from creation to destruction and signs in
// only for the video it asked for itself; closing
// (close button or back key) slides the panel away and returns home.
#pragma once

#include <array>

#include "scenery/Backdrop.h"

namespace eng {
class Button;
class Node;
class Picture;
class Scene;
}  // namespace eng

class DailyScene : public Backdrop {
 public:
    static constexpr int kDays = 7;
    // Hints for day boxes 1 … 7; a sign-in by video gives one more.
    static constexpr std::array<int, kDays> dailyRewards{1, 2, 2, 3, 3, 3, 4};

    static eng::Scene* createScene();
    static DailyScene* create();
    bool init() override;
    // False (logged) when the scene file gives no panel.
    bool initUi();

    // The video sign-in, for a video this screen asked for (`sender`) only.
    void videoSuccess(eng::Ref* sender);
    // The leaving animation, then home; the back key also plays the transition sound.
    void close(bool byBackKey);

    // Day box i (0 … 6), its sign-in button and its day label; null when missing.
    eng::Picture* dayBox(int i) const;
    eng::Button* dayButton(int i) const;
    eng::Picture* dayLabel(int i) const;

    int dayIndex() const { return m_dayIndex; }  // the box a sign-in now would mark

    // --- Its parts.
    eng::Node* root() const { return m_root; }
    eng::Node* panel() const { return m_panel; }  // "shopBG_1"
    eng::Button* videoButton() const { return m_videoButton; }
    eng::Node* jigsaw() const { return m_jigsaw; }  // hidden while the video sign-in is offered

 private:
    void layOutDays();
    void offerVideoSignIn();
    // Streak, day value and the tick on box `day`: what every sign-in does.
    void markSigned(int day);
    void signIn(int day);

    eng::Node* m_root = nullptr;
    eng::Node* m_panel = nullptr;
    eng::Button* m_videoButton = nullptr;
    eng::Node* m_jigsaw = nullptr;
    int m_dayIndex = 0;
    bool m_closing = false;
};
