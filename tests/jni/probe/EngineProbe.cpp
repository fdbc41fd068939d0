// Native side of the Java bridge tests: reefjnitest.Engine drives the engine and the
// SDK service from Java. Built into one shared library with the whole game, which
// the Java test program loads with System.load.
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"
#include "platform/DesktopSdkHost.h"
#include "platform/JavaBridge.h"
#include "platform/SDKInterface.h"
#include "platform/SDKUtil.h"

namespace {

// Indexed by a watcher's slot, so an entry has to exist before its watcher can be notified.
std::vector<int> g_rewards;          // per observer: "RewardADCallBack" received
std::vector<std::string> g_icons;    // texts that reached a live icon screen
std::vector<int> g_hasAnswers;

// Counts the reward notifications it receives, like a screen that grants a reward.
class RewardWatcher : public eng::Node {
 public:
    static RewardWatcher* create(size_t slot) {
        auto* w = eng::createNode<RewardWatcher>();
        w->m_slot = slot;
        // The lambda holds the node as a raw pointer, so the observer must not outlive it. It
        // looks the counter up by slot on each notification, because a reference into g_rewards
        // would dangle once the vector grows.
        eng::NotificationCenter::instance().addObserver(w, "RewardADCallBack", [w](eng::Ref*) { ++g_rewards[w->m_slot]; });
        return w;
    }

 private:
    size_t m_slot = 0;
};

// A screen waiting for the recommended-icon path; its own members take the answer,
// so an answer reaching it after its destruction is a use after free.
class IconScreen : public eng::Layer {
 public:
    static IconScreen* create() { return eng::createNode<IconScreen>(); }
    void hasURLCallBack(const std::string& path) {
        m_received.push_back(path);
        // Copied from the member and not from `path`, so the global list is filled through the
        // screen's own memory.
        g_icons.push_back(m_received.back());
    }
    void hasCallBack(int result) {
        m_lastHas = result;
        g_hasAnswers.push_back(m_lastHas);
    }

 private:
    std::vector<std::string> m_received;
    int m_lastHas = 0;
};

// Does not keep the screen alive: get() turns null once the scene has let go of it, which is what
// iconScreenAlive reports.
eng::WeakPtr<IconScreen> g_iconScreen;

// Takes the bytes exactly as Java encoded them, with no string conversion in between, so zero
// bytes and characters outside the basic plane arrive untouched. The array must not be null; an
// empty one gives an empty string.
std::string bytesToText(JNIEnv* env, jbyteArray bytes) {
    jsize n = env->GetArrayLength(bytes);
    std::string text(static_cast<size_t>(n), '\0');
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(text.data()));
    return text;
}

void frames(int n) {
    // Simulated time, not real waiting: 60 frames advance the stage by one second at once.
    for (int i = 0; i < n; ++i) eng::Stage::instance().step(1.0f / 60.0f);
}

// Every service operation once, in a fixed order the Java side checks.
void callEveryOperation() {
    SDKUtil* sdk = SDKUtil::getInstance();
    sdk->addInterstitialEvent(InterstitialType::over);
    sdk->showExcitationInterstitial(InterstitialType::rewardedRestart);
    sdk->playRewardAD(RewardADType::shop);
    sdk->hasRewardAD(RewardADType::over2);
    sdk->isOpen(SwitchType::showMarket);
    sdk->isOppoChannel();
    sdk->onNativeIconAdShow();
    sdk->onNativeIconAdClick();
    sdk->moveGame();
    sdk->gameOut();
    sdk->showUserCenter();
    sdk->UnlockStage("PRAWN", 3);
    sdk->startLevel("PRAWN", 3);
    sdk->finishLevel("PRAWN", 3, 0);
    sdk->failLevel("CORAL", 7, 0);
    sdk->UMExit("SEAL", 80, 5);
    sdk->UMSaveProps("PointOut", 12, "reward", "");
    // Goes to the bridge directly, because the SDKUtil version wants a screen and a callback and
    // no screen is waiting here.
    SDKInterface::getNativeIconAdUrl();
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_reefjnitest_Engine_reset(JNIEnv*, jclass) {
    // Comes first, so that a pump begun by startPump is not left running while the stage and the
    // service are replaced.
    DesktopSdkHost::stopPump();
    eng::Stage& stage = eng::Stage::instance();
    stage.reset();
    stage.setView("jni test", {800, 1280});
    stage.setDesignResolutionSize({800, 1280});
    stage.runWithScene(eng::Scene::create());
    SDKUtil::destroyInstance();
    // The results are emptied only after the stage was reset. A watcher of the previous test that
    // was still notified after this would index past the end of g_rewards.
    g_rewards.clear();
    g_icons.clear();
    g_hasAnswers.clear();
    // Last, so that lines logged by the rebuilding above do not count in the next test's
    // logContains or logCount.
    eng::logsink::clear();
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_frames(JNIEnv*, jclass, jint n) { frames(n); }

JNIEXPORT void JNICALL Java_reefjnitest_Engine_playRewardAD(JNIEnv*, jclass, jint type) {
    // The cast is unchecked, here and in the other entry points taking a type, so Java has to pass
    // the numeric value of an existing enumerator.
    SDKUtil::getInstance()->playRewardAD(static_cast<RewardADType>(type));
}

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_overlayShown(JNIEnv*, jclass) {
    eng::Node* panel = SDKUtil::getInstance()->getLoadingLayer();
    // A panel that exists but is detached, or still hangs in another scene, counts as not shown.
    return panel && panel->getParent() == eng::Stage::instance().getRunningScene();
}

JNIEXPORT jint JNICALL Java_reefjnitest_Engine_rewardType(JNIEnv*, jclass) {
    return static_cast<jint>(SDKUtil::getInstance()->getRewardType());
}

// Calls add up: observing 2 and then 1 leaves three watchers with slots 0 to 2, and rewardCounts
// returns them in that order.
JNIEXPORT void JNICALL Java_reefjnitest_Engine_observeReward(JNIEnv*, jclass, jint observers) {
    for (jint i = 0; i < observers; ++i) {
        g_rewards.push_back(0);
        eng::Stage::instance().getRunningScene()->addChild(RewardWatcher::create(g_rewards.size() - 1));
    }
}

JNIEXPORT jintArray JNICALL Java_reefjnitest_Engine_rewardCounts(JNIEnv* env, jclass) {
    jintArray out = env->NewIntArray(static_cast<jsize>(g_rewards.size()));
    // Copied into jint elements, because SetIntArrayRegion wants a jint pointer and jint need not
    // be the same type as int. With no observers the result is an empty array, not null.
    std::vector<jint> values(g_rewards.begin(), g_rewards.end());
    env->SetIntArrayRegion(out, 0, static_cast<jsize>(values.size()), values.data());
    return out;
}

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_isOpen(JNIEnv*, jclass, jint type) {
    return SDKUtil::getInstance()->isOpen(static_cast<SwitchType>(type));
}

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_hasRewardAD(JNIEnv*, jclass, jint type) {
    return SDKUtil::getInstance()->hasRewardAD(static_cast<RewardADType>(type));
}

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_isIncludeAd(JNIEnv*, jclass) {
    return SDKUtil::getInstance()->isIncludeAd();
}

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_isOppoChannel(JNIEnv*, jclass) {
    return SDKUtil::getInstance()->isOppoChannel();
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_addInterstitialEvent(JNIEnv*, jclass, jint type) {
    SDKUtil::getInstance()->addInterstitialEvent(static_cast<InterstitialType>(type));
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_showExcitationInterstitial(JNIEnv*, jclass, jint type) {
    SDKUtil::getInstance()->showExcitationInterstitial(static_cast<InterstitialType>(type));
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_gameOut(JNIEnv*, jclass) { SDKUtil::getInstance()->gameOut(); }

JNIEXPORT void JNICALL Java_reefjnitest_Engine_callEveryOperation(JNIEnv*, jclass) { callEveryOperation(); }

JNIEXPORT void JNICALL Java_reefjnitest_Engine_unlockStage(JNIEnv* env, jclass, jbyteArray utf8SetName, jint level) {
    SDKUtil::getInstance()->UnlockStage(bytesToText(env, utf8SetName), level);
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_umSaveProps(JNIEnv* env, jclass, jstring id, jint count,
                                                           jstring category, jstring extra) {
    SDKUtil::getInstance()->UMSaveProps(jni::toText(env, id), count, jni::toText(env, category),
                                        jni::toText(env, extra));
}

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_logContains(JNIEnv* env, jclass, jstring fragment) {
    return eng::logsink::contains(jni::toText(env, fragment));
}

JNIEXPORT jint JNICALL Java_reefjnitest_Engine_logCount(JNIEnv* env, jclass, jstring fragment) {
    std::string wanted = jni::toText(env, fragment);
    jint n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one. An empty fragment
    // matches every line.
    for (const std::string& line : eng::logsink::lines()) n += line.find(wanted) != std::string::npos;
    return n;
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_watchIcon(JNIEnv*, jclass) {
    IconScreen* screen = IconScreen::create();
    eng::Stage::instance().getRunningScene()->addChild(screen);
    g_iconScreen.reset(screen);
    // Both registrations name the same screen because the service keeps one target for all its
    // callbacks. Watching again moves the answers and g_iconScreen to the new screen, while the
    // former one stays in the scene.
    SDKUtil::getInstance()->setHasCallback(screen, &IconScreen::hasCallBack);
    SDKUtil::getInstance()->getNativeIconAdUrl(screen, &IconScreen::hasURLCallBack);
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_destroyIconScreen(JNIEnv*, jclass) {
    if (IconScreen* screen = g_iconScreen.get()) screen->removeFromParent();
    // The frame lets the stage finish releasing the removed screen before Java sends a late
    // answer. If the screen is already gone, only the frame runs.
    frames(1);
}

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_iconScreenAlive(JNIEnv*, jclass) {
    return g_iconScreen.get() != nullptr;
}

// Each text goes back as a byte[] so that Java can compare the exact UTF-8 bytes; "[B" is the JNI
// name of that type.
JNIEXPORT jobjectArray JNICALL Java_reefjnitest_Engine_iconAnswers(JNIEnv* env, jclass) {
    jclass bytesType = env->FindClass("[B");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(g_icons.size()), bytesType, nullptr);
    for (size_t i = 0; i < g_icons.size(); ++i) {
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(g_icons[i].size()));
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(g_icons[i].size()),
                                reinterpret_cast<const jbyte*>(g_icons[i].data()));
        env->SetObjectArrayElement(out, static_cast<jsize>(i), bytes);
        // The array keeps the element alive. Without this, one local reference per answer would
        // pile up until the method returns.
        env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(bytesType);
    return out;
}

JNIEXPORT jintArray JNICALL Java_reefjnitest_Engine_hasAnswers(JNIEnv* env, jclass) {
    jintArray out = env->NewIntArray(static_cast<jsize>(g_hasAnswers.size()));
    std::vector<jint> values(g_hasAnswers.begin(), g_hasAnswers.end());
    env->SetIntArrayRegion(out, 0, static_cast<jsize>(values.size()), values.data());
    return out;
}

// `n` rounds of calls from this one native frame, each round several Java calls and a
// text conversion; answers how many rounds converted `text` unchanged.
JNIEXPORT jint JNICALL Java_reefjnitest_Engine_manyCalls(JNIEnv* env, jclass, jint n, jstring text) {
    eng::logsink::setEcho(false);
    SDKUtil* sdk = SDKUtil::getInstance();
    // Later rounds are compared with this first conversion, so a result of `n` means that all of
    // them agreed with it.
    std::string expected = jni::toText(env, text);
    jint same = 0;
    // Local references are freed only when this native method returns to Java, so any that a
    // bridge call left behind would accumulate over all the rounds.
    for (jint i = 0; i < n; ++i) {
        sdk->isOpen(SwitchType::mainAd);
        sdk->hasRewardAD(RewardADType::hint);
        sdk->startLevel("PRAWN", i);
        sdk->UMSaveProps("PointOut", i, "stage", "");
        same += jni::toText(env, text) == expected;
        // Keeps the log from growing with `n`: for 2500 rounds it is emptied at rounds 0, 1000 and
        // 2000. Lines logged before the call are lost too.
        if (i % 1000 == 0) eng::logsink::clear();
    }
    eng::logsink::setEcho(true);
    return same;
}

// Asks a switch from a new native thread, which the bridge has to attach first.
JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_isOpenOnNewThread(JNIEnv*, jclass) {
    bool open = false;
    // Joining before the return keeps `open` alive while the thread writes it and makes the
    // written value visible here.
    std::thread([&open] { open = SDKInterface::isOpen("incentive_ad_2"); }).join();
    return open;
}

JNIEXPORT void JNICALL Java_reefjnitest_Engine_startPump(JNIEnv*, jclass) { DesktopSdkHost::startPump(); }

JNIEXPORT jboolean JNICALL Java_reefjnitest_Engine_quitRequested(JNIEnv*, jclass) {
    return eng::Stage::instance().isQuitRequested();
}

}  // extern "C"
