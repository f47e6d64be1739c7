package com.corvane;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** The host class the game calls: every request is recorded, every question answers what a test set. */
public final class OpMain {
    private static final List<String> CALLS = new ArrayList<>();
    private static final Map<String, Boolean> ANSWERS = new HashMap<>();

    private OpMain() {}

    /** Every call so far, one line each: the method name, then its arguments. */
    public static synchronized List<String> calls() { return new ArrayList<>(CALLS); }

    /** Forgets the calls so far. */
    public static synchronized void clearCalls() { CALLS.clear(); }

    /** What the question method answers from now on (false until set). */
    public static synchronized void setAnswer(String method, boolean answer) { ANSWERS.put(method, answer); }

    private static synchronized void record(String call) { CALLS.add(call); }

    private static synchronized boolean answer(String method) {
        record(method);
        return ANSWERS.getOrDefault(method, false);
    }

    // The methods the game looks up by name and signature: requests "()V", questions "()Z".
    public static boolean callOnBackPressed() { return answer("callOnBackPressed"); }
    public static void callViewInMarket() { record("callViewInMarket"); }
    public static void callShare() { record("callShare"); }
    public static boolean callIsVideoReady() { return answer("callIsVideoReady"); }
    public static void callVideoPlay() { record("callVideoPlay"); }
    public static void callOferrwallPlay() { record("callOferrwallPlay"); }
    public static boolean hasOffer() { return answer("hasOffer"); }
    public static boolean isNativeAdsAvailable() { return answer("isNativeAdsAvailable"); }
    public static void hiddenNativeAd() { record("hiddenNativeAd"); }
    public static void hideBanner() { record("hideBanner"); }
    public static boolean hasIcon() { return answer("hasIcon"); }
    public static void showIcon(float w, float h, float x, float y) {
        record("showIcon " + w + " " + h + " " + x + " " + y);
    }
    public static void hiddenIcon() { record("hiddenIcon"); }
    public static void clickIcon() { record("clickIcon"); }
    public static void callOnRewardAwaken() { record("callOnRewardAwaken"); }
    public static void callStartRewardAwaken() { record("callStartRewardAwaken"); }
    public static void showGiftAd() { record("showGiftAd"); }

    /** A rewarded video ended with coins. */
    public static native void coinsReward(int coins);
    /** A rewarded video brought nothing. */
    public static native void coinsRewardFail();
    /** The store completed the purchase of productId. */
    public static native void paySucc(String productId);
}
