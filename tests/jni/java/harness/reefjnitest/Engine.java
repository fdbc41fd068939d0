package reefjnitest;

/** The engine and the game's SDK service, driven through the probe library. */
public final class Engine {
    private Engine() {}

    /** A fresh stage with an empty running scene, a fresh service, no pump, an empty log. */
    public static native void reset();
    public static native void frames(int n);

    public static native void playRewardAD(int type);
    public static native boolean overlayShown();
    public static native int rewardType();
    /** Adds observers of "RewardADCallBack" to the running scene. */
    public static native void observeReward(int observers);
    /** Per observer, how often it was notified. */
    public static native int[] rewardCounts();

    public static native boolean isOpen(int switchType);
    public static native boolean hasRewardAD(int type);
    public static native boolean isIncludeAd();
    public static native boolean isOppoChannel();
    public static native void addInterstitialEvent(int type);
    public static native void showExcitationInterstitial(int type);
    public static native void gameOut();
    public static native void callEveryOperation();
    public static native void unlockStage(byte[] utf8SetName, int level);
    public static native void umSaveProps(String id, int count, String category, String extra);

    public static native boolean logContains(String fragment);
    public static native int logCount(String fragment);

    /** A screen that waits for the icon path (and availability answers). */
    public static native void watchIcon();
    public static native void destroyIconScreen();
    public static native boolean iconScreenAlive();
    /** The texts that reached a live icon screen, as UTF-8. */
    public static native byte[][] iconAnswers();
    public static native int[] hasAnswers();

    public static native int manyCalls(int n, String text);
    public static native boolean isOpenOnNewThread();

    public static native void startPump();
    public static native boolean quitRequested();
}
