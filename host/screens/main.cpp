// quellmoor_screens: opens one screen or dialog of the game in a window or headless, the way it
// appears in play, so that it can be looked at and screenshotted. Run with --help for the names.

#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/LoadLevelLayer.h"
#include "app/MainBubbleScene.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/GuidUi.h"
#include "level/LevelAssets.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/backend/sdl/HostLoop.h"
#include "stage/backend/sdl/HostOptions.h"
#include "ui/BuyTool.h"
#include "ui/CoinsBubbleRewardLayer.h"
#include "ui/CoinsRewardFailLayer.h"
#include "ui/FiveBubbleStar.h"
#include "ui/FreeCoinsBubbleLayer.h"
#include "ui/FreeGetBubbles.h"
#include "ui/GameBubbleResult.h"
#include "ui/Giftbox.h"
#include "ui/LevelBubbleeSelected.h"
#include "ui/LevelShooterLayer.h"
#include "ui/PauseBubbleGame.h"
#include "ui/Welcome.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Where a dialog is shown: over the level map, or inside a level in play.
enum class Stage { Scene, OverMap, InLevel };

// One row of the screen table. make is a function rather than a ready node, so listing the names
// for the help builds nothing, and a dialog comes into being only once the scene beneath it is
// running.
struct ScreenEntry {
    const char* name;
    Stage where;
    // Returns a plain node for every kind of entry, and main casts it back to a scene for
    // Stage::Scene. A null result means the screen could not be built.
    std::function<stage::Node*()> make; // the scene itself for Stage::Scene
    const char* what;
};

constexpr float kOverMapDelay = 1.0f; // the map has loaded
constexpr float kInLevelDelay = 3.0f; // the intro scroll is over
constexpr int kDialogZOrder = 34;
// Higher than kDialogZOrder, so the tutorial is drawn above anything added at the dialogs' level.
constexpr int kTutorialZOrder = 100;
constexpr float kSkipPressGap = 0.5f; // between presses of the tutorial's skip button
// Set by main from --skips and read much later, in the callback of addLater that shows the
// tutorial. At 0 no press is scheduled.
int tutorialSkips = 0;

// Presses the tutorial's skip button (as a finger would) skips times, one every kSkipPressGap.
void pressSkipLater(GuidUi* guide, int skips) {
    // All presses are scheduled at once with growing delays: 3 skips fire at 0.5, 1.0 and 1.5
    // seconds. Each has its own key ("screens.skip1", "screens.skip2" and so on) so that they stay
    // separate timers.
    for (int i = 1; i <= skips; ++i) {
        guide->scheduleOnce(
            [guide](float) {
                // The button is looked up afresh for each press, since an earlier press may have
                // changed the page. If it is absent or hidden at that moment, the press is dropped
                // and not tried again.
                if (stage::Widget* skip = guide->widget("guid_skip_pic"); skip && skip->isVisible()) {
                    // The centre is first taken in the button's own coordinates, then converted,
                    // because touches are given in world coordinates. A button of 80 by 40 gives
                    // the local point (40, 20).
                    const stage::Vec2 centre = skip->convertToWorldSpace(
                        {skip->getContentSize().width / 2, skip->getContentSize().height / 2});
                    // Both halves of the touch fall on the same point, so the button sees a tap
                    // and not a drag.
                    skip->touchBegan(centre);
                    skip->touchEnded(centre);
                }
            },
            "screens.skip" + std::to_string(i), kSkipPressGap * static_cast<float>(i));
    }
}

// The gift box over the level's background, for trees where the level map is not there yet; with
// tap its chest is opened once the box has come in.
stage::Scene* giftScene(bool tap) {
    // The scene is returned with only the background in it. The gift box follows from a timer 0.1
    // seconds later, and with tap a second timer, on the box itself, opens the chest 0.5 seconds
    // after that.
    stage::Scene* scene = stage::Scene::create();
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    if (stage::Sprite* background = stage::Sprite::create("UI/UI/bg/bg_main.jpg")) {
        background->setPosition(visible.width / 2, visible.height / 2);
        // Width and height are scaled separately, so the picture fills the view exactly but may be
        // stretched. overBackground keeps the proportions instead.
        background->setScaleX(visible.width / background->getContentSize().width);
        background->setScaleY(visible.height / background->getContentSize().height);
        scene->addChild(background);
    }
    scene->scheduleOnce(
        [scene, tap](float) {
            Giftbox* gift = Giftbox::create();
            if (!gift) {
                STAGE_LOG_ERROR("screens", "the gift box could not be built");
                return;
            }
            scene->addChild(gift, kDialogZOrder);
            if (tap) {
                gift->scheduleOnce([gift](float) { gift->openChest(); }, "screens.tap", 0.5f);
            }
        },
        "screens.gift", 0.1f);
    return scene;
}

// A scene of the menu's background picture holding dialog, for a dialog seen without the map.
stage::Scene* overBackground(stage::Node* dialog) {
    stage::Scene* scene = stage::Scene::create();
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    if (stage::Sprite* background = stage::Sprite::create("UI/UI/bg/bg_main.jpg")) {
        background->setPosition({visible.width / 2, visible.height / 2});
        // The larger of the two ratios covers the whole view without distortion, and what is left
        // over hangs outside. For a view of 1000 by 2000 and a picture of 1000 by 1000 the ratios
        // are 1 and 2, so the picture is drawn 2000 by 2000 and 500 is cut off at each side.
        background->setScale(std::max(visible.width / background->getContentSize().width,
                                      visible.height / background->getContentSize().height));
        scene->addChild(background);
    }
    // With a null dialog the scene holds just the background.
    if (dialog) {
        scene->addChild(dialog, kDialogZOrder);
    }
    return scene;
}

// The table is built on the first call and never changed afterwards. main keeps a pointer to one
// of its rows and the timer in addLater a reference, so the rows must stay at the same address
// until the program ends.
const std::vector<ScreenEntry>& screens() {
    static const std::vector<ScreenEntry> entries = {
        {"menu", Stage::Scene, [] { return MainBubbleScene::scene(0); },
         "the loading picture, then the start screen"},
        {"map", Stage::Scene, [] { return MainBubbleScene::scene(1); }, "the level map"},
        {"levelmap", Stage::Scene,
         [] {
             stage::Scene* scene = stage::Scene::create();
             scene->addChild(LevelShooterLayer::create());
             return scene;
         },
         "the level map on its own (without the menu scene's loading)"},
        {"loading", Stage::Scene, [] { return LoadLevelLayer::scene(); }, "the loading scene (then a level)"},
        {"level", Stage::Scene, [] { return GameBubbleScene::scene(); }, "the level of --level"},
        {"levelstart", Stage::OverMap, [] { return LevelBubbleeSelected::create(); },
         "the level start dialog"},
        {"buy", Stage::OverMap, [] { return BuyTool::create(); }, "the skill purchase dialog"},
        {"freecoins", Stage::OverMap, [] { return FreeCoinsBubbleLayer::create(); }, "the free-coins dialog"},
        {"levelstart-bg", Stage::Scene, [] { return overBackground(LevelBubbleeSelected::create()); },
         "the level start dialog over the menu's background"},
        {"buy-bg", Stage::Scene, [] { return overBackground(BuyTool::create()); },
         "the skill purchase dialog over the menu's background"},
        {"freecoins-bg", Stage::Scene, [] { return overBackground(FreeCoinsBubbleLayer::create()); },
         "the free-coins dialog over the menu's background"},
        {"buy-level", Stage::InLevel,
         [] {
             // create() takes no arguments, so the skill is passed through the shared data and has
             // to be set first. This runs when the dialog is due, with the level's scene already
             // built, and not when the table is filled.
             GlobalData::sharedGlobalData()->setBuySkillType(UiConfig::getInstance()->getMainSkill().first);
             return BuyTool::create();
         },
         "the skill purchase dialog of the level's first skill"},
        {"gift", Stage::OverMap, [] { return Giftbox::create(); }, "the gift box"},
        {"giftbox", Stage::Scene, [] { return giftScene(false); }, "the gift box over the background alone"},
        {"giftopen", Stage::Scene, [] { return giftScene(true); },
         "the gift box over the background alone, its chest tapped once it has opened"},
        {"welcome", Stage::Scene,
         [] {
             stage::Scene* scene = stage::Scene::create();
             if (Welcome* welcome = Welcome::create()) {
                 scene->addChild(welcome);
             }
             return scene;
         },
         "the start screen on its own"},
        {"coinsreward", Stage::OverMap, [] { return CoinsBubbleRewardLayer::create(); },
         "the coin reward overlay"},
        {"rewardfail", Stage::OverMap, [] { return CoinsRewardFailLayer::create(); },
         "the reward failure overlay"},
        {"pause", Stage::InLevel, [] { return PauseBubbleGame::create(); }, "the pause dialog"},
        {"won", Stage::InLevel,
         [] {
             // The result dialog gets its outcome through GlobalData too, so the win flag, score
             // and stars are set before create().
             GlobalData::sharedGlobalData()->setGameWin(true);
             GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(12340, 2);
             return GameBubbleResult::create();
         },
         "the result dialog of a won level (2 stars)"},
        {"lost", Stage::InLevel,
         [] {
             // The flag is set explicitly here as well, so the dialog does not depend on what the
             // level left in the shared data.
             GlobalData::sharedGlobalData()->setGameWin(false);
             GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(4560, 0);
             return GameBubbleResult::create();
         },
         "the result dialog of a lost level"},
        {"offer", Stage::InLevel, [] { return FreeGetBubbles::create(); }, "the out-of-shots offer"},
        {"rate", Stage::InLevel, [] { return FiveBubbleStar::create(); }, "the rating prompt"},
        {"levelreward", Stage::InLevel, [] { return CoinsBubbleRewardLayer::create(); },
         "the coin reward overlay inside a level (the coins of --reward N)"},
        {"levelfail", Stage::InLevel, [] { return CoinsRewardFailLayer::create(); },
         "the reward failure overlay inside a level"},
        {"tutorial", Stage::InLevel, [] { return GuidUi::create(); },
         "the tutorial overlay of --level (--skips N presses its skip button N times)"},
    };
    return entries;
}

// The list of screens comes from the table itself, so a new row shows up in the help without a
// change here.
std::string usage() {
    std::string text =
        "usage: quellmoor_screens --screen NAME [--level N] [--coins N] [--unlock N] [--reward N] "
        "[--skips N] [options]\n" +
        stage::hostOptionsUsage() +
        "  --level N           the level to play or show (1)\n"
        "  --coins N           the coin balance to show\n"
        "  --unlock N          the highest unlocked level\n"
        "  --reward N          the coins the host's last rewarded video granted\n"
        "  --skips N           how many times the tutorial's skip button is pressed\n"
        "screens:\n";
    for (const ScreenEntry& entry : screens()) {
        // snprintf cuts a line that does not fit instead of writing past the buffer. Names are
        // padded to 14 characters (the longest, levelstart-bg, has 13), which leaves 141 for the
        // description.
        char line[160];
        std::snprintf(line, sizeof line, "  %-14s %s\n", entry.name, entry.what);
        text += line;
    }
    return text;
}

// Adds what make builds to the running scene (or, in a level, to the level controller) after delay.
void addLater(stage::Scene* scene, const ScreenEntry& entry, float delay) {
    // The callback outlives this call. It may still refer to entry because that is a row of the
    // static table; a temporary ScreenEntry must not be passed.
    scene->scheduleOnce(
        [scene, &entry](float) {
            stage::Node* dialog = entry.make();
            if (!dialog) {
                STAGE_LOG_ERROR("screens", "%s could not be built", entry.name);
                return;
            }
            // The scene is the parent unless it has a GameBubbleScene child with a game layer, in
            // which case that layer is used. Over the map the dialog therefore goes straight onto
            // the scene.
            stage::Node* parent = scene;
            if (auto* level = dynamic_cast<GameBubbleScene*>(scene->getChildByTag(kGameBubbleSceneTag))) {
                if (level->getGameLayer()) {
                    parent = level->getGameLayer();
                }
            }
            // One overlay at a time: the level's own tutorial (levels that bring something new
            // have one) would cover a dialog, and under the tutorial shown here it would darken
            // the screen twice and keep its first page up while this one's pages are skipped.
            if (stage::Node* tutorial = parent->getChildByTag(kGuidUiTag)) {
                tutorial->removeFromParent();
            }
            // The tutorial is recognised by its type, not by its entry's name. It takes the tag of
            // the level's own tutorial, and its presses are scheduled only once it has been added.
            if (auto* guide = dynamic_cast<GuidUi*>(dialog)) {
                parent->addChild(guide, kTutorialZOrder, kGuidUiTag);
                pressSkipLater(guide, tutorialSkips);
                return;
            }
            parent->addChild(dialog, kDialogZOrder);
        },
        "screens.show", delay);
}

} // namespace

// Returns 0 for --help, 2 for unusable options or folders, 1 when the window or the scene cannot
// be made, and otherwise the status of the host loop.
int main(int argc, char** argv) {
    stage::HostOptions options;
    std::string error;
    if (!stage::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "quellmoor_screens: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    std::string name;
    int level = 1;
    // -1 stands for "not given", because 0 is a valid amount for both coins and reward. For
    // unlock, 0 itself means that nothing is changed.
    int coins = -1;
    int reward = -1;
    int unlock = 0;
    // The remaining arguments are read as pairs of key and value: "--screen pause --level 12"
    // takes two rounds, with i at 0 and 2. When a key is repeated, the last value counts.
    for (std::size_t i = 0; i + 1 < options.rest.size(); i += 2) {
        const std::string& key = options.rest[i];
        const std::string& value = options.rest[i + 1];
        if (key == "--screen") {
            name = value;
        } else if (key == "--level") {
            // atoi gives 0 for text that is not a number, so "--level abc" ends in the usage text
            // through the level < 1 check below.
            level = std::atoi(value.c_str());
        } else if (key == "--coins") {
            coins = std::atoi(value.c_str());
        } else if (key == "--reward") {
            reward = std::atoi(value.c_str()); // what the host's last rewarded video granted
        } else if (key == "--skips") {
            tutorialSkips = std::atoi(value.c_str());
        } else if (key == "--unlock") {
            unlock = std::atoi(value.c_str());
        }
    }
    const ScreenEntry* entry = nullptr;
    for (const ScreenEntry& candidate : screens()) {
        if (name == candidate.name) {
            entry = &candidate;
        }
    }
    if (options.help || !entry || level < 1) {
        std::printf("%s", usage().c_str());
        return options.help ? 0 : 2;
    }
    stage::seedRandomNumbers(options);
    if (!stage::applyFolderOptions(options, {"../../Resources"}, error)) {
        std::fprintf(stderr, "quellmoor_screens: %s\n", error.c_str());
        return 2;
    }
    if (!stage::installSdlBackend(options, "Quellmoor screens")) {
        return 1;
    }
    int status = 0;
    {
        // The inner block sets the order of the ending: the director is reset while app still
        // exists, and app is destroyed at the closing brace.
        AppDelegate app;
        stage::Director& director = stage::Director::getInstance();
        director.setAnimationInterval(1.0 / 60.0);
        AppDelegate::applyScreenLayout(director.getFrameSize());
        AppDelegate::writeFirstLaunchSettings();
        (void)preloadLevelAssets(); // a file that did not load has said so
        // The level, coins and reward are stored before any scene is built, since the factories
        // take no arguments and what they show has to come from this shared state.
        UserData::sharedUserData()->setCurrentLevel(level);
        if (unlock > 0) {
            UserData::sharedUserData()->SetUnlockLevel(unlock, false);
        }
        if (coins >= 0) {
            GlobalData::sharedGlobalData()->SetUserGold(coins);
        }
        if (reward >= 0) {
            OpJni::_coinsReward = reward;
        }
        stage::Scene* scene = nullptr;
        // Only a Stage::Scene entry is made here. The other two kinds build the scene that belongs
        // underneath, and addLater calls their make once the delay has passed.
        switch (entry->where) {
        case Stage::Scene:
            // The cast gives null both for a failed make and for a node that is not a scene, so
            // the one check below covers both.
            scene = dynamic_cast<stage::Scene*>(entry->make());
            break;
        case Stage::OverMap:
            scene = MainBubbleScene::scene(1);
            break;
        case Stage::InLevel:
            scene = GameBubbleScene::scene();
            break;
        }
        if (!scene) {
            STAGE_LOG_ERROR("screens", "%s: the scene could not be built", entry->name);
            return 1;
        }
        if (entry->where != Stage::Scene) {
            addLater(scene, *entry, entry->where == Stage::OverMap ? kOverMapDelay : kInLevelDelay);
        }
        director.runWithScene(scene);
        status = stage::runHostLoop(options);
        stage::Director::getInstance().reset();
    }
    return status;
}
