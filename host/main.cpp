// quellmoor: the game on a desktop, in a window or headless. Run with --help for the options.

#include "AutoPlayer.h"
#include "HumanPlayer.h"
#include "SmartPlayer.h"
#include "SoakPlayer.h"
#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/MainBubbleScene.h"
#include "board/Random.h"
#include "bridge/Analytics.h"
#include "bridge/AnalyticsFile.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/SharedGameData.h"
#include "data/UiConfig.h"
#include "host/DesktopBridge.h"
#include "host/DrawList.h"
#include "host/GameOptions.h"
#include "host/Replay.h"
#include "host/ReplayDigest.h"
#include "host/ReplaySession.h"
#include "host/ScriptPlayer.h"
#include "host/Simulation.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scheduler.h"
#include "stage/backend/sdl/HostLoop.h"
#include "stage/backend/sdl/HostOptions.h"
#include "stage/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed after the host's own options, on stdout for --help and on stderr after a bad option. The
// figures are plain text: the 1.5 s of the random player has to change with kAutoPlayInterval, and
// statuses 3 and 4 with the constants below.
constexpr const char* kUsage =
    "  --level N           open level N directly, skipping the start screen and the map\n"
    "  --simulate          run the rules only: fixed time step, nothing drawn, no window, no sound\n"
    "  --result FILE       when the level's result is shown, write it to FILE as JSON and quit\n"
    "                      (status 0; status 3 when the run stopped first: --frames, a --script's end)\n"
    "  --record FILE       record the run (seed, screen, input, the host's answers) into FILE\n"
    "  --replay FILE       play a recorded run again and check that it ends as recorded\n"
    "                      (status 4 when it does not; see docs/formats.md)\n"
    "  --autoplay [random|smart|human|soak]\n"
    "                      play by itself: random shoots at random points every 1.5 s (the default),\n"
    "                      smart aims each shot to pop, cut off and reach the level's goal, human\n"
    "                      plays as a person would (one shot ahead, an aim error, some chance), soak\n"
    "                      plays every level with smart and romps through the screens between them,\n"
    "                      then prints what it saw as JSON (see docs/host.md)\n"
    "  --aim-error DEG     the human player's aim error: the standard deviation of its aim (2.5)\n"
    "  --temperature T     the human player's softmax temperature over its best shots' scores (10)\n"
    "  --soak-seconds N    end a soak after N seconds of real time\n"
    "  --script FILE       play the timed commands of FILE (see docs/formats.md)\n"
    "  --video ready|none  whether a rewarded video can start (none by default)\n"
    "  --video-reward N    the coins a watched video grants (20 by default)\n"
    "  --video-fail        videos end in a failure instead of coins\n"
    "  --offers            the offer wall has offers\n"
    "  --native-ads        native advertisements can be shown\n"
    "  --icon              the promotional icon can be shown\n"
    "  --analytics PATH    write every analytics call and event to PATH, one JSON object a line\n"
    "  --draws FILE        write the site of every random draw, in order, one a line, into FILE\n";

// The store's product a window's F2 key buys.
constexpr const char* kKeyProduct = "quellmoor.coins1";
// Names the timer that completes the F2 purchases.
constexpr const char* kPurchaseKey = "desktop_purchase";

// Seconds. The interval is the random player's alone; the wait before the first shot also holds
// for the smart and the human player.
constexpr float kAutoPlayInterval = 1.5f;
constexpr float kAutoPlayFirstShot = 3.0f;             // after the intro scroll
constexpr stage::Rect kAutoPlayAim{60, 620, 600, 480}; // design units: the field above the launcher

// A simulated run that is to end by itself, with no --frames: an hour of game time at most.
constexpr int kUnattendedFrameCap = 60 * 60 * 60;
// The exit status of a --result run whose frames ran out before the level ended.
constexpr int kStatusNotEnded = 3;
// The exit status of a replay that did not end as recorded.
constexpr int kStatusReplayDiffers = 4;

// Presses counted but not yet turned into purchases. The count is atomic because SDL may call an
// event watch on another thread than the one that runs the frames.
std::atomic<int>& keyPurchases() {
    static std::atomic<int> pending{0};
    return pending;
}

// Counts the window's F2 presses; the purchases they stand for are completed between frames.
int countPurchaseKey(void*, SDL_Event* event) {
    // A held key sends repeated key-down events; leaving them out makes one long press one
    // purchase.
    if (event->type == SDL_KEYDOWN && !event->key.repeat && event->key.keysym.sym == SDLK_F2) {
        ++keyPurchases();
    }
    // SDL ignores what an event watch returns, so the event still reaches the game.
    return 1;
}

} // namespace

// Sets the run up, plays it and turns what happened into the exit status: 0 for success, 1 when
// the backend or an output file failed, 2 for a command line or input file that cannot be used, 3
// and 4 as named above, or the status of the host loop or the script. The order of the setup
// matters: options, replay, seed, folders, backend, bridge, application, and only then the
// watchers and players that need a running game.
int main(int argc, char** argv) {
    stage::HostOptions options;
    std::string error;
    GameOptions game;
    // The host's parser goes first and the game's takes what it left in options.rest. The first
    // one to fail stops the test, so error holds one message.
    if (!stage::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error) ||
        !parseGameOptions(options.rest, game, error)) {
        std::fprintf(stderr, "quellmoor: %s\n%s%s", error.c_str(), stage::hostOptionsUsage().c_str(), kUsage);
        return 2;
    }
    // Looked at only after both parsers succeeded, so an option that fails to parse gives the
    // error and status 2 instead.
    if (options.help) {
        std::printf("usage: quellmoor [options]\n%s%s", stage::hostOptionsUsage().c_str(), kUsage);
        return 0;
    }
    if (game.simulate && !options.screenshotPath.empty()) {
        std::fprintf(stderr, "quellmoor: --simulate draws nothing, so it takes no --screenshot\n");
        return 2;
    }
    Replay replay;
    if (!game.replay.empty()) {
        if (!loadReplay(game.replay, replay, error)) {
            std::fprintf(stderr, "quellmoor: replay %s\n", error.c_str());
            return 2;
        }
        // May change both sets of options, so it has to run before the seed, the screen size, the
        // level and the services are read from them below.
        applyReplay(replay, options, game);
    }
    std::vector<ScriptCommand> script;
    if (!game.script.empty() && !loadScript(game.script, script, error)) {
        std::fprintf(stderr, "quellmoor: script %s\n", error.c_str());
        return 2;
    }
    // Filled before the generator is seeded, so the recorder is there for the draws that follow,
    // and declared outside the game's block so that it outlives the scenes. Without --draws it
    // stays empty.
    std::optional<DrawRecorder> draws;
    if (!game.draws.empty()) {
        draws.emplace();
    }
    // Kept for the whole run: the log, the recording's header, the level's outcome and the players
    // that make random choices all get this one number.
    long seed = stage::seedRandomNumbers(options);
    STAGE_LOG_INFO("host", "random seed %ld", seed);

    // Has to come before the level check below, which counts and reads the level files.
    if (!stage::applyFolderOptions(options, {"../Resources", "../share/games/quellmoor"}, error)) {
        std::fprintf(stderr, "quellmoor: %s\n", error.c_str());
        return 2;
    }
    if (game.simulate) {
        installSimulationBackend(options.screenSize);
        options.headless = true; // no window: what follows treats it as a headless run
    } else if (!stage::installSdlBackend(options, "Quellmoor")) {
        return 1;
    }
    if (!game.record.empty() || !game.replay.empty()) {
        // The same frames in the same order, in a window too: the step is the frame interval.
        stage::Director& director = stage::Director::getInstance();
        // Each frame then moves the game on by the same amount, however long it really took, so
        // recorded input meets the same state again.
        director.setFixedTimeStep(static_cast<float>(director.getAnimationInterval()));
    }
    if (game.level) {
        // Counted from the resource folder the run uses; an empty level would never end.
        GlobalData::sharedGlobalData(); // its start counts the level files
        const int levels = UiConfig::getInstance()->getMaxConfigLevel();
        if (*game.level > levels) {
            std::fprintf(
                stderr,
                "quellmoor: --level %d: the game has %d levels (Level/Level_1.json to Level_%d.json)\n",
                *game.level, levels, levels);
            // Reading the level count created the shared data. It is released by hand here and in
            // the next refusal, because both return before the application exists.
            destroySharedGameData();
            return 2;
        }
        if (!LevelData::getInstance()->isLevelPlayable(*game.level)) {
            // The data line above has named the field.
            std::fprintf(stderr, "quellmoor: --level %d: Level/Level_%d.json cannot be played\n", *game.level,
                         *game.level);
            destroySharedGameData();
            return 2;
        }
    }
    const bool scripted = !game.script.empty();
    // This test and the two after it only fill in a frame count that is still 0, so an explicit
    // --frames stands and the first match wins. With --script and --result together the count is
    // already INT_MAX when the third test comes, and the unattended cap is not applied.
    if (scripted && options.headless && options.frames == 0) {
        options.frames = INT_MAX; // the script decides when the run ends
    }
    // A soak without a time limit does not get the endless count, as nothing in its clock would
    // end it.
    if (game.autoplay == "soak" && game.soakSeconds > 0 && options.headless && options.frames == 0) {
        options.frames = INT_MAX; // the soak's clock decides
    }
    // The cap is 60 * 60 * 60 = 216000 frames, an hour at 60 frames a second. Simulated runs come
    // here too, as headless was set for them above.
    if (!game.result.empty() && options.headless && options.frames == 0) {
        options.frames = kUnattendedFrameCap; // the level's end decides
    }
    std::unique_ptr<AnalyticsFile> analytics;
    if (!game.analytics.empty()) {
        analytics = AnalyticsFile::open(game.analytics);
        if (!analytics) {
            std::fprintf(stderr, "quellmoor: --analytics %s cannot be written\n", game.analytics.c_str());
            return 2;
        }
        // The listener, like the event sink below, holds a reference to the local pointer and not
        // a copy, so it may be called only while analytics lives.
        Analytics::setListener([&analytics](const AnalyticsRecord& record) { analytics->write(record); });
    }
    // Stays empty without --analytics.
    DesktopBridge::EventSink eventSink;
    if (analytics) {
        eventSink = [&analytics](const std::string& id, const std::string& label, int value) {
            analytics->writeEvent(id, label, value);
        };
    }
    auto ownedBridge = std::make_unique<DesktopBridge>(game.services, std::move(eventSink));
    // Taken before the ownership moves to OpJni. The object itself does not move, so the reference
    // holds until setBridge is given another bridge or null.
    DesktopBridge& bridge = *ownedBridge;
    OpJni::setBridge(std::move(ownedBridge));
    int status = 0;
    {
        // The block bounds the lives of the application, the watchers and the players. Several of
        // them hold the bridge, so they have to be gone before it is released after the block.
        AppDelegate app;
        stage::Director& director = stage::Director::getInstance();
        app.applicationDidFinishLaunching();
        if (game.level) {
            // Straight into the level: the menu scene's loading is done here instead.
            UserData::sharedUserData()->setCurrentLevel(*game.level);
            MainBubbleScene::loadSharedAssets();
            // scene() is given no level number, so the profile's current level must be set before
            // this call.
            director.replaceScene(GameBubbleScene::scene());
        }
        if (!options.headless) {
            // The watch only counts. The timer does the buying, which keeps the game's purchase
            // code out of SDL's event callback.
            SDL_AddEventWatch(countPurchaseKey, nullptr);
            director.getScheduler().schedule(
                [&bridge](float) {
                    // One purchase for each press: two presses since the last look give two
                    // purchases, and a press that arrives during the loop is still served, as the
                    // count is read again each time.
                    for (; keyPurchases() > 0; --keyPurchases()) {
                        (void)bridge.completePurchase(kKeyProduct); // the game has logged a refusal
                    }
                },
                &bridge, kPurchaseKey, 0.0f, stage::kRepeatForever, 0.0f, false);
        }
        // Made for --result, --record and --replay alike; the code after the run uses it without a
        // null check under those same options.
        std::unique_ptr<LevelEndWatch> endWatch;
        bool resultWritten = false;
        if (!game.result.empty() || !game.record.empty() || !game.replay.empty()) {
            // Only --result ends the run at the level's result. A recording or a replay without it
            // plays on. Whether the file was written is kept for the exit status, which is settled
            // after the loop.
            endWatch = std::make_unique<LevelEndWatch>(seed, [&](const LevelOutcome& outcome) {
                if (!game.result.empty()) {
                    resultWritten = writeOutcome(game.result, outcome);
                    director.end();
                }
            });
        }
        std::unique_ptr<ReplayRecorder> recorder;
        if (!game.record.empty()) {
            Replay header;
            header.seed = seed;
            header.size = options.screenSize;
            // 0 stands for a run that was started without --level.
            header.level = game.level.value_or(0);
            header.services = game.services;
            // Taken after the launch and the jump to the level, the same point at which a replay
            // compares it, so what the setup changes in the profile counts alike on both sides.
            header.startProfile = digestOf(profileText());
            recorder = std::make_unique<ReplayRecorder>(std::move(header), bridge);
        }
        std::unique_ptr<ReplayPlayer> replayer;
        if (!game.replay.empty()) {
            // Another starting profile could make the run differ for reasons that have nothing to
            // do with the game's rules, so it is refused before a frame is played.
            if (digestOf(profileText()) != replay.startProfile) {
                std::fprintf(stderr,
                             "quellmoor: replay %s was recorded from another profile: start it with a fresh "
                             "--user-data folder\n",
                             game.replay.c_str());
                director.reset();
                OpJni::setBridge(nullptr);
                return kStatusReplayDiffers;
            }
            replayer = std::make_unique<ReplayPlayer>(replay, bridge);
        }
        // At most one of the four is made, and none without --autoplay. Nothing below calls on
        // them to play; they are held here so that they live through the run.
        std::unique_ptr<AutoPlayer> player;
        std::unique_ptr<SmartPlayer> smartPlayer;
        std::unique_ptr<HumanPlayer> humanPlayer;
        std::unique_ptr<SoakPlayer> soakPlayer;
        // The soak, human and random players get the run's seed, so the same seed gives them the
        // same choices. The smart player takes none.
        if (game.autoplay == "soak") {
            soakPlayer = std::make_unique<SoakPlayer>(bridge, static_cast<unsigned>(seed), game.soakSeconds);
        } else if (game.autoplay == "smart") {
            smartPlayer = std::make_unique<SmartPlayer>(kAutoPlayFirstShot);
        } else if (game.autoplay == "human") {
            humanPlayer = std::make_unique<HumanPlayer>(kAutoPlayFirstShot, static_cast<unsigned long>(seed),
                                                        game.human);
        } else if (game.autoplay == "random") {
            player = std::make_unique<AutoPlayer>(kAutoPlayInterval, kAutoPlayFirstShot, kAutoPlayAim, seed);
        }
        std::unique_ptr<ScriptPlayer> scriptPlayer;
        // Decided by the option and not by the commands read, so a script without commands still
        // gets its player.
        if (scripted) {
            // The commands are moved into the player, so script must not be read after this. Input
            // takes the director's queue, and purchases go straight to the bridge, whose answer
            // returns to the player.
            scriptPlayer = std::make_unique<ScriptPlayer>(
                std::move(script),
                [&director](const stage::InputEvent& event) { director.queueInputEvent(event); },
                options.headless);
            scriptPlayer->setPurchase(
                [&bridge](const std::string& productId) { return bridge.completePurchase(productId); });
        }
        // A simulation reports no status of its own, so status stays 0 there unless a check below
        // changes it.
        if (game.simulate) {
            runSimulation(options.frameLimit());
        } else {
            status = stage::runHostLoop(options);
        }
        // Taken before the director is reset, so the memory figures still include the running
        // scene.
        if (soakPlayer) {
            std::printf("%s\n", soakReportJson(soakPlayer->report()).c_str());
        }
        // From here on the order of the checks decides the exit status. A script's failure
        // replaces the host loop's status, and a recording that cannot be saved or a replay that
        // differs replaces both; the draw list and the result change it only while it is still 0.
        if (scriptPlayer && scriptPlayer->status() != 0) {
            std::fprintf(stderr, "quellmoor: script %s: %s\n", game.script.c_str(),
                         scriptPlayer->failure().c_str());
            status = scriptPlayer->status();
        }
        if (recorder || replayer) {
            // All three are read before the reset below, while the last scene still stands. The
            // recorder and the replay get the same texts, so a run that does both saves exactly
            // what it was compared by.
            const std::string result = outcomeJson(endWatch->outcome());
            const std::string profile = digestOf(profileText());
            const std::string board = digestOf(boardText());
            if (recorder && !saveReplay(game.record, recorder->finish(director.getTotalFrames(), result,
                                                                      profile, board))) {
                status = 1; // saveReplay has said why
            }
            if (replayer) {
                // An empty text means that the result, the profile and the board all match.
                if (const std::string differences = replayer->compareEnd(result, profile, board);
                    !differences.empty()) {
                    std::fprintf(stderr, "quellmoor: replay %s did not end as recorded:\n%s",
                                 game.replay.c_str(), differences.c_str());
                    status = kStatusReplayDiffers;
                }
            }
        }
        // The status is tested last on purpose of order: the list is written even after an earlier
        // failure, but a failed write does not hide that failure's status. After a differing
        // replay, for example, the run still ends with 4.
        if (draws && !writeDrawList(game.draws, draws->sites()) && status == 0) {
            status = 1; // writeDrawList has said why
        }
        if (!game.result.empty() && status == 0) {
            // An attempt without an end is written as it stands, giving status 3, or 1 when the
            // file cannot be written. An ended one was written by the watch already, so only its
            // success is checked.
            if (!endWatch->outcome().ended) {
                // The frames ran out first: the figures of the attempt as it stands.
                status = writeOutcome(game.result, endWatch->outcome()) ? kStatusNotEnded : 1;
            } else if (!resultWritten) {
                status = 1; // writeOutcome has said why
            }
        }
        if (!options.headless) {
            // SDL finds the watch by its function and user data, so both must be the same as when
            // it was added.
            SDL_DelEventWatch(countPurchaseKey, nullptr);
        }
        // The scenes go before the process-wide objects they use.
        stage::Director::getInstance().reset();
    }
    // The bridge's timers and the analytics file go while the director still stands.
    OpJni::setBridge(nullptr);
    // Cleared after the bridge has gone and while analytics still exists, since the listener
    // refers to that local.
    Analytics::setListener({});
    return status;
}
