// quellmoor: the game on a desktop, in a window or headless. Run with --help for the options.

#include "AutoPlayer.h"
#include "SmartPlayer.h"
#include "SoakPlayer.h"
#include "WholeNumber.h"
#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/MainBubbleScene.h"
#include "bridge/Analytics.h"
#include "bridge/AnalyticsFile.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SharedGameData.h"
#include "data/UiConfig.h"
#include "host/DesktopBridge.h"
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

constexpr const char* kUsage =
    "  --level N           open level N directly, skipping the start screen and the map\n"
    "  --simulate          run the rules only: fixed time step, nothing drawn, no window, no sound\n"
    "  --result FILE       when the level's result is shown, write it to FILE as JSON and quit\n"
    "                      (status 0; status 3 when the run stopped first: --frames, a --script's end)\n"
    "  --record FILE       record the run (seed, screen, input, the host's answers) into FILE\n"
    "  --replay FILE       play a recorded run again and check that it ends as recorded\n"
    "                      (status 4 when it does not; see docs/formats.md)\n"
    "  --autoplay [random|smart|soak]\n"
    "                      play by itself: random shoots at random points every 1.5 s (the default),\n"
    "                      smart aims each shot to pop, cut off and reach the level's goal, soak\n"
    "                      plays every level with smart and romps through the screens between them,\n"
    "                      then prints what it saw as JSON (see docs/host.md)\n"
    "  --soak-seconds N    end a soak after N seconds of real time\n"
    "  --script FILE       play the timed commands of FILE (see docs/formats.md)\n"
    "  --video ready|none  whether a rewarded video can start (none by default)\n"
    "  --video-reward N    the coins a watched video grants (20 by default)\n"
    "  --video-fail        videos end in a failure instead of coins\n"
    "  --offers            the offer wall has offers\n"
    "  --native-ads        native advertisements can be shown\n"
    "  --icon              the promotional icon can be shown\n"
    "  --analytics PATH    write every analytics call and event to PATH, one JSON object a line\n";

// The store's product a window's F2 key buys.
constexpr const char* kKeyProduct = "quellmoor.coins1";
constexpr const char* kPurchaseKey = "desktop_purchase";

constexpr float kAutoPlayInterval = 1.5f;
constexpr float kAutoPlayFirstShot = 3.0f;             // after the intro scroll
constexpr stage::Rect kAutoPlayAim{60, 620, 600, 480}; // design units: the field above the launcher

// A simulated run that is to end by itself, with no --frames: an hour of game time at most.
constexpr int kUnattendedFrameCap = 60 * 60 * 60;
// The exit status of a --result run whose frames ran out before the level ended.
constexpr int kStatusNotEnded = 3;
// The exit status of a replay that did not end as recorded.
constexpr int kStatusReplayDiffers = 4;

// The unattended players --autoplay can name.
constexpr const char* kPlayers[] = {"random", "smart", "soak"};

// The options only the game takes.
struct GameOptions {
    std::optional<int> level;
    std::string autoplay; ///< the unattended player, empty for none
    int soakSeconds = 0;  ///< 0: the soak goes on until the frames run out
    bool simulate = false;
    std::string result;
    std::string record;
    std::string replay;
    std::string script;
    DesktopServices services;
    std::string analytics;
};

// The value of option name at rest[i] (--name VALUE or --name=VALUE); false when arg is not it.
bool optionValue(const std::vector<std::string>& rest, std::size_t& i, const std::string& name,
                 std::string& value) {
    const std::string& arg = rest[i];
    if (arg == name && i + 1 < rest.size()) {
        value = rest[++i];
        return true;
    }
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// Reads the options only the game takes; false with a message when one is malformed.
bool parseGameOptions(const std::vector<std::string>& rest, GameOptions& out, std::string& error) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        std::string value;
        if (arg == "--autoplay" || arg.rfind("--autoplay=", 0) == 0) {
            // A player's name may follow; plain --autoplay is the random player.
            const bool inlineName = arg != "--autoplay";
            const bool nextNamed = !inlineName && i + 1 < rest.size() && rest[i + 1].rfind("--", 0) != 0;
            out.autoplay = inlineName ? arg.substr(11) : nextNamed ? rest[++i] : kPlayers[0];
            bool known = false;
            for (const char* player : kPlayers) {
                known = known || out.autoplay == player;
            }
            if (!known) {
                error = "--autoplay takes random, smart or soak, got '" + out.autoplay + "'";
                return false;
            }
            continue;
        }
        bool* flag = arg == "--simulate"     ? &out.simulate
                     : arg == "--video-fail" ? &out.services.videoFails
                     : arg == "--offers"     ? &out.services.offers
                     : arg == "--native-ads" ? &out.services.nativeAds
                     : arg == "--icon"       ? &out.services.icon
                                             : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        if (optionValue(rest, i, "--video", value)) {
            if (value != "ready" && value != "none") {
                error = "--video takes ready or none, got '" + value + "'";
                return false;
            }
            out.services.videoReady = value == "ready";
            continue;
        }
        if (optionValue(rest, i, "--video-reward", value)) {
            if (!parseWholeNumber(value, 0, 1000000, out.services.videoReward)) {
                error = "--video-reward needs a number of coins from 0 to 1000000, got '" + value + "'";
                return false;
            }
            continue;
        }
        if (optionValue(rest, i, "--soak-seconds", value)) {
            if (!parseWholeNumber(value, 1, INT_MAX, out.soakSeconds)) {
                error = "--soak-seconds needs a number of seconds, got '" + value + "'";
                return false;
            }
            continue;
        }
        if (optionValue(rest, i, "--analytics", value)) {
            if (value.empty()) {
                error = "--analytics needs a file";
                return false;
            }
            out.analytics = value;
            continue;
        }
        std::string* file = nullptr;
        if (optionValue(rest, i, "--result", value)) {
            file = &out.result;
        } else if (optionValue(rest, i, "--record", value)) {
            file = &out.record;
        } else if (optionValue(rest, i, "--replay", value)) {
            file = &out.replay;
        }
        if (file) {
            if (value.empty()) {
                error = arg.substr(0, arg.find('=')) + " needs a file";
                return false;
            }
            *file = value;
            continue;
        }
        if (optionValue(rest, i, "--script", value)) {
            if (value.empty()) {
                error = "--script needs a file";
                return false;
            }
            out.script = value;
            continue;
        }
        if (!optionValue(rest, i, "--level", value)) {
            error = "unknown option " + arg;
            return false;
        }
        int level = 0;
        if (!parseWholeNumber(value, 1, 9999, level)) {
            error = "--level needs a level number, got '" + value + "'";
            return false;
        }
        out.level = level;
    }
    if (!out.replay.empty() && (!out.autoplay.empty() || !out.script.empty() || !out.record.empty())) {
        error = "--replay plays the recorded input: it takes no --autoplay, --script or --record";
        return false;
    }
    return true;
}

// A replay decides what the run starts from: its seed, screen, level and the phone's services.
void applyReplay(const Replay& replay, stage::HostOptions& options, GameOptions& game) {
    options.seed = replay.seed;
    options.screenSize = replay.size;
    game.level = replay.level > 0 ? std::optional<int>(replay.level) : std::nullopt;
    game.services = replay.services;
    const unsigned last = replay.entries.empty() ? 0 : replay.entries.back().frame + 1;
    const unsigned frames = replay.finished ? replay.endFrame : last;
    if (options.frames == 0 || static_cast<unsigned>(options.frames) > frames) {
        options.frames = static_cast<int>(std::min<unsigned>(frames, INT_MAX));
    }
}

std::atomic<int>& keyPurchases() {
    static std::atomic<int> pending{0};
    return pending;
}

// Counts the window's F2 presses; the purchases they stand for are completed between frames.
int countPurchaseKey(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && !event->key.repeat && event->key.keysym.sym == SDLK_F2) {
        ++keyPurchases();
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    stage::HostOptions options;
    std::string error;
    GameOptions game;
    if (!stage::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error) ||
        !parseGameOptions(options.rest, game, error)) {
        std::fprintf(stderr, "quellmoor: %s\n%s%s", error.c_str(), stage::hostOptionsUsage().c_str(), kUsage);
        return 2;
    }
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
        applyReplay(replay, options, game);
    }
    std::vector<ScriptCommand> script;
    if (!game.script.empty() && !loadScript(game.script, script, error)) {
        std::fprintf(stderr, "quellmoor: script %s\n", error.c_str());
        return 2;
    }
    long seed = stage::seedRandomNumbers(options);
    STAGE_LOG_INFO("host", "random seed %ld", seed);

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
            destroySharedGameData();
            return 2;
        }
    }
    const bool scripted = !game.script.empty();
    if (scripted && options.headless && options.frames == 0) {
        options.frames = INT_MAX; // the script decides when the run ends
    }
    if (game.autoplay == "soak" && game.soakSeconds > 0 && options.headless && options.frames == 0) {
        options.frames = INT_MAX; // the soak's clock decides
    }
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
        Analytics::setListener([&analytics](const AnalyticsRecord& record) { analytics->write(record); });
    }
    DesktopBridge::EventSink eventSink;
    if (analytics) {
        eventSink = [&analytics](const std::string& id, const std::string& label, int value) {
            analytics->writeEvent(id, label, value);
        };
    }
    auto ownedBridge = std::make_unique<DesktopBridge>(game.services, std::move(eventSink));
    DesktopBridge& bridge = *ownedBridge;
    OpJni::setBridge(std::move(ownedBridge));
    int status = 0;
    {
        AppDelegate app;
        stage::Director& director = stage::Director::getInstance();
        app.applicationDidFinishLaunching();
        if (game.level) {
            // Straight into the level: the menu scene's loading is done here instead.
            UserData::sharedUserData()->setCurrentLevel(*game.level);
            MainBubbleScene::loadSharedAssets();
            director.replaceScene(GameBubbleScene::scene());
        }
        if (!options.headless) {
            SDL_AddEventWatch(countPurchaseKey, nullptr);
            director.getScheduler().schedule(
                [&bridge](float) {
                    for (; keyPurchases() > 0; --keyPurchases()) {
                        (void)bridge.completePurchase(kKeyProduct); // the game has logged a refusal
                    }
                },
                &bridge, kPurchaseKey, 0.0f, stage::kRepeatForever, 0.0f, false);
        }
        std::unique_ptr<LevelEndWatch> endWatch;
        bool resultWritten = false;
        if (!game.result.empty() || !game.record.empty() || !game.replay.empty()) {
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
            header.level = game.level.value_or(0);
            header.services = game.services;
            header.startProfile = digestOf(profileText());
            recorder = std::make_unique<ReplayRecorder>(std::move(header), bridge);
        }
        std::unique_ptr<ReplayPlayer> replayer;
        if (!game.replay.empty()) {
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
        std::unique_ptr<AutoPlayer> player;
        std::unique_ptr<SmartPlayer> smartPlayer;
        std::unique_ptr<SoakPlayer> soakPlayer;
        if (game.autoplay == "soak") {
            soakPlayer = std::make_unique<SoakPlayer>(bridge, static_cast<unsigned>(seed), game.soakSeconds);
        } else if (game.autoplay == "smart") {
            smartPlayer = std::make_unique<SmartPlayer>(kAutoPlayFirstShot);
        } else if (game.autoplay == "random") {
            player = std::make_unique<AutoPlayer>(kAutoPlayInterval, kAutoPlayFirstShot, kAutoPlayAim, seed);
        }
        std::unique_ptr<ScriptPlayer> scriptPlayer;
        if (scripted) {
            scriptPlayer = std::make_unique<ScriptPlayer>(
                std::move(script),
                [&director](const stage::InputEvent& event) { director.queueInputEvent(event); },
                options.headless);
            scriptPlayer->setPurchase(
                [&bridge](const std::string& productId) { return bridge.completePurchase(productId); });
        }
        if (game.simulate) {
            runSimulation(options.frameLimit());
        } else {
            status = stage::runHostLoop(options);
        }
        if (soakPlayer) {
            std::printf("%s\n", soakReportJson(soakPlayer->report()).c_str());
        }
        if (scriptPlayer && scriptPlayer->status() != 0) {
            std::fprintf(stderr, "quellmoor: script %s: %s\n", game.script.c_str(),
                         scriptPlayer->failure().c_str());
            status = scriptPlayer->status();
        }
        if (recorder || replayer) {
            const std::string result = outcomeJson(endWatch->outcome());
            const std::string profile = digestOf(profileText());
            const std::string board = digestOf(boardText());
            if (recorder && !saveReplay(game.record, recorder->finish(director.getTotalFrames(), result,
                                                                      profile, board))) {
                status = 1; // saveReplay has said why
            }
            if (replayer) {
                if (const std::string differences = replayer->compareEnd(result, profile, board);
                    !differences.empty()) {
                    std::fprintf(stderr, "quellmoor: replay %s did not end as recorded:\n%s",
                                 game.replay.c_str(), differences.c_str());
                    status = kStatusReplayDiffers;
                }
            }
        }
        if (!game.result.empty() && status == 0) {
            if (!endWatch->outcome().ended) {
                // The frames ran out first: the figures of the attempt as it stands.
                status = writeOutcome(game.result, endWatch->outcome()) ? kStatusNotEnded : 1;
            } else if (!resultWritten) {
                status = 1; // writeOutcome has said why
            }
        }
        if (!options.headless) {
            SDL_DelEventWatch(countPurchaseKey, nullptr);
        }
        // The scenes go before the process-wide objects they use.
        stage::Director::getInstance().reset();
    }
    // The bridge's timers and the analytics file go while the director still stands.
    OpJni::setBridge(nullptr);
    Analytics::setListener({});
    return status;
}
