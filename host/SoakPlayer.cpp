#include "SoakPlayer.h"

#include "AimTouch.h"
#include "app/LoadLevelLayer.h"
#include "board/MapLayer.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/UiConfig.h"
#include "host/DesktopBridge.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/GuidUi.h"
#include "profile/UserData.h"
#include "stage/Backend.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/ui/Widget.h"
#include "ui/GameBubbleResult.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// The sanitizers' allocator interface (the compiler's runtime has it; not every one ships the header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

constexpr const char* kTimerKey = "soak";
constexpr int kFps = 60;
// How long a romp between two attempts goes on, and how often it acts, in frames.
constexpr int kRompShortest = 2 * kFps;
constexpr int kRompLongest = 6 * kFps;
constexpr int kActionGapShortest = 4;
constexpr int kActionGapLongest = 20;
// The closing of what a romp left open: a look every so many frames, at most so many looks.
constexpr int kTidyEvery = 20;
constexpr int kTidyLooks = 12;
// A level attempt with no result after this much game time has stalled (the bot plays one in
// about a minute).
constexpr int kStallFrames = 3 * 60 * kFps;
// So has one in play where no shot went for this long (a bot that keeps aiming where its touch
// lands on a control, say).
constexpr int kIdleFrames = 20 * kFps;
// The bot waits this long with no level in sight (a romp that ended on the map or the start screen)
// before it opens its level itself; the loading scene in between takes two seconds.
constexpr int kAwayPatience = 5 * kFps;
// A tutorial page the bot leaves alone for this long is answered as a person would: a shot at the
// field, which closes the tutorial on its finger pages.
constexpr int kTutorialPatience = 3 * kFps;
constexpr stage::Rect kField{60, 620, 600, 480}; // design units: the field above the launcher
// Attempts in a row at one level before the next level is opened, so that every level comes round
// even where the bot keeps losing.
constexpr int kAttemptsPerLevel = 2;
// The bot's first look after a romp: the buttons the romp pressed are still letting go.
constexpr float kBotDelay = 0.5f;
// A second finger; the board follows only the first, the dialogs take any.
constexpr int kSecondFinger = 1;

// The buttons that close what a romp may leave open, so the bot finds its way on again, in this
// order: the pause dialog's, the booster shop's, the other shops', offers' and rating prompt's,
// then the screens' behind them. The level start dialog is left to the bot.
constexpr const char* kClosers[] = {"btn_resume", "item_btn_close", "btn_close", "btn_back"};

// The products a romp buys: the game's coin packs and one the game does not sell.
constexpr const char* kProducts[] = {"quellmoor.coins1", "quellmoor.coins2", "quellmoor.coins3",
                                     "quellmoor.coins4", "quellmoor.coins5", "quellmoor.unknown"};

// An event of type that is not a finger's.
stage::InputEvent key(stage::InputEvent::Type type) {
    stage::InputEvent event;
    event.type = type;
    return event;
}

// Text with the characters JSON must escape escaped; a layout's names are plain, but need not be.
std::string jsonText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    return out;
}

GameBubbleResult* runningResult(stage::Scene& scene) {
    stage::Node* node = scene.getChildByTag(kResultDialogTag);
    if (!node) {
        if (GameBubbleshooterLayer* level = levelController(scene)) {
            node = level->getChildByTag(kResultDialogTag);
        }
    }
    return dynamic_cast<GameBubbleResult*>(node);
}

} // namespace

std::string soakReportJson(const SoakReport& r) {
    std::string levels;
    for (const auto& [level, attempts] : r.levels) {
        levels += (levels.empty() ? "\"" : ",\"") + std::to_string(level) + "\":" + std::to_string(attempts);
    }
    std::string actions;
    for (const auto& [kind, count] : r.actions) {
        actions += (actions.empty() ? "\"" : ",\"") + kind + "\":" + std::to_string(count);
    }
    char figures[512];
    std::snprintf(figures, sizeof figures,
                  "\"attempts\":%d,\"won\":%d,\"stalls\":%d,\"frames\":%u,\"errors\":%d,\"warnings\":%d,"
                  "\"rssStartKb\":%ld,\"rssFirstKb\":%ld,\"rssEndKb\":%ld,\"heapFirstKb\":%ld,"
                  "\"heapEndKb\":%ld,\"rssLastKb\":%ld,\"heapLastKb\":%ld",
                  r.attempts, r.won, r.stalls, r.frames, r.errorLines, r.warningLines, r.rssStartKb,
                  r.rssFirstKb, r.rssEndKb, r.heapFirstKb, r.heapEndKb, r.rssLastKb, r.heapLastKb);
    std::string buttons;
    for (const std::string& name : r.buttons) {
        buttons += (buttons.empty() ? "\"" : ",\"") + jsonText(name) + "\"";
    }
    return "{" + std::string(figures) + ",\"levels\":{" + levels + "},\"actions\":{" + actions +
           "},\"buttons\":[" + buttons + "]}";
}

long residentKb() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return 0;
    }
    long size = 0;
    long resident = 0;
    const bool read = std::fscanf(file, "%ld %ld", &size, &resident) == 2;
    std::fclose(file);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long heapKb() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator serves every block: its count leaves out the quarantine.
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

SoakPlayer::SoakPlayer(DesktopBridge& bridge, unsigned seed, double wallSeconds)
    : bridge_(bridge), random_(seed), wallSeconds_(wallSeconds), started_(std::chrono::steady_clock::now()) {
    report_.rssStartKb = residentKb();
    // The log still goes to the standard error as before; the soak only counts what is wrong.
    stage::setLogSink([this](stage::LogLevel level, const std::string& tag, const std::string& message) {
        const char* name = "debug";
        if (level == stage::LogLevel::Error) {
            ++report_.errorLines;
            name = "error";
        } else if (level == stage::LogLevel::Warning) {
            ++report_.warningLines;
            name = "warning";
        } else if (level == stage::LogLevel::Info) {
            name = "info";
        }
        std::fprintf(stderr, "%s [%s] %s\n", name, tag.c_str(), message.c_str());
    });
    stage::Director::getInstance().getScheduler().schedule([this](float) { act(); }, this, kTimerKey, 0.0f,
                                                           stage::kRepeatForever, 0.0f, false);
}

SoakPlayer::~SoakPlayer() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
    stage::setLogSink({});
}

SoakReport SoakPlayer::report() {
    report_.frames = stage::Director::getInstance().getTotalFrames();
    report_.rssEndKb = residentKb();
    report_.heapEndKb = heapKb();
    return report_;
}

int SoakPlayer::roll(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

void SoakPlayer::act() {
    stage::Director& director = stage::Director::getInstance();
    if (wallSeconds_ > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >= wallSeconds_) {
        director.end();
        return;
    }
    ++phaseFrames_;
    switch (phase_) {
    case Phase::Level:
        watchLevel();
        break;
    case Phase::Romp:
        romp();
        break;
    case Phase::Tidy:
        tidy();
        break;
    }
}

void SoakPlayer::watchLevel() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    GameBubbleResult* result = scene ? runningResult(*scene) : nullptr;
    if (!result) {
        lastResult_ = nullptr; // the next dialog may take the same address
    }
    if (result && result != lastResult_) {
        lastResult_ = result;
        countAttemptHere();
        ++report_.attempts;
        report_.won += result->getIsWon() ? 1 : 0;
        ++report_.levels[level_];
        const long rss = residentKb();
        const long heap = heapKb();
        if (report_.attempts == 1) {
            report_.rssFirstKb = rss;
            report_.heapFirstKb = heap;
            firstLevel_ = level_;
        }
        if (level_ == firstLevel_) {
            report_.rssLastKb = rss;
            report_.heapLastKb = heap;
        }
        // One line an attempt, so that growth can be followed through a long run.
        STAGE_LOG_INFO("soak", "attempt %d at level %d %s after %u frames; resident %ld KiB, heap %ld KiB",
                       report_.attempts, level_, result->getIsWon() ? "won" : "lost",
                       stage::Director::getInstance().getTotalFrames(), rss, heap);
        startRomp();
        return;
    }
    awayFrames_ = scene && levelController(*scene) ? 0 : awayFrames_ + 1;
    if (awayFrames_ >= kAwayPatience) {
        awayFrames_ = 0;
        countAction("openLevel");
        openLevel(level_ > 0 ? level_ : std::max(1, UserData::sharedUserData()->getCurrentLevel()));
        return;
    }
    GameBubbleshooterLayer* level = scene ? levelTakingShots(*scene) : nullptr;
    tutorialFrames_ = level && level->getChildByTag(kGuidUiTag) ? tutorialFrames_ + 1 : 0;
    if (tutorialFrames_ > kTutorialPatience) {
        tutorialFrames_ = 0;
        countAction("tutorialShot");
        const stage::Vec2 shift = level->getBoard() ? level->getBoard()->getBoardOrigin() : stage::Vec2{};
        const float x = kField.minX() + static_cast<float>(roll(0, 100)) / 100 * kField.size.width;
        finger_.tap(shift + stage::Vec2{x, kField.minY() +
                                               static_cast<float>(roll(0, 100)) / 100 * kField.size.height});
    }
    const int shotsLeft = level ? level->getBallNumber() : -1;
    idleFrames_ = level && shotsLeft == shotsLeft_ ? idleFrames_ + 1 : 0;
    shotsLeft_ = shotsLeft;
    if (phaseFrames_ >= kStallFrames || idleFrames_ >= kIdleFrames) {
        countAttemptHere(); // a level the bot cannot finish is left like one it keeps losing
        ++report_.stalls;
        STAGE_LOG_WARN("soak",
                       "level %d: no result after %d frames, no shot for %d (%s); the romp takes over",
                       level_, phaseFrames_, idleFrames_, describe().c_str());
        idleFrames_ = 0;
        startRomp();
    }
}

std::string SoakPlayer::describe() const {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) {
        return "no scene";
    }
    std::string text;
    if (GameBubbleshooterLayer* level = levelController(*scene)) {
        MapLayer* board = level->getBoard();
        text = levelTakingShots(*scene) ? "in play" : "over the level";
        text += level->getChildByTag(kGuidUiTag) ? ", tutorial" : "";
        text += board && boardTakesShot(*level, *board) ? ", takes a shot" : ", takes no shot";
        text += ", shots left " + std::to_string(level->getLaveBubbleNum());
    } else {
        text = "no level";
    }
    text += "; buttons:";
    for (stage::Widget* widget : tappableWidgets(*scene)) {
        text += " " + widget->getName();
    }
    return text;
}

void SoakPlayer::countAttemptHere() {
    const int level = UserData::sharedUserData()->getCurrentLevel();
    if (level != level_) {
        level_ = level;
        attemptsHere_ = 0;
    }
    ++attemptsHere_;
}

void SoakPlayer::startRomp() {
    bot_.reset();
    phase_ = Phase::Romp;
    phaseFrames_ = 0;
    phaseLength_ = roll(kRompShortest, kRompLongest);
    nextAction_ = roll(kActionGapShortest, kActionGapLongest);
}

void SoakPlayer::romp() {
    if (phaseFrames_ >= phaseLength_) {
        phase_ = Phase::Tidy;
        phaseFrames_ = 0;
        return;
    }
    if (phaseFrames_ < nextAction_) {
        return;
    }
    nextAction_ = phaseFrames_ + roll(kActionGapShortest, kActionGapLongest);
    stage::Director& director = stage::Director::getInstance();
    stage::Scene* scene = director.getRunningScene();
    if (!scene) {
        return;
    }
    const stage::Size visible = director.getVisibleSize();
    const stage::Vec2 anywhere{static_cast<float>(roll(0, static_cast<int>(visible.width))),
                               static_cast<float>(roll(0, static_cast<int>(visible.height)))};
    const int dice = roll(0, 99);
    if (dice < 30) {
        countAction("tap");
        finger_.tap(anywhere);
    } else if (dice < 60) {
        const std::vector<stage::Widget*> widgets = tappableWidgets(*scene);
        if (widgets.empty()) {
            return;
        }
        stage::Widget* widget =
            widgets[static_cast<std::size_t>(roll(0, static_cast<int>(widgets.size()) - 1))];
        countAction("button");
        report_.buttons.insert(widget->getName());
        finger_.tap(centreOf(*widget));
    } else if (dice < 68) {
        countAction("secondFinger");
        const stage::Vec2 window = anywhere * director.getContentScale();
        director.queueInputEvent({stage::InputEvent::Type::TouchBegan, kSecondFinger, window});
        director.queueInputEvent({stage::InputEvent::Type::TouchEnded, kSecondFinger, window});
    } else if (dice < 80) {
        countAction("back");
        director.queueInputEvent(key(stage::InputEvent::Type::BackKey));
    } else if (dice < 88) {
        // The frames stop while the game is in the background, and with them this player, so the
        // way back comes in the same frame; a finger on the hidden screen comes between.
        countAction("background");
        director.queueInputEvent(key(stage::InputEvent::Type::EnterBackground));
        if (dice % 2 == 0) {
            const stage::Vec2 window = anywhere * director.getContentScale();
            director.queueInputEvent({stage::InputEvent::Type::TouchBegan, kSecondFinger, window});
            director.queueInputEvent({stage::InputEvent::Type::TouchEnded, kSecondFinger, window});
        }
        director.queueInputEvent(key(stage::InputEvent::Type::EnterForeground));
    } else if (dice < 94) {
        countAction("purchase");
        const char* product = kProducts[roll(0, static_cast<int>(std::size(kProducts)) - 1)];
        (void)bridge_.completePurchase(product); // an unknown product is refused, with its log line
    } else {
        countAction("video");
        OpJni::callVideoPlay();
    }
}

void SoakPlayer::tidy() {
    if (phaseFrames_ % kTidyEvery != 0) {
        return;
    }
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (scene && phaseFrames_ / kTidyEvery < kTidyLooks && !bridge_.isVideoPlaying()) {
        const std::vector<stage::Widget*> widgets = tappableWidgets(*scene);
        for (const char* closer : kClosers) {
            // The last in the tree is the one drawn on top, over the screen that holds the others.
            for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
                if ((*it)->getName() == closer) {
                    finger_.tap(centreOf(**it));
                    return;
                }
            }
        }
    }
    if (bridge_.isVideoPlaying()) {
        return; // its answer opens an overlay of its own: wait for it
    }
    startLevel();
}

void SoakPlayer::startLevel() {
    phase_ = Phase::Level;
    phaseFrames_ = 0;
    const int levels = UiConfig::getInstance()->getMaxConfigLevel();
    if (attemptsHere_ >= kAttemptsPerLevel && levels > 0) {
        // Where the game would go next decides nothing here: the next level in turn is opened the
        // way the game opens a level again, through the loading scene.
        openLevel(level_ % levels + 1);
        attemptsHere_ = 0;
    }
    awayFrames_ = 0;
    bot_ = std::make_unique<SmartPlayer>(kBotDelay);
}

void SoakPlayer::openLevel(int level) {
    UserData& profile = *UserData::sharedUserData();
    level_ = level;
    profile.setCurrentLevel(level);
    if (profile.GetUnlockLevel() < level) {
        profile.SetUnlockLevel(level, true);
    }
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    if (stage::Scene* loading = LoadLevelLayer::scene()) {
        stage::Director::getInstance().replaceScene(loading);
    }
}
