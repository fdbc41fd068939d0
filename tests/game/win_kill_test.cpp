// The game killed at random write steps while it wins levels through the play
// screen: whatever the reopened store holds must add up. Every star belongs to a
// first completion, every achievement counter agrees with what it counts, and
// every hint with the wins that granted it. A claim and a sign-in killed at any
// step land whole or not at all.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "PlayScreenFixture.h"
#include "app/Achievements.h"
#include "app/Calendar.h"
#include "engine/base/SettingsStore.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelSets.h"
#include "rewards/AchievementScene.h"
#include "rewards/DailyScene.h"
#include "tests/engine/FaultyFileSystem.h"

using namespace eng;

namespace {

constexpr int kKilled = 77;  // the child's exit status when the write-step hook ends it
constexpr int kToday = 357;  // 2026-12-23
constexpr int kFirstStars = 76;
constexpr int kFirstHints = 5;

class WinKills : public PlayScreenTest {
 protected:
    void TearDown() override {
        SettingsStore::instance().setFileSystem(nullptr);
        Calendar::getInstance()->setClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        PlayScreenTest::TearDown();
    }

    // A kill, unlike a power cut, keeps every byte written, so a folder in memory shows the
    // same as one on disk and spares the disk's syncs.
    static std::filesystem::path killFolder() {
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        return base / ("reef-win-kills-" + std::to_string(::getpid()));
    }

    // PRAWN done up to 76 with its stars and counters; UNLOCK_EASY (20 stars) long claimed.
    void seed() const {
        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir.string()));
        SettingsStore::Batch batch(store);
        store.setInt("PRAWN", kFirstStars);
        store.setInt("StarNumber", kFirstStars);
        for (const char* id : achievements::starNames) store.setInt(keys::achievementProgressKey(id), kFirstStars);
        store.setInt(keys::achievementStateKey("UNLOCK_EASY"), achievements::claimed);
        store.setInt("PointOut", kFirstHints);
        store.setBool("firstTime", false);
    }

    // The child: wins levels until the hook ends it at its `killAt`-th write step.
    [[noreturn]] void playUntilKilled(unsigned seed, int killAt) {
        // A forked child has no picture-loading thread: pictures let go since the warm-up decode here.
        eng::Stage::instance().textures().setDecodeOnMainThread(1.0);
        int steps = 0;
        SettingsStore& store = SettingsStore::instance();
        if (!store.open(m_dir.string())) ::_exit(2);
        store.setWriteStepHook([&steps, killAt](SettingsStore::WriteStep) {
            if (++steps == killAt) ::_exit(kKilled);
        });
        if (!Calendar::getInstance()->setFixedDate(2026, 12, 23)) ::_exit(3);
        std::mt19937 rng(seed);
        for (int round = 0; round < 50; ++round) {
            GameScene* game = openNext(rng);
            if (!game || !game->board()) ::_exit(4);
            if (game->board()->isSolved()) {  // a completed level opens solved: restart it
                tap(game->controls()->findByName("Button_2_0_4"));
                frames(40);
            }
            if (!solve(game->board())) ::_exit(5);
            // Back at once, during the sequence, or after the results or the rescue have come up.
            frames(static_cast<int>(rng() % 4 == 0 ? 200 + rng() % 100 : rng() % 60));
            if (rng() % 3 == 0) backKey();
        }
        ::_exit(6);  // never killed: the kill points are too far apart
    }

    // The first set not done yet, its next level; sometimes a done level again, or an easy daily puzzle.
    GameScene* openNext(std::mt19937& rng) {
        int kind = static_cast<int>(rng() % 10);
        if (kind < 2) return play("Easy", static_cast<int>(rng() % 80) + 1, true);
        for (const std::string& set : levelfile::namesOf(levelfile::Group::easy)) {
            int done = saved::getInt(set, 0);
            if (kind == 2 && done > 0) return play(set, static_cast<int>(rng() % static_cast<unsigned>(done)) + 1);
            if (done < 80) return play(set, done + 1);
        }
        return play("PRAWN", 80);
    }

    // Every screen of the loop once, in the fixture's own store, so that the children find
    // their pictures and files loaded.
    void warmUp() {
        for (auto [set, level, daily] : {std::tuple{"PRAWN", 2, false}, {"Easy", 1, true}, {"STARFISH", 80, false}}) {
            GameScene* game = play(set, level, daily);
            ASSERT_TRUE(game && solve(game->board()));
            frames(300);
            backKey();
            frames(1);
        }
    }

    static void claimUnlockEasy() {
        auto* screen = AchievementScene::create();
        if (!screen) ::_exit(4);
        Stage::instance().replaceScene(Scene::createWith(screen));
        frames(61);
        tap(screen->scrollView()->getInnerContainer()->getChildByName("UNLOCK_EASY"));
    }
    static void signIn() {
        Stage::instance().replaceScene(DailyScene::createScene());
        auto* screen = dynamic_cast<DailyScene*>(running());
        if (!screen) ::_exit(4);
        frames(61);  // slid into place
        tap(screen->dayButton(screen->dayIndex()));
    }

    // The first disagreement in what the store holds, or nothing.
    static std::string audit(const SettingsStore& s) {
        auto counter = [&](const std::string& id) { return s.getInt(keys::achievementProgressKey(id), 0); };
        auto state = [&](const std::string& id) { return s.getInt(keys::achievementStateKey(id), 0); };
        auto said = [](const std::string& what, int got, int want) {
            return got == want ? std::string() : what + " is " + std::to_string(got) + ", not " + std::to_string(want);
        };
        std::vector<std::string> faults;
        int stars = s.getInt("StarNumber", 0), completions = 0, rescues = 0;
        for (const std::string& set : levelfile::namesOf(levelfile::Group::easy)) {
            int done = s.getInt(set, 0);
            completions += done;
            bool fish = s.getBool(keys::saveFishKey(set), false);
            rescues += fish;
            faults.push_back(said("SAVE_FISH_" + set + " at level " + std::to_string(done), fish, done == 80));
            faults.push_back(said("rescue counter " + set, counter(set), fish));
            faults.push_back(said("rescue state " + set, state(set), fish));
        }
        faults.push_back(said("StarNumber beside the sets' first completions", stars, completions));
        faults.push_back(
            said("HasSenior at " + std::to_string(stars) + " stars", s.getBool("HasSenior", false), stars >= 80));
        for (size_t i = 0; i < achievements::starNames.size(); ++i) {
            const std::string id = achievements::starNames[i];
            faults.push_back(said("counter " + id, counter(id), stars));
            if (id != "UNLOCK_EASY")
                faults.push_back(said("state " + id, state(id), stars >= achievements::starTargets[i]));
        }
        for (size_t i = 0; i < achievements::crownNames.size(); ++i) {
            const std::string id = achievements::crownNames[i];
            int target = achievements::crownTargets[i];
            faults.push_back(said("counter " + id, counter(id), std::min(rescues, target)));
            faults.push_back(said("state " + id, state(id), rescues >= target));
        }
        int dailies = counter("GOD_LIKE");
        for (size_t i = 0; i < achievements::rankNames.size(); ++i) {
            const std::string id = achievements::rankNames[i];
            int target = achievements::rankTargets[i];
            faults.push_back(said("counter " + id, counter(id), std::min(dailies, target)));
            faults.push_back(said("state " + id, state(id), dailies >= target));
        }
        faults.push_back(said("EasyDailyDay", s.getInt("EasyDailyDay", 0), dailies > 0 ? kToday : 0));
        // One hint for each easy daily puzzle, two to five for each rescue.
        int rescueHints = s.getInt("PointOut", 0) - kFirstHints - dailies;
        if (rescueHints < 2 * rescues || rescueHints > 5 * rescues)
            faults.push_back(std::to_string(rescueHints) + " hints for " + std::to_string(rescues) + " rescues");
        std::string all;
        for (const std::string& f : faults)
            if (!f.empty()) all += f + "; ";
        return all;
    }

    std::filesystem::path m_dir = killFolder();
};

TEST_F(WinKills, KillsWhileWinningLevelsLoseNoStarAndCountNothingTwice) {
    warmUp();
    seed();
    std::mt19937 rng(20261223);
    int wins = 0;
    for (int kill = 0; kill < 200; ++kill) {
        unsigned childSeed = static_cast<unsigned>(rng());
        int killAt = 1 + static_cast<int>(rng() % 20);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) playUntilKilled(childSeed, killAt);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilled) << "kill " << kill << ": status " << status;

        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir.string()));
        ASSERT_EQ(audit(store), "") << "kill " << kill << " at write step " << killAt;
        wins = store.getInt("StarNumber", 0) - kFirstStars + store.getInt("progress_GOD_LIKE", 0);
    }
    // The kills came while there was something to lose: levels, rescues and daily puzzles.
    SettingsStore store;
    ASSERT_TRUE(store.open(m_dir.string()));
    EXPECT_GT(wins, 150);
    EXPECT_GE(store.getInt(keys::achievementProgressKey("IRON_CROWN"), 0), 2);
    EXPECT_GT(store.getInt("progress_GOD_LIKE", 0), 10);
}

// A save that fails at a win (each kind of file operation in turn) is logged once, the game
// plays on, the store keeps the last completed save, and the next win stores both.
TEST_F(WinKills, AFailedSaveAtAWinIsLoggedOnceAndTheNextWinStoresIt) {
    using Op = FileSystem::Op;
    warmUp();
    seed();
    FaultyFileSystem files;
    SettingsStore& store = SettingsStore::instance();
    store.setFileSystem(&files);
    ASSERT_TRUE(store.open(m_dir.string()));
    auto storedStars = [&] {
        SettingsStore probe;
        EXPECT_TRUE(probe.open(m_dir.string()));
        EXPECT_EQ(audit(probe), "");
        return probe.getInt("StarNumber", 0);
    };
    // The fault, when given, is planted once the level is open: the winning drop's save meets it.
    // Returns the stars stored right after that drop.
    auto win = [&](Op op, int error) {
        GameScene* game = play("STARFISH", saved::getInt("STARFISH", 0) + 1);
        if (!game || !game->board()) return -1;
        if (error) files.failNth(op, 1, error);
        if (!solve(game->board())) return -1;
        int stored = storedStars();
        frames(200);
        backKey();
        frames(1);
        return stored;
    };
    int stars = kFirstStars;
    for (Op op : {Op::Open, Op::Write, Op::Sync, Op::Close, Op::Rename, Op::SyncFolder}) {
        SCOPED_TRACE(static_cast<int>(op));
        logsink::clear();
        int stored = win(op, op == Op::Write ? ENOSPC : EIO);
        ++stars;
        EXPECT_EQ(stored, op == Op::SyncFolder ? stars : stars - 1);
        EXPECT_EQ(saved::get(keys::starNumber), stars) << "the running game counts the win";
        // A failed folder sync leaves the win in place, only not yet durable.
        const char* said = op == Op::SyncFolder ? "not yet durable" : "not saved";
        int failures = 0;
        for (const std::string& line : logsink::lines()) failures += line.find(said) != std::string::npos;
        EXPECT_EQ(failures, 1);
        files.clearFaults();
        EXPECT_EQ(win(op, 0), ++stars);
        EXPECT_EQ(storedStars(), stars);
    }
}

// Each kill point of one tap: the claim's hint, state and quest counter, or the sign-in's
// day, streak and hints, are all stored or none is.
TEST_F(WinKills, AClaimOrASignInLandsWholeOrNotAtAll) {
    struct Values {
        int hints, first, second;
    };
    struct Case {
        const char* name;
        void (*tapIt)();
        Values (*read)(const SettingsStore&);
        Values before, after;
    };
    const Case cases[] = {
        {"claim", &WinKills::claimUnlockEasy,
         [](const SettingsStore& s) {
             return Values{s.getInt("PointOut", 0), s.getInt("achive_UNLOCK_EASY", 0), s.getInt("progress_QUEST_I", 0)};
         },
         {2, achievements::reached, 0}, {3, achievements::claimed, 1}},
        {"sign-in", &WinKills::signIn,
         [](const SettingsStore& s) {
             return Values{s.getInt("PointOut", 0), s.getInt("LastDailyDay", 0), s.getInt("continueDay", 0)};
         },
         {2, 0, 0}, {2 + DailyScene::dailyRewards[0], kToday, 1}},
    };
    for (const Case& c : cases) {
        for (int killAt = 1; killAt <= 12; ++killAt) {
            SCOPED_TRACE(std::string(c.name) + " killed at write step " + std::to_string(killAt));
            std::filesystem::remove_all(m_dir);
            {
                SettingsStore store;
                ASSERT_TRUE(store.open(m_dir.string()));
                SettingsStore::Batch batch(store);
                store.setInt("PointOut", 2);
                store.setInt("achive_UNLOCK_EASY", achievements::reached);
                store.setInt("progress_UNLOCK_EASY", 20);
            }
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                eng::Stage::instance().textures().setDecodeOnMainThread(1.0);
                int steps = 0;
                if (!SettingsStore::instance().open(m_dir.string())) ::_exit(2);
                SettingsStore::instance().setWriteStepHook([&steps, killAt](SettingsStore::WriteStep) {
                    if (++steps == killAt) ::_exit(kKilled);
                });
                if (!Calendar::getInstance()->setFixedDate(2026, 12, 23)) ::_exit(3);
                c.tapIt();
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            SettingsStore store;
            ASSERT_TRUE(store.open(m_dir.string()));
            Values got = c.read(store);
            bool before = got.hints == c.before.hints && got.first == c.before.first && got.second == c.before.second;
            bool after = got.hints == c.after.hints && got.first == c.after.first && got.second == c.after.second;
            EXPECT_TRUE(before || after) << got.hints << " " << got.first << " " << got.second;
            if (WEXITSTATUS(status) == 0) {
                EXPECT_TRUE(after);  // not killed: the tap was saved
            }
        }
    }
}

}  // namespace
