// The results layer over the play screen after a won level of a set: how much of
// the set is done, replay, the next level (the level list after level 80) and,
// when the platform has one ready, a video for one more hint. Players with ten
// stars or more may first get the large video offer, and every fifth results
// layer asks for an interstitial. Star-count achievements reached by this win
// are announced here (the play screen records them with the win).
//
// Created by the play screen, which sets the level and adds it on top; lives
// until the replay removes it or the next level replaces the scene. Each video it
// asked for grants one hint when earned ("RewardADCallBack" carrying this layer).
#pragma once

#include <string>

#include "app/BaseLayer.h"
#include "app/MissionBanner.h"

namespace eng {
class BitmapText;
class Button;
class Panel;
class Sprite;
}  // namespace eng
class FatFish;

class ResultsLayer : public BaseLayer {
 public:
    static constexpr int kOfferStars = 10;  // stars from which the large offer and interstitials apply

    static ResultsLayer* createWithLevel(const std::string& setName);
    bool initWithLevel(const std::string& setName);
    // The won level; read by the next-level action.
    void setLevel(int level) { m_level = level; }

    void videoSuccess(eng::Ref* sender);
    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id, 99999); }
    // A star achievement this win reached: its banner, with the fish and the star shown.
    void announce(const std::string& id);
    // The set's next level in a new play screen.
    void goToNextMission();

    // --- The video offers (each checks nothing itself; the build decides which applies).
    void showLargeOffer();
    void showSmallVideoButton();
    // The row without the video button: replay and next move over to stay centred.
    void collapseButtons();
    // The back key waves the large offer away; otherwise it passes to the play screen.
    bool closeByBack() override;

    // --- What it shows, for its tests and the soak run.
    int level() const { return m_level; }
    bool isBusy() const { return m_busy; }  // a replay is under way
    const MissionBanner& banners() const { return m_banners; }
    eng::Node* root() const { return m_rootNode; }  // null when the scene file did not load
    eng::Node* star() const { return m_star; }
    eng::BitmapText* percent() const { return m_percent; }
    eng::Button* replayButton() const { return m_replayButton; }
    eng::Button* nextButton() const { return m_nextButton; }
    eng::Button* videoButton() const { return m_videoButton; }  // null once removed
    // The large offer's dimmer and button while it is up, else null.
    eng::Panel* offerPanel() const { return m_offerPanel; }
    eng::Button* offerButton() const { return m_offerButton; }

 protected:
    ~ResultsLayer() override;

 private:
    // The scene file and its nodes; false when the file or one of its nodes is missing.
    bool buildScreen();
    void onReplay();
    void onNext();
    void onSmallVideo();
    void onLargeVideo();
    void dismissLargeOffer();
    void removeLargeOffer();
    void requestInterstitial();

    std::string m_setName;
    int m_level = 0;
    bool m_busy = false;
    MissionBanner m_banners;

    eng::Node* m_rootNode = nullptr;
    eng::Node* m_star = nullptr;
    FatFish* m_fatFish = nullptr;
    eng::BitmapText* m_percent = nullptr;
    eng::Button* m_replayButton = nullptr;
    eng::Button* m_nextButton = nullptr;
    eng::Button* m_videoButton = nullptr;

    eng::Panel* m_offerPanel = nullptr;
    eng::Sprite* m_offerGlow = nullptr;
    eng::Button* m_offerButton = nullptr;
};
