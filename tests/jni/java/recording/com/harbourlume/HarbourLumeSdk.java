package com.harbourlume;

import java.util.ArrayList;
import java.util.List;

/** A stand-in that records every call as "method|arg|arg" and answers as the test sets it. */
public final class HarbourLumeSdk {
    public static final List<String> calls = new ArrayList<>();
    public static boolean open = true;
    public static boolean includeAd = true;
    public static boolean rewardReady = true;
    public static boolean oppo = true;
    /** The method that throws instead of answering, or "". */
    public static String failIn = "";

    private HarbourLumeSdk() {}

    public static void reset() {
        calls.clear();
        open = includeAd = rewardReady = oppo = true;
        failIn = "";
    }

    private static void record(String method, Object... args) {
        if (method.equals(failIn)) throw new IllegalStateException(method + " fails on purpose");
        StringBuilder line = new StringBuilder(method);
        for (Object a : args) line.append('|').append(a);
        calls.add(line.toString());
    }

    public static native void VideoCallBack(int result, int detail);
    public static native void HasCallBack(int result, int detail);
    public static native void getUrlCallback(String text);
    public static native void DataCallback(String text);
    public static native void gotoMarketCallBack();

    public static void showInterstitial(String placement) { record("showInterstitial", placement); }
    public static void showExcitationInterstitial(String placement) { record("showExcitationInterstitial", placement); }
    public static void showExcitation(String placement) { record("showExcitation", placement); }
    public static boolean hasRewardAd(String placement) {
        record("hasRewardAd", placement);
        return rewardReady;
    }
    public static boolean isOpen(String switchName) {
        record("isOpen", switchName);
        return open;
    }
    public static boolean isIncludeAd() {
        record("isIncludeAd");
        return includeAd;
    }
    public static boolean isOppoChannel() {
        record("isOppoChannel");
        return oppo;
    }
    public static void getNativeIconAdUrl() { record("getNativeIconAdUrl"); }
    public static void onNativeIconAdShow() { record("onNativeIconAdShow"); }
    public static void onNativeIconAdClick() { record("onNativeIconAdClick"); }
    public static void moveGame() { record("moveGame"); }
    public static void GameOut() { record("GameOut"); }
    public static void showUserCenter() { record("showUserCenter"); }
    public static void UnlockStage(String set, int level) { record("UnlockStage", set, level); }
    public static void UMStartLevel(String set, int level) { record("UMStartLevel", set, level); }
    public static void UMFinishLevel(String set, int level, int score) { record("UMFinishLevel", set, level, score); }
    public static void UMFailLevel(String set, int level, int score) { record("UMFailLevel", set, level, score); }
    public static void UMExit(String set, int level, int score) { record("UMExit", set, level, score); }
    public static void UMSaveProps(String items, String category, String extra) {
        record("UMSaveProps", items, category, extra);
    }
}
