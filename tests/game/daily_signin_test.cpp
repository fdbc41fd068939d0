// The seven-day sign-in track: the day boxes, the streak across days, the video
// sign-in, closing and the window fit. Days are simulated with a fixed date.
#include <ctime>
#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "app/Calendar.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Picture.h"
#include "home/HomeScene.h"
#include "rewards/DailyScene.h"
#include "rewards/HintRewardDialog.h"

using namespace eng;

namespace {

// Drives the sign-in screen with taps, the back key and video answers, then checks the saved
// hints, streak and day together with the pictures shown. The usual path is to fix the date, open
// the track and tap the box at dayIndex. Saved values carry over from one sign-in to the next
// within a test, so the order of the days is part of each case.
const std::string kPics = "CSBs/CSBResouse/DailyResouse/";
// Hints for the boxes of days 1 … 7.
const int kRewards[] = {1, 2, 2, 3, 3, 3, 4};

class DailySignIn : public PlayScreenTest {
 protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        // Tests that pick no date of their own run on 1 March 2025. The log is cleared after that,
        // so later log checks see only what the test itself caused.
        setDay(0);
        logsink::clear();
    }
    void TearDown() override {
        // The calendar is one shared instance, so a date left fixed here would leak into the tests
        // that run next.
        Calendar::getInstance()->setClock({});
        PlayScreenTest::TearDown();
    }
    // Day `n` after 1 March 2025.
    static void setDay(int n) {
        // Years count from 1900 and months from 0, so 125 and 2 mean March 2025. mktime carries an
        // overflowing day into the next month: n = 31 gives day 32, which becomes 1 April. Noon
        // with an undecided daylight saving flag keeps a clock change from shifting the date.
        std::tm t{};
        t.tm_year = 125;
        t.tm_mon = 2;
        t.tm_mday = 1 + n;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        std::mktime(&t);
        ASSERT_TRUE(Calendar::getInstance()->setFixedDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday));
    }
    // The track, slid into place unless told (its buttons take touches from then on).
    DailyScene* open(bool settle = true) {
        Stage::instance().replaceScene(DailyScene::createScene());
        auto* screen = dynamic_cast<DailyScene*>(running());
        EXPECT_NE(screen, nullptr);
        if (settle) frames(61);
        return screen;
    }
    // Opens the track on day `n`, taps the box it offers and returns the hints gained.
    int signOnDay(int n) {
        setDay(n);
        DailyScene* screen = open();
        // Read after opening and before the tap, so the result is the gain of this tap alone,
        // whatever earlier days added. It is 0 when the day is already signed.
        int before = saved::get(keys::pointOut);
        tap(screen->dayButton(screen->dayIndex()));
        return saved::get(keys::pointOut) - before;
    }
    // Looks at the direct children only and gives null when no dialog is up, which tests use to
    // show that nothing was granted.
    static HintRewardDialog* rewardOn(DailyScene* screen) {
        for (Node* c : screen->getChildren())
            if (auto* r = dynamic_cast<HintRewardDialog*>(c)) return r;
        return nullptr;
    }
    static std::string look(DailyScene* s, int i) { return s->dayButton(i)->getNormalPicture(); }
    static std::string boxLook(DailyScene* s, int i) { return s->dayBox(i)->getPictureName(); }
    static std::string label(DailyScene* s, int i) { return s->dayLabel(i)->getPictureName(); }
    static bool todayMarked(DailyScene* s, int i) {
        // Today's mark is the yellow box and the "Today" label together; one without the other
        // does not count.
        return boxLook(s, i) == kPics + "dailyyellow.png" && label(s, i) == kPics + "Today.png";
    }
};

TEST_F(DailySignIn, TheFirstSignInIsDayOneForOneHint) {
    DailyScene* screen = open();
    EXPECT_EQ(screen->dayIndex(), 0);
    EXPECT_TRUE(todayMarked(screen, 0));
    EXPECT_EQ(look(screen, 0), kPics + "dailyOK.png");
    for (int i = 1; i < DailyScene::kDays; ++i) {
        EXPECT_EQ(boxLook(screen, i), kPics + "dailyBlue.png") << i;
        // Boxes are indexed from 0 but labelled from 1, so index 1 shows Day2.png.
        EXPECT_EQ(label(screen, i), kPics + "Day" + std::to_string(i + 1) + ".png") << i;
        EXPECT_EQ(look(screen, i), kPics + "dailyOKG.png") << i;
    }
    for (int i = 0; i < DailyScene::kDays; ++i) {
        BitmapText* amount = nullptr;
        for (Node* c : screen->dayBox(i)->getChildren())
            if (auto* t = dynamic_cast<BitmapText*>(c)) amount = t;
        ASSERT_NE(amount, nullptr) << i;
        EXPECT_EQ(amount->getString(), "X" + std::to_string(kRewards[i])) << i;
        EXPECT_EQ(amount->getPositionY(), screen->dayButton(i)->getPositionY() + 50) << i;
    }
    // No platform, no video: the scene file's note stays, the video button stays hidden.
    EXPECT_FALSE(screen->videoButton()->isVisible());
    EXPECT_TRUE(screen->jigsaw()->isVisible());

    Button* today = screen->dayButton(0);
    tap(today);
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    EXPECT_EQ(saved::get(keys::continueDay), 1);
    EXPECT_EQ(saved::get(keys::lastDailyDay), Calendar::getInstance()->todayValue());
    EXPECT_EQ(today->getNormalPicture(), kPics + "tick.png");
    EXPECT_FALSE(today->isEnabled());
    EXPECT_EQ(today->getContentSize(), Size(97, 88));
    HintRewardDialog* reward = rewardOn(screen);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->count(), 1);
    EXPECT_EQ(reward->source(), navigation::HintSource::signIn);
    EXPECT_EQ(reward->getLocalZOrder(), 10000);
    EXPECT_TRUE(logsink::contains("--->1"));
    // propsLeft is the stock after the grant: 0 before, plus 1 for the first day. Later tests
    // search for this word to tell whether a sign-in was reported.
    EXPECT_TRUE(logsink::contains("[{\"propsId\":\"PointOut\",\"propsLeft\":1}]"));

    tap(today);  // signed: the tick takes no touch
    EXPECT_EQ(saved::get(keys::pointOut), 1);
}

TEST_F(DailySignIn, SevenDaysInARowWalkTheTrackThenItStartsAgain) {
    // Eight days, one more than the track holds: on the last, d = 7 gives index 0, no ticks are
    // expected and the reward is back to 1 hint.
    for (int d = 0; d <= DailyScene::kDays; ++d) {
        setDay(d);
        DailyScene* screen = open();
        int index = d % DailyScene::kDays;
        ASSERT_EQ(screen->dayIndex(), index) << d;
        for (int i = 0; i < index; ++i) EXPECT_EQ(look(screen, i), kPics + "tick.png") << d << " " << i;
        EXPECT_TRUE(todayMarked(screen, index)) << d;
        // This opens the track afresh for the same day, so the screen pointer above must not be
        // used after it.
        EXPECT_EQ(signOnDay(d), kRewards[index]) << d;
        // The stored streak does not wrap with the track: on the eighth day it is 8 while the box
        // is the first again.
        EXPECT_EQ(saved::get(keys::continueDay), d + 1);
    }
}

// However the sign-ins arrive, a day rewards once: here a second track, opened over the first
// (a double tap on the way in), is signed, closed, and the first one's box tapped as well.
TEST_F(DailySignIn, SigningInTwiceTheSameDayRewardsOnce) {
    DailyScene* first = open();
    DailyScene* second = DailyScene::create();
    // Added on top instead of replacing the scene, so the first track stays alive with the state
    // it had when it opened.
    Stage::instance().getRunningScene()->addChild(second);
    frames(61);
    tap(second->dayButton(0));
    ASSERT_EQ(saved::get(keys::pointOut), 1);
    second->removeFromParent();
    frames(1);
    logsink::clear();
    // The first track still offers the day, so the refusal below has to come from the saved date
    // and not from a disabled button.
    ASSERT_TRUE(first->dayButton(0)->isEnabled());
    tap(first->dayButton(0));
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    EXPECT_EQ(saved::get(keys::continueDay), 1);
    EXPECT_EQ(rewardOn(first), nullptr);
    EXPECT_FALSE(logsink::contains("propsLeft"));
}

TEST_F(DailySignIn, AMissedDayStartsTheTrackAgainWithoutTicks) {
    signOnDay(0);
    signOnDay(1);
    // Day 2 is skipped: the last sign-in was on day 1, so the streak is broken.
    setDay(3);
    DailyScene* screen = open();
    EXPECT_EQ(screen->dayIndex(), 0);
    EXPECT_TRUE(todayMarked(screen, 0));
    for (int i = 1; i < DailyScene::kDays; ++i) EXPECT_EQ(look(screen, i), kPics + "dailyOKG.png") << i;
    EXPECT_EQ(signOnDay(3), 1);
    EXPECT_EQ(saved::get(keys::continueDay), 1);
    // The day after the restart offers the second box, so the new streak counts on from 1.
    setDay(4);
    EXPECT_EQ(open()->dayIndex(), 1);
}

TEST_F(DailySignIn, ReopenedTheSameDayTodayKeepsItsMarkAndItsTick) {
    for (int d = 0; d < 3; ++d) signOnDay(d);
    // Still on day 2 with a streak of 3, so dayIndex has moved on to 3 while today's box is index
    // 2.
    DailyScene* screen = open();
    EXPECT_EQ(screen->dayIndex(), 3);  // tomorrow's box
    EXPECT_TRUE(todayMarked(screen, 2));
    EXPECT_EQ(look(screen, 2), kPics + "tick.png");
    EXPECT_FALSE(todayMarked(screen, 3));
    int stock = saved::get(keys::pointOut);
    // Taps all the boxes, today's tick and tomorrow's box included; none may add a hint.
    for (int i = 0; i < DailyScene::kDays; ++i) tap(screen->dayButton(i));
    EXPECT_EQ(saved::get(keys::pointOut), stock);
    EXPECT_EQ(rewardOn(screen), nullptr);
}

TEST_F(DailySignIn, AfterTheSeventhDayTheSameDayShowsNoMarkAndNoTicks) {
    for (int d = 0; d < DailyScene::kDays; ++d) signOnDay(d);
    DailyScene* screen = open();
    // The streak is 7 and 7 % 7 is 0, so the track already shows its next round although the date
    // is still the seventh day. Today's box therefore has no place on it to be marked or ticked.
    EXPECT_EQ(screen->dayIndex(), 0);
    for (int i = 0; i < DailyScene::kDays; ++i) {
        EXPECT_FALSE(todayMarked(screen, i)) << i;
        EXPECT_NE(look(screen, i), kPics + "tick.png") << i;
    }
    EXPECT_EQ(label(screen, 0), kPics + "Day1.png");
}

TEST_F(DailySignIn, AVideoSignsInForOneHintMoreOnlyWhileTheDayIsOpen) {
    signOnDay(0);
    signOnDay(1);
    setDay(2);
    // Set before the track opens, because the video button is expected to be visible as soon as it
    // has settled.
    videosReady(true);
    DailyScene* screen = open();
    int stock = saved::get(keys::pointOut);
    logsink::clear();
    ASSERT_TRUE(screen->videoButton()->isVisible());
    tap(screen->videoButton());
    answerVideo(1);
    frames(1);
    // The first two days gave 1 + 2 hints, so the stock goes from 3 to 6.
    EXPECT_EQ(saved::get(keys::pointOut), stock + 3);  // day 3 gives 2, the video one more
    EXPECT_EQ(saved::get(keys::continueDay), 3);
    EXPECT_FALSE(screen->dayButton(2)->isEnabled());
    HintRewardDialog* reward = rewardOn(screen);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->count(), 3);
    EXPECT_EQ(reward->source(), navigation::HintSource::video);
    EXPECT_FALSE(logsink::contains("propsLeft"));  // no analytics for the video sign-in
    EXPECT_TRUE(screen->jigsaw()->isVisible());
    EXPECT_FALSE(screen->videoButton()->isVisible());

    // The button is hidden by now, so the video is requested directly to bring a second answer to
    // a track whose day is signed.
    SDKUtil::getInstance()->playRewardAD(RewardADType::over1, screen);
    answerVideo(1);
    frames(1);  // signed: nothing more
    EXPECT_EQ(saved::get(keys::pointOut), stock + 3);

    EXPECT_EQ(signOnDay(3), 3);
    // signOnDay replaced the scene, so the pointer has to be fetched again before the track is
    // used.
    screen = dynamic_cast<DailyScene*>(running());
    // Shown by hand so that the hidden check below proves the video answer itself puts the button
    // away.
    screen->videoButton()->setVisible(true);
    SDKUtil::getInstance()->playRewardAD(RewardADType::over1, screen);
    answerVideo(1);
    frames(1);  // after a plain sign-in the video gives nothing
    EXPECT_EQ(saved::get(keys::continueDay), 4);
    EXPECT_FALSE(screen->videoButton()->isVisible());
    EXPECT_TRUE(screen->jigsaw()->isVisible());
}

TEST_F(DailySignIn, TheStreakGoesOnAcrossTheTurnOfTheYear) {
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2024, 12, 30));
    tap(open()->dayButton(0));
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2024, 12, 31));
    DailyScene* screen = open();
    EXPECT_EQ(screen->dayIndex(), 1);
    tap(screen->dayButton(1));
    // 31 December 2024 has day value 366 and 1 January 2025 has 1, so the day values alone would
    // break the streak. The full date saved beside them keeps it going.
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2025, 1, 1));
    screen = open();
    EXPECT_EQ(screen->dayIndex(), 2);
    tap(screen->dayButton(2));
    EXPECT_EQ(saved::get(keys::continueDay), 3);
}

// Launches on a table of dates: a sign-in exactly one calendar day after the last continues the
// streak across months and years; any later day starts it again; an earlier day (the clock moved
// back) offers nothing and leaves the recorded date alone. An older file holds the day values alone.
TEST_F(DailySignIn, DateSequencesGiveExactlyTheSignInsOwed) {
    struct Date {
        int y, m, d;
    };
    struct Case {
        const char* name;
        // A day of 0 stands for a file with no sign-in yet.
        int oldDay, oldStreak;  // an older file's "LastDailyDay" and "continueDay"
        std::vector<Date> launches;
        // Runs in step with launches, so both lists need the same length.
        std::vector<int> hints;  // signed in at each launch; 0: nothing offered
        int streak;
    };
    const Date a{2025, 3, 10}, b{2025, 3, 11};
    // In the first older-file case, 69 is 10 March 2025, the day before the first launch. The
    // streak of 3 continues at box index 3 for 3 hints, then index 4 for 3 more, ending at 5. In
    // the alternating case only the first a and the first b pay: each later a lies before the
    // recorded b, and each later b is the recorded day itself.
    const Case cases[] = {
        {"new year", 0, 0, {{2024, 12, 30}, {2024, 12, 31}, {2025, 1, 1}}, {1, 2, 2}, 3},
        {"leap day", 0, 0, {{2024, 2, 28}, {2024, 2, 29}, {2024, 3, 1}}, {1, 2, 2}, 3},
        {"no leap day", 0, 0, {{2025, 2, 28}, {2025, 3, 1}}, {1, 2}, 2},
        {"a year later to the day", 0, 0, {{2025, 3, 10}, {2026, 3, 10}}, {1, 1}, 1},
        {"a year and a day later", 0, 0, {{2025, 3, 10}, {2026, 3, 11}}, {1, 1}, 1},
        {"clock moved back", 0, 0, {{2025, 3, 10}, {2025, 3, 9}, {2025, 3, 10}, {2025, 3, 11}}, {1, 0, 0, 2}, 2},
        {"two dates alternating", 0, 0, {a, b, a, b, a, b, a, b}, {1, 2, 0, 0, 0, 0, 0, 0}, 2},
        {"older file, signed the day before", 69, 3, {{2025, 3, 11}, {2025, 3, 12}}, {3, 3}, 5},
        {"older file, signed that day", 69, 3, {{2025, 3, 10}, {2025, 3, 11}}, {0, 3}, 4},
    };
    Calendar* tool = Calendar::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one settings store, so all three values are reset. A full date of 0
        // makes the day value count alone, as in an older file.
        saved::set(keys::lastDailyDay, c.oldDay);
        saved::setInt("LastDailyDays", 0);
        saved::set(keys::continueDay, c.oldStreak);
        for (size_t i = 0; i < c.launches.size(); ++i) {
            // Each launch starts from reopened settings, so the streak has to survive in what was
            // stored.
            settings.reopen();
            ASSERT_TRUE(tool->setFixedDate(c.launches[i].y, c.launches[i].m, c.launches[i].d));
            DailyScene* screen = open();
            int before = saved::get(keys::pointOut);
            tap(screen->dayButton(screen->dayIndex()));
            EXPECT_EQ(saved::get(keys::pointOut) - before, c.hints[i]) << "launch " << i;
            // With nothing offered, the recorded date may differ from today, as on 9 March after a
            // sign-in on 10 March, so the checks below apply only to paid launches.
            if (c.hints[i] == 0) continue;
            EXPECT_EQ(saved::get(keys::lastDailyDay), tool->todayValue()) << "launch " << i;
            EXPECT_EQ(saved::getInt("LastDailyDays", 0), tool->todayDays()) << "launch " << i;
        }
        EXPECT_EQ(saved::get(keys::continueDay), c.streak);
    }
}

TEST_F(DailySignIn, ClosingSlidesAwayThenGoesHomeOnce) {
    // Counted before the track opens, so the checks compare against whatever else is listening.
    int observers = NotificationCenter::instance().observerCount("RewardADCallBack");
    DailyScene* screen = open();
    EXPECT_EQ(NotificationCenter::instance().observerCount("RewardADCallBack"), observers + 1);
    frames(60);
    audio->clear();
    tap(screen->panel()->findByName("Button_1"));
    backKey();  // already leaving: no second sequence, no sound
    // The close button plays the click and the back key plays Transition.mp3, as the second half
    // shows, so a lone click means the key was ignored.
    EXPECT_EQ(audio->effects(), std::vector<std::string>{"Audio/click.mp3"});
    // The two checks bracket the switch: after 119 frames the track is still running, and two
    // frames later home has replaced it.
    frames(119);
    EXPECT_EQ(running(), screen);
    frames(2);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    frames(1);
    EXPECT_EQ(NotificationCenter::instance().observerCount("RewardADCallBack"), observers);

    screen = open();
    audio->clear();
    backKey();
    EXPECT_EQ(audio->effects(), std::vector<std::string>{"Audio/Transition.mp3"});
    frames(121);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(DailySignIn, TheTrackFitsTheWindowAndGlidesIn) {
    // At 1422 the track is raised by half the extra height, (1422 - 1280) / 2 = 71. At 1067 the
    // scale is 1 - (0.7498 - 0.625), about 0.875, and the 800 wide track is centred by 800 * 0.125
    // / 2, about 50.
    struct Case {
        float height, scale, x, y;
    } cases[] = {{1422, 1.0f, 0, 71}, {1067, 1 - (800.0f / 1067 - 0.625f), 50, 0}, {1280, 1.0f, 0, 0}};
    for (const Case& c : cases) {
        window(c.height);
        // Not settled, so the starting height and the zero opacity can be read before the glide
        // moves the panel.
        DailyScene* screen = open(false);
        EXPECT_NEAR(screen->root()->getScale(), c.scale, 1e-4) << c.height;
        EXPECT_NEAR(screen->root()->getPositionX(), c.x, 0.5) << c.height;
        EXPECT_NEAR(screen->root()->getPositionY(), c.y, 0.5) << c.height;
        float startY = screen->panel()->getPositionY();
        EXPECT_EQ(screen->panel()->getOpacity(), 0);
        frames(60);
        EXPECT_EQ(screen->panel()->getOpacity(), 255);
        EXPECT_NEAR(screen->panel()->getPositionY(), startY - 150, 1e-3);
    }
}

}  // namespace
