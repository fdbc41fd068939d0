package com.harbourlume;

import java.io.File;
import java.util.ArrayDeque;

/**
 * The desktop stand-in for the phone's platform layer. Every switch is open and ads are
 * included; a rewarded video is "watched" and earns its reward one second later;
 * interstitials and analytics print a line; "GameOut" ends the program.
 *
 * Answers are never given from inside a request: the game calls {@link #pump} once per
 * frame on its own thread, and the answers that are due are delivered from there.
 */
public final class HarbourLumeSdk {
    private static final double VIDEO_SECONDS = 1.0;
    private static final String ICON_PICTURE = "desktopGameIcon.png";

    private static final ArrayDeque<Double> videosDue = new ArrayDeque<>();
    private static double now;
    private static boolean iconAsked;
    private static boolean leaving;

    private HarbourLumeSdk() {}

    // --- Answers into the game.
    public static native void VideoCallBack(int result, int detail);
    public static native void HasCallBack(int result, int detail);
    public static native void getUrlCallback(String text);
    public static native void DataCallback(String text);
    public static native void gotoMarketCallBack();

    /** Called by the game every frame with its clock; false once the player asked to leave. */
    public static boolean pump(double engineSeconds) {
        now = engineSeconds;
        while (!videosDue.isEmpty() && videosDue.peekFirst() <= now) {
            videosDue.pollFirst();
            say("rewarded video watched: reward earned");
            VideoCallBack(1, 0);
        }
        if (iconAsked) {
            iconAsked = false;
            getUrlCallback(iconPath());
        }
        return !leaving;
    }

    // --- Advertising.
    public static void showInterstitial(String placement) { say("interstitial " + placement); }
    public static void showExcitationInterstitial(String placement) { say("rewarded interstitial " + placement); }
    public static void showExcitation(String placement) {
        say("rewarded video " + placement + ": playing");
        videosDue.addLast(now + VIDEO_SECONDS);
    }
    public static boolean hasRewardAd(String placement) { return true; }
    public static void getNativeIconAdUrl() { iconAsked = true; }
    public static void onNativeIconAdShow() { say("icon shown"); }
    public static void onNativeIconAdClick() { say("icon clicked"); }

    // --- Switches and platform facts.
    public static boolean isOpen(String switchName) { return true; }
    public static boolean isIncludeAd() { return true; }
    public static boolean isOppoChannel() { return true; }

    // --- Services.
    public static void moveGame() { say("another game opened"); }
    public static void GameOut() {
        say("leaving the game");
        leaving = true;
    }
    public static void showUserCenter() { say("user centre opened"); }

    // --- Analytics.
    public static void UnlockStage(String set, int level) { say("analytics unlock " + set + "-" + level); }
    public static void UMStartLevel(String set, int level) { say("analytics start " + set + "-" + level); }
    public static void UMFinishLevel(String set, int level, int score) {
        say("analytics finish " + set + "-" + level + " score " + score);
    }
    public static void UMFailLevel(String set, int level, int score) {
        say("analytics fail " + set + "-" + level + " score " + score);
    }
    public static void UMExit(String set, int level, int score) {
        say("analytics exit " + set + "-" + level + " score " + score);
    }
    public static void UMSaveProps(String items, String category, String extra) {
        say("analytics props " + items + " " + category + " '" + extra + "'");
    }

    private static String iconPath() {
        String res = System.getProperty("harbourlume.res", "res");
        return new File(res, ICON_PICTURE).getPath();
    }

    private static void say(String line) {
        System.out.println("[HarbourLumeSdk] " + line);
        System.out.flush();
    }
}
