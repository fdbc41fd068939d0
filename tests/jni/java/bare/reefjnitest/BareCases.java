package reefjnitest;

import static reefjnitest.Checks.check;
import static reefjnitest.Checks.equal;
import static reefjnitest.Checks.test;

import com.harbourlume.HarbourLumeSdk;

/** The bridge against a stand-in that lacks every method: the defaults. */
public final class BareCases {
    private BareCases() {}

    public static void main(String[] args) {
        Checks.load(args);

        test("missing methods give the defaults", () -> {
            for (int s = 0; s < 4; ++s) check(Engine.isOpen(s), "switch " + s + " open");
            for (int t = 0; t < 4; ++t) check(!Engine.hasRewardAD(t), "no video ready for " + t);
            check(Engine.isIncludeAd(), "ads included");
            check(Engine.isOppoChannel(), "store channel");
            equal(1, Engine.logCount("No Java method com/harbourlume/HarbourLumeSdk.isOpen(Ljava/lang/String;)Z"), "logged once");
        });

        test("void calls are skipped and interstitials are still decided", () -> {
            Engine.callEveryOperation();
            Engine.addInterstitialEvent(0);
            check(Engine.logContains("show inters success!"), "ads included, switch open");
            check(Engine.logContains("Finish Level:PRAWN-3 and Score Is 0"), "analytics logged");
        });

        test("the callbacks are found by their names", () -> {
            Engine.observeReward(1);
            Engine.playRewardAD(0);
            check(Engine.overlayShown(), "overlay");
            HarbourLumeSdk.VideoCallBack(1, 0);
            Engine.frames(1);
            equal(new int[] {1}, Engine.rewardCounts(), "reward");
        });

        test("10,000 rounds of missing calls from one native frame", () -> {
            equal(10000, Engine.manyCalls(10000, "x"), "conversions");
        });

        Checks.finish();
    }
}
