package com.harbourlume;

/** A platform layer without ad support or switches: only the answers into the game. */
public final class HarbourLumeSdk {
    private HarbourLumeSdk() {}

    public static native void VideoCallBack(int result, int detail);
    public static native void HasCallBack(int result, int detail);
    public static native void getUrlCallback(String text);
    public static native void DataCallback(String text);
    public static native void gotoMarketCallBack();
}
