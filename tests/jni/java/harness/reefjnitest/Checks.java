package reefjnitest;

import java.util.Arrays;
import java.util.Objects;

/** A small test runner: each case starts from Engine.reset(); failures are counted, the exit status tells. */
public final class Checks {
    public interface Case {
        void run() throws Exception;
    }

    private static int passed;
    private static int failed;

    private Checks() {}

    /** Loads the probe library named by the first argument. */
    public static void load(String[] args) {
        if (args.length < 1) throw new IllegalArgumentException("usage: <test class> PROBE_LIBRARY");
        System.load(args[0]);
    }

    public static void test(String name, Case body) {
        Engine.reset();
        try {
            body.run();
            ++passed;
            System.out.println("ok   " + name);
        } catch (Throwable t) {
            ++failed;
            System.out.println("FAIL " + name + ": " + t);
            t.printStackTrace(System.out);
        }
    }

    public static void check(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    public static void equal(Object expected, Object actual, String what) {
        if (!Objects.deepEquals(expected, actual))
            throw new AssertionError(what + ": expected <" + show(expected) + "> but was <" + show(actual) + ">");
    }

    private static String show(Object o) {
        return o instanceof int[] ? Arrays.toString((int[]) o) : String.valueOf(o);
    }

    /** Prints the totals; a failure ends the program with status 1. */
    public static void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        if (failed > 0) System.exit(1);
    }
}
