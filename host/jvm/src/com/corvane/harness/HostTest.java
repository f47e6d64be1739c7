package com.corvane.harness;

import com.common.utils.UmengEvent;
import com.corvane.GameRenderer;
import com.corvane.OpMain;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Loads libgame.so into this JVM and plays one scenario through the natives and the host's
 * callbacks, checking on the Java side what the game asked of its host.
 * Usage: HostTest LIBRARY RESOURCES SCENARIO (flow, rewards, pay, lacking, early, threads, saturate,
 * exit). Each run starts from a fresh profile in a folder of its own. Every scenario but "exit" ends
 * with nativeShutdown; "exit" leaves the JVM with a dialog open and the game still running, as a
 * phone's process is killed or a host forgets to shut down.
 */
public final class HostTest {
    // A phone's screen, not the game's design size: taps must be scaled and turned upside down.
    private static final int WIDTH = 1080;
    private static final int HEIGHT = 1920;
    private static final String[] QUESTIONS = {"callIsVideoReady", "hasOffer", "hasIcon", "isNativeAdsAvailable"};
    private static int failures = 0;
    private static Path userData;
    private static Path resources;
    private static final String FIRST_PACK = "quellmoor.coins1";
    private static final int EARLY_REWARD = 50;

    private HostTest() {}

    public static void main(String[] args) throws IOException, InterruptedException {
        if (args.length != 3) {
            System.err.println("usage: HostTest LIBRARY RESOURCES SCENARIO");
            System.exit(2);
        }
        userData = Files.createTempDirectory("quellmoor-jvm-");
        resources = Path.of(args[1]);
        System.load(args[0]);
        if (args[2].equals("early")) {
            callbacksBeforeStart();
        }
        GameRenderer.nativeDrawInSoftware(true); // these scenarios have no GL context
        GameRenderer.nativeSetResources(args[1]);
        GameRenderer.nativeSetUserData(userData.toString());
        OpMain.setAnswer("hasIcon", true); // the start screen asks as it opens
        GameRenderer.nativeInit(WIDTH, HEIGHT);
        frames(120); // the menu scene loads the shared assets, then the start screen opens
        switch (args[2]) {
            case "flow": flow(); break;
            case "rewards": rewards(); break;
            case "pay": pay(); break;
            case "lacking": lacking(); break;
            case "early": early(); break;
            case "threads": threads(); break;
            case "saturate": saturate(); break;
            case "exit": exitWithoutShutdown(); break;
            default:
                System.err.println("unknown scenario " + args[2]);
                System.exit(2);
        }
        if (!args[2].equals("exit")) {
            GameRenderer.nativeShutdown();
        }
        removeFolder(userData);
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }

    // Start screen, level map, then a level.
    private static void flow() {
        check(GameRenderer.nativeQuery("layer") == 42, "the start screen is in the menu scene");
        check(OpMain.calls().contains("callOnRewardAwaken"), "the start-up reward check was made");
        check(OpMain.calls().contains("hideBanner"), "the start screen hides the banner");
        check(OpMain.calls().stream().anyMatch(c -> c.matches("showIcon 0\\.\\d+ 0\\.\\d+ 0\\.75 0\\.\\d+")),
              "the start screen shows the icon at fractions of the screen: " + OpMain.calls());
        check(GameRenderer.nativeScreenshot(userData.resolve("welcome.png").toString()),
              "a screenshot of the start screen");
        GameRenderer.nativeOnPause();
        frames(1);
        check(GameRenderer.nativeQuery("background") == 1, "the game went to the background");
        GameRenderer.nativeOnResume();
        frames(1);
        check(GameRenderer.nativeQuery("background") == 0, "the game came back");
        GameRenderer.nativeInit(WIDTH, HEIGHT); // a recreated surface: the game goes on
        frames(2);
        check(tap("btn_play"), "the start screen has its play button");
        frames(60);
        check(OpMain.calls().contains("hiddenIcon"), "the start screen takes its icon away for the map");
        check(GameRenderer.nativeWidgetPosition("btn_play") == null, "the start screen is gone");

        GameRenderer.nativeOpenLevel(6); // a level without a tutorial, which would hold the back key
        frames(240);
        check(GameRenderer.nativeQuery("layer") == 41, "level 6 runs");
        check(UmengEvent.events().contains("into_level level_id 6"), "the level reported its start: " + UmengEvent.events());
        OpMain.clearCalls();
        GameRenderer.nativeOnBackPressed();
        frames(60);
        check(UmengEvent.events().contains("into_pause into_pause 1"), "the back key opened the pause dialog");
        check(OpMain.calls().contains("isNativeAdsAvailable"), "the pause dialog asked for a native ad");
        check(tap("btn_menu"), "the pause dialog has its menu button");
        frames(300); // the loading scene, then the map
        check(OpMain.calls().contains("hiddenNativeAd"), "leaving the pause dialog removes the native ad");
        check(GameRenderer.nativeQuery("layer") == 42, "the level left for the map");

        for (String question : QUESTIONS) {
            OpMain.setAnswer(question, true);
            check(GameRenderer.nativeAskHost(question), question + " answers what the host says: yes");
            OpMain.setAnswer(question, false);
            check(!GameRenderer.nativeAskHost(question), question + " answers what the host says: no");
        }
    }

    // The rewarded video's callbacks, inside a level.
    private static void rewards() {
        GameRenderer.nativeOpenLevel(1);
        frames(240);
        check(GameRenderer.nativeQuery("layer") == 41, "level 1 runs");
        int coins = GameRenderer.nativeQuery("coins");
        int shots = GameRenderer.nativeQuery("shots");

        GameRenderer.nativeSetFreeResurrection(true);
        OpMain.coinsReward(50);
        frames(120);
        check(GameRenderer.nativeQuery("freeResurrection") == 0, "the free resurrection was used");
        check(GameRenderer.nativeQuery("shots") > shots, "the level resurrected with more shots");
        check(GameRenderer.nativeQuery("rewardOverlays") == 0, "a resurrection shows no reward");
        check(GameRenderer.nativeQuery("coins") == coins, "a resurrection credits nothing");

        OpMain.coinsReward(0);
        OpMain.coinsReward(-5);
        frames(30);
        check(GameRenderer.nativeQuery("rewardOverlays") == 0, "no reward for no coins");
        check(GameRenderer.nativeQuery("coins") == coins, "no coins for no coins");

        OpMain.coinsReward(50);
        frames(2);
        check(GameRenderer.nativeQuery("rewardOverlays") == 1, "the reward overlay opened");
        frames(120);
        check(GameRenderer.nativeQuery("coins") == coins + 50, "the overlay credited 50 coins: " + GameRenderer.nativeQuery("coins"));
        check(GameRenderer.nativeQuery("coinsReward") == 0, "the reward was spent");

        OpMain.coinsRewardFail();
        frames(2);
        check(GameRenderer.nativeQuery("failOverlays") == 1, "the failure overlay opened");
        check(GameRenderer.nativeQuery("coins") == coins + 50, "a failure takes nothing");
        frames(400);
        check(GameRenderer.nativeQuery("layer") == 41, "the level goes on");
    }

    // Completed purchases.
    private static void pay() {
        int coins = GameRenderer.nativeQuery("coins");
        OpMain.paySucc("quellmoor.coins1");
        frames(2);
        int credited = GameRenderer.nativeQuery("coins");
        check(credited > coins, "the first coin pack was credited: " + coins + " -> " + credited);
        check(UmengEvent.events().contains("shop_1 shop_1 1"), "the purchase was reported: " + UmengEvent.events());
        OpMain.paySucc("quellmoor.coins99");
        OpMain.paySucc("");
        OpMain.paySucc(null);
        frames(2);
        check(GameRenderer.nativeQuery("coins") == credited, "unknown and missing products credit nothing");
        check(GameRenderer.nativeQuery("layer") == 42, "the game goes on");
    }

    // A host without most methods: requests do nothing, questions answer no, the game goes on.
    private static void lacking() {
        check(GameRenderer.nativeQuery("layer") == 42, "the start screen opened without the host's icon");
        frames(120); // the start screen's reward check, which throws
        check(OpMain.calls().contains("callStartRewardAwaken"), "the throwing method was called");
        check(OpMain.calls().contains("hideBanner"), "the methods the host has are called");
        check(tap("btn_play"), "the start screen has its play button");
        frames(120); // the map asks for videos and offers
        check(OpMain.calls().contains("hasOffer"), "the map asked for offers");
        for (String question : QUESTIONS) {
            check(!GameRenderer.nativeAskHost(question), question + " answers no on a host without it");
        }
        GameRenderer.nativeOpenLevel(1);
        frames(240);
        check(GameRenderer.nativeQuery("layer") == 41, "level 1 runs");
        check(UmengEvent.events().contains("into_level level_id 1"), "events still reach the event channel");
        OpMain.coinsReward(50);
        frames(120);
        check(GameRenderer.nativeQuery("coinsReward") == 0, "the reward was credited");
    }

    // A purchase and a rewarded video that complete before the host has even set the folders.
    private static void callbacksBeforeStart() {
        OpMain.paySucc(FIRST_PACK);
        OpMain.coinsReward(EARLY_REWARD);
        check(GameRenderer.nativeQuery("coins") == -1, "no coins to tell before the game has started");
    }

    // The early callbacks were kept and applied once the game was ready, on the player's real profile.
    private static void early() {
        int coins = GameRenderer.nativeQuery("coins");
        OpMain.paySucc(FIRST_PACK);
        frames(2);
        int pack = GameRenderer.nativeQuery("coins") - coins;
        check(pack > 0, "a purchase after the start is credited: " + pack);
        int start = startingCoins();
        check(coins == start + pack + EARLY_REWARD,
              "the early purchase and reward were credited: " + coins + " coins, a new player has " + start
                  + ", the pack " + pack + ", the reward " + EARLY_REWARD);
        check(Files.exists(userData.resolve("UserDefault.json")), "the profile is kept in the host's folder");
        for (int i = 0; i < 600 && GameRenderer.nativeQuery("rewardOverlays") > 0; ++i) {
            frames(1); // the reward overlay goes by itself
        }
        check(tap("btn_play"), "the start screen has its play button");
        frames(60);
        check(GameRenderer.nativeWidgetPosition("btn_play") == null, "the map opened: it has its levels");
    }

    // Purchases from a worker thread while the frames run: each waits for the next frame, none is lost.
    private static void threads() throws InterruptedException {
        int coins = GameRenderer.nativeQuery("coins");
        Thread one = new Thread(() -> OpMain.paySucc(FIRST_PACK));
        one.start();
        one.join();
        check(GameRenderer.nativeQuery("coins") == coins, "a purchase from another thread waits for the next frame");
        frames(1);
        int pack = GameRenderer.nativeQuery("coins") - coins;
        check(pack > 0, "the purchase was credited at the next frame");

        final int purchases = 300;
        coins = GameRenderer.nativeQuery("coins");
        Thread worker = new Thread(() -> {
            for (int i = 0; i < purchases; ++i) {
                OpMain.paySucc(FIRST_PACK);
                GameRenderer.nativeTouchesBegin(1, 10, 10);
                GameRenderer.nativeTouchesCancel(1, 10, 10);
            }
        });
        worker.start();
        while (worker.isAlive()) {
            frames(1);
        }
        worker.join();
        frames(1);
        check(GameRenderer.nativeQuery("coins") == coins + purchases * pack,
              "every purchase was credited: " + GameRenderer.nativeQuery("coins") + " coins, " + (coins + purchases * pack)
                  + " expected");
        check(GameRenderer.nativeQuery("layer") == 42, "the game goes on");
    }

    // A reward of Integer.MAX_VALUE coins, then a purchase: the balance stops at its largest value.
    private static void saturate() {
        GameRenderer.nativeOpenLevel(1);
        frames(240);
        check(GameRenderer.nativeQuery("layer") == 41, "level 1 runs");
        OpMain.coinsReward(Integer.MAX_VALUE);
        frames(120);
        check(GameRenderer.nativeQuery("coins") == Integer.MAX_VALUE,
              "the reward filled the balance: " + GameRenderer.nativeQuery("coins"));
        OpMain.paySucc(FIRST_PACK);
        OpMain.coinsReward(50);
        frames(120);
        check(GameRenderer.nativeQuery("coins") == Integer.MAX_VALUE,
              "a full balance stays full: " + GameRenderer.nativeQuery("coins"));
    }

    // A level with its pause dialog open, left as it is: the JVM must still exit cleanly.
    private static void exitWithoutShutdown() {
        GameRenderer.nativeOpenLevel(6);
        frames(240);
        GameRenderer.nativeOnBackPressed();
        frames(60);
        check(UmengEvent.events().contains("into_pause into_pause 1"), "the pause dialog is open");
    }

    // The coins a new player starts with, as the game's configuration says.
    private static int startingCoins() {
        try {
            String config = Files.readString(resources.resolve("UI/ui_cfg.json"));
            java.util.regex.Matcher m = java.util.regex.Pattern.compile("\"initgold\"\\s*:\\s*(\\d+)").matcher(config);
            return m.find() ? Integer.parseInt(m.group(1)) : -1;
        } catch (IOException e) {
            return -1;
        }
    }

    // Taps the centre of the running screen's widget called name; false when there is none.
    private static boolean tap(String name) {
        float[] xy = GameRenderer.nativeWidgetPosition(name);
        if (xy == null) {
            return false;
        }
        GameRenderer.nativeTouchesBegin(0, xy[0], xy[1]);
        frames(1);
        GameRenderer.nativeTouchesEnd(0, xy[0], xy[1]);
        frames(1);
        return true;
    }

    private static void removeFolder(Path folder) {
        File[] files = folder.toFile().listFiles();
        for (File file : files != null ? files : new File[0]) {
            if (file.isDirectory()) {
                removeFolder(file.toPath());
            } else if (!file.delete()) {
                System.err.println("could not remove " + file);
            }
        }
        if (!folder.toFile().delete()) {
            System.err.println("could not remove " + folder);
        }
    }

    private static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            GameRenderer.nativeRender();
        }
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }
}
