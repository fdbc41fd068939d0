package reefjnitest;

import static reefjnitest.Checks.check;
import static reefjnitest.Checks.equal;
import static reefjnitest.Checks.test;

import com.harbourlume.HarbourLumeSdk;
import java.nio.charset.StandardCharsets;
import java.util.List;

/** The bridge against a stand-in that has every method and records the calls. */
public final class RecordingCases {
    private RecordingCases() {}

    private static void run(String name, Checks.Case body) {
        test(name, () -> {
            HarbourLumeSdk.reset();
            body.run();
        });
    }

    public static void main(String[] args) {
        Checks.load(args);

        run("every operation reaches its Java method with its arguments in order", () -> {
            Engine.callEveryOperation();
            equal(List.of(
                    "isIncludeAd", "isOpen|incentive_ad_2", "showInterstitial|interstitialOver",
                    "isIncludeAd", "isOpen|incentive_ad_2", "showExcitationInterstitial|restart",
                    "showExcitation|RAShop",
                    "isIncludeAd", "hasRewardAd|RAOver2",
                    "isOpen|showMarket", "isOppoChannel",
                    "onNativeIconAdShow", "onNativeIconAdClick", "moveGame", "GameOut", "showUserCenter",
                    "UnlockStage|PRAWN|3", "UMStartLevel|PRAWN|3", "UMFinishLevel|PRAWN|3|0",
                    "UMFailLevel|CORAL|7|0", "UMExit|SEAL|80|5",
                    "UMSaveProps|[{\"propsId\":\"PointOut\",\"propsLeft\":12}]|reward|",
                    "getNativeIconAdUrl"),
                HarbourLumeSdk.calls, "calls");
        });

        run("answers come from Java", () -> {
            HarbourLumeSdk.open = false;
            HarbourLumeSdk.oppo = false;
            check(!Engine.isOpen(0), "main ad switch closed");
            check(!Engine.isOppoChannel(), "not the store channel");
            check(Engine.hasRewardAD(0), "video ready");
            HarbourLumeSdk.rewardReady = false;
            check(!Engine.hasRewardAD(0), "no video ready");
        });

        run("with ads excluded no video is ready and no interstitial shows, whatever the switches", () -> {
            HarbourLumeSdk.includeAd = false;
            for (int type = 0; type < 4; ++type) check(!Engine.hasRewardAD(type), "video type " + type);
            Engine.addInterstitialEvent(0);
            Engine.showExcitationInterstitial(6);
            HarbourLumeSdk.includeAd = true;
            HarbourLumeSdk.open = false;
            Engine.addInterstitialEvent(1);
            check(HarbourLumeSdk.calls.stream().noneMatch(c -> c.startsWith("show")), "no show call: " + HarbourLumeSdk.calls);
            equal(3, Engine.logCount("failed to show inters because isIncludedAd is false or the SWITCH_MAIN_AD is closed !"), "refusals logged");
        });

        run("a method that throws gives the default, leaves nothing pending, and later calls work", () -> {
            HarbourLumeSdk.open = false;
            HarbourLumeSdk.failIn = "isOpen";
            check(Engine.isOpen(0), "default: open");
            check(Engine.logContains("Java exception in isOpen: java.lang.IllegalStateException: isOpen fails on purpose"), "logged");
            HarbourLumeSdk.failIn = "hasRewardAd";
            check(!Engine.hasRewardAD(0), "default: no video");
            HarbourLumeSdk.failIn = "UMSaveProps";
            Engine.umSaveProps("PointOut", 1, "stage", "");
            HarbourLumeSdk.failIn = "";
            check(!Engine.isOpen(0), "the switch answers again");
            Engine.umSaveProps("PointOut", 0, "stage", "");
            equal("UMSaveProps|[{\"propsId\":\"PointOut\",\"propsLeft\":0}]|stage|",
                HarbourLumeSdk.calls.get(HarbourLumeSdk.calls.size() - 1), "last call");
        });

        run("texts reach Java unchanged, beyond the basic plane too", () -> {
            String name = "Récif 海藻 🐠";
            Engine.unlockStage(name.getBytes(StandardCharsets.UTF_8), 9);
            equal("UnlockStage|" + name + "|9", HarbourLumeSdk.calls.get(0), "call");
        });

        run("VideoCallBack with 0 only removes the overlay", () -> {
            Engine.observeReward(1);
            Engine.playRewardAD(0);
            check(Engine.overlayShown(), "overlay while the video loads");
            equal("showExcitation|hint", HarbourLumeSdk.calls.get(0), "request");
            HarbourLumeSdk.VideoCallBack(0, 0);
            check(Engine.overlayShown(), "answers wait for the engine's next frame");
            Engine.frames(1);
            check(!Engine.overlayShown(), "overlay removed");
            equal(new int[] {0}, Engine.rewardCounts(), "no reward");
            check(Engine.logContains("fail"), "logged");
        });

        run("VideoCallBack with 1 posts the reward once, to every observer", () -> {
            Engine.observeReward(2);
            Engine.playRewardAD(2);
            HarbourLumeSdk.VideoCallBack(1, 7);
            equal(new int[] {0, 0}, Engine.rewardCounts(), "not inside the callback");
            Engine.frames(1);
            check(!Engine.overlayShown(), "overlay removed");
            equal(new int[] {1, 1}, Engine.rewardCounts(), "both observers, once each");
            equal(1, Engine.logCount("send RewardADCallBack"), "posted once");
            equal(2, Engine.rewardType(), "placement of the request");
        });

        run("an answer from another Java thread is acted on at the engine's next frame, once", () -> {
            Engine.observeReward(1);
            Engine.playRewardAD(3);
            Thread other = new Thread(() -> HarbourLumeSdk.VideoCallBack(1, 0));
            other.start();
            other.join();
            equal(new int[] {0}, Engine.rewardCounts(), "nothing on the Java thread");
            check(Engine.overlayShown(), "overlay still up");
            Engine.frames(1);
            equal(new int[] {1}, Engine.rewardCounts(), "reward");
            HarbourLumeSdk.VideoCallBack(1, 0);
            Engine.frames(1);
            equal(new int[] {1}, Engine.rewardCounts(), "the same answer again grants nothing");
            equal(1, Engine.logCount("video answer 1 without a request: ignored"), "logged");
        });

        run("the overlay goes after 5 s without an answer", () -> {
            Engine.observeReward(1);
            Engine.playRewardAD(1);
            Engine.frames(290);
            check(Engine.overlayShown(), "still loading at 4.8 s");
            Engine.frames(20);
            check(!Engine.overlayShown(), "gone at 5.2 s");
            equal(new int[] {0}, Engine.rewardCounts(), "nothing granted");
        });

        run("an icon path reaches the waiting screen unchanged, on either text callback", () -> {
            Engine.watchIcon();
            equal(List.of("getNativeIconAdUrl"), HarbourLumeSdk.calls, "request");
            String path = "/tmp/Récif/海藻/🐠 icon.png";
            HarbourLumeSdk.getUrlCallback(path);
            HarbourLumeSdk.DataCallback(path + "2");
            Engine.frames(1);
            byte[][] answers = Engine.iconAnswers();
            equal(2, answers.length, "answers");
            check(java.util.Arrays.equals(path.getBytes(StandardCharsets.UTF_8), answers[0]), "bytes of the first answer");
            check(java.util.Arrays.equals((path + "2").getBytes(StandardCharsets.UTF_8), answers[1]), "bytes of the second");
            HarbourLumeSdk.HasCallBack(3, 0);
            Engine.frames(1);
            equal(new int[] {3}, Engine.hasAnswers(), "availability answer");
            check(Engine.logContains("here here here") && Engine.logContains("getHasResult : 3"), "logged");
        });

        run("empty and missing texts are ignored", () -> {
            Engine.watchIcon();
            HarbourLumeSdk.getUrlCallback("");
            HarbourLumeSdk.DataCallback("");
            HarbourLumeSdk.getUrlCallback(null);
            HarbourLumeSdk.DataCallback(null);
            Engine.frames(1);
            equal(0, Engine.iconAnswers().length, "answers");
        });

        run("an answer after the screen was destroyed reaches nothing", () -> {
            Engine.watchIcon();
            Engine.destroyIconScreen();
            check(!Engine.iconScreenAlive(), "screen destroyed");
            HarbourLumeSdk.getUrlCallback("/tmp/icon.png");
            HarbourLumeSdk.HasCallBack(1, 0);
            Engine.frames(1);
            equal(0, Engine.iconAnswers().length, "answers");
            check(Engine.logContains("text answer dropped"), "logged");
        });

        // Under -Xcheck:jni a local reference left behind per call outgrows the table's capacity and fails the run.
        run("10,000 rounds of calls from one native frame", () -> {
            equal(10000, Engine.manyCalls(10000, "海藻 🐠"), "conversions");
            equal(50000, HarbourLumeSdk.calls.size(), "calls that reached Java");
        });

        // It must be detached again when it ends, or the machine waits for it forever at exit.
        run("a thread the bridge has not seen is attached", () -> {
            HarbourLumeSdk.open = false;
            check(!Engine.isOpenOnNewThread(), "answer from Java");
        });

        run("gotoMarketCallBack is found and harmless", HarbourLumeSdk::gotoMarketCallBack);

        Checks.finish();
    }
}
