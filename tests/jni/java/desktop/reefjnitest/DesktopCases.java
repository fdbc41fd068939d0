package reefjnitest;

import static reefjnitest.Checks.check;
import static reefjnitest.Checks.equal;
import static reefjnitest.Checks.test;

import java.io.File;
import java.nio.charset.StandardCharsets;

/** The desktop stand-in of java/, with its answers delivered by the per-frame pump. */
public final class DesktopCases {
    private DesktopCases() {}

    public static void main(String[] args) {
        Checks.load(args);

        test("switches open, ads included, videos ready", () -> {
            for (int s = 0; s < 4; ++s) check(Engine.isOpen(s), "switch " + s);
            check(Engine.isIncludeAd(), "ads included");
            check(Engine.hasRewardAD(0), "video ready");
        });

        test("a rewarded video earns its reward a second later, from the pump", () -> {
            Engine.startPump();
            Engine.frames(1);
            Engine.observeReward(1);
            Engine.playRewardAD(0);
            Engine.frames(58);
            check(Engine.overlayShown(), "still watching");
            equal(new int[] {0}, Engine.rewardCounts(), "not yet");
            Engine.frames(3);
            equal(new int[] {1}, Engine.rewardCounts(), "reward");
            check(!Engine.overlayShown(), "overlay removed");
        });

        test("the icon request is answered with a picture of the resource tree", () -> {
            Engine.startPump();
            Engine.watchIcon();
            Engine.frames(1);
            byte[][] answers = Engine.iconAnswers();
            equal(1, answers.length, "answers");
            File picture = new File(new String(answers[0], StandardCharsets.UTF_8));
            check(picture.isFile(), picture + " exists");
        });

        // Last: the stand-in stays in its leaving state.
        test("GameOut ends the program at the next frame", () -> {
            Engine.startPump();
            Engine.gameOut();
            check(!Engine.quitRequested(), "not inside the call");
            Engine.frames(1);
            check(Engine.quitRequested(), "quit");
        });

        Checks.finish();
    }
}
