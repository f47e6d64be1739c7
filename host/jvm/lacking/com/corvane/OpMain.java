package com.corvane;

import java.util.ArrayList;
import java.util.List;

/**
 * An older host that offers little: no videos, offers, icon or native ads at all, and two methods
 * that throw. The game must carry on as if they were not there.
 */
public final class OpMain {
    private static final List<String> CALLS = new ArrayList<>();

    private OpMain() {}

    public static synchronized List<String> calls() { return new ArrayList<>(CALLS); }
    public static synchronized void clearCalls() { CALLS.clear(); }
    /** This host has no questions to configure: every one it lacks answers no. */
    public static void setAnswer(String method, boolean answer) {}

    private static synchronized void record(String call) { CALLS.add(call); }

    public static void hideBanner() { record("hideBanner"); }
    public static void callOnRewardAwaken() { record("callOnRewardAwaken"); }
    /** Fails: a question that threw gave no answer. */
    public static boolean hasOffer() {
        record("hasOffer");
        throw new IllegalStateException("offer service down");
    }
    public static void callStartRewardAwaken() {
        record("callStartRewardAwaken");
        throw new IllegalStateException("reward service down");
    }
    /** The right name with the wrong signature is no method of the game's. */
    public static boolean callIsVideoReady(int placement) { return true; }

    public static native void coinsReward(int coins);
    public static native void coinsRewardFail();
    public static native void paySucc(String productId);
}
