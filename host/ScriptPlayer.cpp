/*
 * Plays a parsed script against the running game. The constructor registers step with the
 * director's scheduler; step adds up the time and passes the commands that are due to run.
 * Touches, keys and quit leave through inject_ as input events, while expectations look directly
 * at the running scene, the stored profile or the level. A tap is spread over two steps by
 * releasePending_ and releaseAt_. The first command that fails leaves its message in failure_,
 * which ends the director and stops the rest of the script.
 */
#include "host/ScriptPlayer.h"

#include "app/GameBubbleScene.h"
#include "app/LoadLevelLayer.h"
#include "app/MainBubbleScene.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Node.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/TextLabel.h"
#include "stage/ui/Widget.h"

#include <cstdio>

namespace {
constexpr const char* kTimerKey = "script";
constexpr int kFingerId = 0; // the mouse's finger
// The sum of the frame steps can land a hair short of a round time. With elapsed_ at 0.9999995 a
// command for 1.0 still runs now and not a frame later.
constexpr double kDueSlack = 1e-6;
// Time the game keeps running after the script is done, before step ends the director.
constexpr double kEndGraceSeconds = 1.0;

// Half the content size is a point in the node's own space; the conversion takes it to world
// space, which tapNode uses as design units.
stage::Vec2 centreOf(const stage::Node& node) {
    const stage::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

// Searches depth first, a node before its children, and returns the first match even if several
// fit. A null root gives null, so callers can pass the running scene without checking it.
template <class Match> stage::Node* findVisible(stage::Node* root, const Match& match) {
    if (!root || !root->isVisible()) {
        return nullptr; // nothing under a hidden node is on screen
    }
    if (match(*root)) {
        return root;
    }
    for (stage::Node* child : root->getChildren()) {
        if (stage::Node* found = findVisible(child, match)) {
            return found;
        }
    }
    return nullptr;
}

std::string noVisibleWidget(const std::string& name) {
    return "no visible widget '" + name + "' in the running scene (" + runningSceneName() + ")";
}

// The text a label widget shows; false when the widget shows no text of its own.
bool shownText(const stage::Node& widget, std::string& out) {
    // The two label classes share no getter for their text, so each is tried in turn. out stays as
    // it was when neither fits.
    if (const auto* atlas = dynamic_cast<const stage::AtlasLabel*>(&widget)) {
        out = atlas->getString();
        return true;
    }
    if (const auto* label = dynamic_cast<const stage::TextLabel*>(&widget)) {
        out = label->getText();
        return true;
    }
    return false;
}

// Checks the stored progress as command says; false with the reason when it does not hold.
bool profileHolds(const ScriptCommand& command, std::string& why) {
    UserData& profile = *UserData::sharedUserData();
    const std::string level = std::to_string(command.level);
    const std::string wanted = std::to_string(command.number);
    switch (command.profile) {
    case ScriptCommand::Profile::Unlocked:
        if (const int unlocked = profile.GetUnlockLevel(); unlocked != command.number) {
            why = "expected level " + wanted + " to be the last unlocked, the profile has " +
                  std::to_string(unlocked);
            return false;
        }
        return true;
    case ScriptCommand::Profile::Stars:
        if (const int stars = profile.GetLevelStarNum(command.level); stars != command.number) {
            why = "expected " + wanted + (command.number == 1 ? " star" : " stars") + " for level " + level +
                  ", the profile has " + std::to_string(stars);
            return false;
        }
        return true;
    case ScriptCommand::Profile::Score:
        // A least value, where the other three checks want equality: with 5000 wanted, a stored
        // 5200 passes.
        if (const int score = profile.GetLevelScore(command.level); score < command.number) {
            why = "expected a score of at least " + wanted + " for level " + level + ", the profile has " +
                  std::to_string(score);
            return false;
        }
        return true;
    case ScriptCommand::Profile::Skill:
        // For this item command.level carries the skill number.
        if (const int count = profile.GetXXSkillNum(command.level); count != command.number) {
            why = "expected " + wanted + " of skill " + level + ", the profile has " + std::to_string(count);
            return false;
        }
        return true;
    }
    return true;
}

// Checks the shots left in the running level; false with the reason when it does not hold.
bool shotsHold(const ScriptCommand& command, std::string& why) {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    // Each step of this chain may give null: no scene, no child with the tag, a child of another
    // class, no game layer. All of them end in the one message below.
    auto* level = scene ? dynamic_cast<GameBubbleScene*>(scene->getChildByTag(kGameBubbleSceneTag)) : nullptr;
    GameBubbleshooterLayer* controller = level ? level->getGameLayer() : nullptr;
    if (!controller) {
        why = "expected a level in play, the running scene is " + runningSceneName();
        return false;
    }
    if (const int shots = controller->getBallNumber(); shots != command.number) {
        why = "expected " + std::to_string(command.number) + " shots left, the level has " +
              std::to_string(shots);
        return false;
    }
    return true;
}

} // namespace

// Gives the words that expect-scene accepts, or "none" both without a scene and for a scene it
// does not recognise. Menu and level are known by a tagged child; loading has no such tag here and
// is known by the class of a child.
std::string runningSceneName() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) {
        return "none";
    }
    if (scene->getChildByTag(kMainBubbleSceneTag)) {
        return "menu";
    }
    if (scene->getChildByTag(kGameBubbleSceneTag)) {
        return "level";
    }
    for (stage::Node* child : scene->getChildren()) {
        if (dynamic_cast<LoadLevelLayer*>(child)) {
            return "loading";
        }
    }
    return "none";
}

// Name and class must both fit. A plain node with the same name is passed over, and the search
// goes on among its children.
stage::Node* findVisibleWidget(stage::Node* root, const std::string& name) {
    return findVisible(root, [&](const stage::Node& node) {
        return node.getName() == name && dynamic_cast<const stage::Widget*>(&node) != nullptr;
    });
}

stage::Node* findVisibleNode(stage::Node* root, int tag) {
    return findVisible(root, [tag](const stage::Node& node) { return node.getTag() == tag; });
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, Inject inject, bool endWhenDone)
    : commands_(std::move(commands)), inject_(std::move(inject)), endWhenDone_(endWhenDone) {
    // The callback holds this, so the player must stay at its address while scheduled. Passing
    // this as the target as well is what lets the destructor find the timer.
    stage::Director::getInstance().getScheduler().schedule([this](float dt) { step(dt); }, this, kTimerKey,
                                                           0.0f, stage::kRepeatForever, 0.0f, false);
}

ScriptPlayer::~ScriptPlayer() {
    // Without this the scheduler would go on calling step on a destroyed player.
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

void ScriptPlayer::step(float dt) {
    elapsed_ += dt;
    // Keeps the first failure: nothing runs after it that could overwrite the message.
    if (!failure_.empty()) {
        return;
    }
    if (releasePending_) {
        // A tap's finger lifts one frame after it went down, as a quick finger's would; what is due
        // next waits for the frame after, so that two taps never overlap.
        releasePending_ = false;
        // Lifts at the point saved when the finger went down, even if the tapped node has moved or
        // gone since.
        touch(stage::InputEvent::Type::TouchEnded, releaseAt_);
        return;
    }
    // All commands due by now run in this one step, in script order. next_ moves on before the
    // command runs, so a command is never run twice.
    while (next_ < commands_.size() && commands_[next_].at <= elapsed_ + kDueSlack) {
        const ScriptCommand& command = commands_[next_++];
        if (!run(command)) {
            stage::Director::getInstance().end();
            return;
        }
        // A tap holds up the rest. With tap and back both at 2.0 the finger goes down in this
        // step, lifts in the next, and back runs in the one after.
        if (releasePending_) {
            return;
        }
    }
    if (isDone() && endWhenDone_) {
        // A negative endAt_ means the countdown has not begun. If the script is found done at
        // 12.0, endAt_ becomes 13.0 and the first step at or past that ends the director.
        if (endAt_ < 0) {
            endAt_ = elapsed_ + kEndGraceSeconds;
        } else if (elapsed_ >= endAt_) {
            stage::Director::getInstance().end();
        }
    }
}

void ScriptPlayer::touch(stage::InputEvent::Type type, stage::Vec2 designPoint) {
    // Events carry window pixels, scripts design units: at a scale of 2 the point (100, 50) goes
    // in as (200, 100).
    const float scale = stage::Director::getInstance().getContentScale();
    inject_({type, kFingerId, designPoint * scale});
}

// Takes only a position from the node: the event goes in as an ordinary touch at its centre, not
// as a call on the node. The pointer is not kept, so the node may vanish before the finger lifts.
bool ScriptPlayer::tapNode(const ScriptCommand& command, stage::Node* node, const std::string& what) {
    if (!node) {
        fail(command, "no visible " + what + " in the running scene (" + runningSceneName() + ")");
        return false;
    }
    releaseAt_ = centreOf(*node);
    touch(stage::InputEvent::Type::TouchBegan, releaseAt_);
    releasePending_ = true;
    return true;
}

// Returns false only after fail has stored a message; step relies on that when it ends the run.
// True for an input command means that the event was handed over, not that the game reacted to it.
bool ScriptPlayer::run(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    stage::Director& director = stage::Director::getInstance();
    switch (command.kind) {
    case Kind::Tap:
        touch(stage::InputEvent::Type::TouchBegan, command.point);
        releaseAt_ = command.point;
        releasePending_ = true;
        return true;
    case Kind::Press:
        // Leaves the finger down and sets no releasePending_, so later commands keep running until
        // the script's own release.
        touch(stage::InputEvent::Type::TouchBegan, command.point);
        return true;
    case Kind::Move:
        touch(stage::InputEvent::Type::TouchMoved, command.point);
        return true;
    case Kind::Release:
        touch(stage::InputEvent::Type::TouchEnded, command.point);
        return true;
    case Kind::TapWidget:
        return tapNode(command, findVisibleWidget(director.getRunningScene(), command.text),
                       "widget '" + command.text + "'");
    case Kind::TapNode:
        return tapNode(command, findVisibleNode(director.getRunningScene(), command.tag),
                       "node tagged " + std::to_string(command.tag));
    case Kind::Back:
        inject_({stage::InputEvent::Type::BackKey, 0, {}});
        return true;
    case Kind::Screenshot:
        if (!director.getBackend().saveScreenshot(command.text)) {
            fail(command, "the screenshot " + command.text + " could not be written");
            return false;
        }
        return true;
    case Kind::ExpectScene: {
        const std::string running = runningSceneName();
        if (running != command.text) {
            fail(command, "expected the " + command.text + " scene, but the running scene is " +
                              (running == "none" ? "none of the game's" : "the " + running + " scene"));
            return false;
        }
        return true;
    }
    case Kind::ExpectWidget:
        if (!findVisibleWidget(director.getRunningScene(), command.text)) {
            fail(command, noVisibleWidget(command.text));
            return false;
        }
        return true;
    case Kind::ExpectNoWidget:
        // A hidden widget counts as absent, and so does any widget while no scene is running.
        if (findVisibleWidget(director.getRunningScene(), command.text)) {
            fail(command, "the widget '" + command.text + "' is visible in the running scene (" +
                              runningSceneName() + ")");
            return false;
        }
        return true;
    case Kind::ExpectText:
        return expectText(command, findVisibleWidget(director.getRunningScene(), command.text));
    case Kind::ExpectProfile: {
        std::string why;
        if (!profileHolds(command, why)) {
            fail(command, why);
            return false;
        }
        return true;
    }
    case Kind::ExpectShots: {
        std::string why;
        if (!shotsHold(command, why)) {
            fail(command, why);
            return false;
        }
        return true;
    }
    case Kind::Pay:
        // The purchase callback is optional; without one a pay command fails. Its result says
        // whether the game credited the product.
        if (!purchase_) {
            fail(command, "this host has no store to pay " + command.text + " with");
            return false;
        }
        if (!purchase_(command.text)) {
            fail(command, "the game credited nothing for the purchase of '" + command.text + "'");
            return false;
        }
        return true;
    case Kind::Quit:
        // The event is only handed over, so commands due in the same step still run after it.
        inject_({stage::InputEvent::Type::Quit, 0, {}});
        return true;
    }
    return true;
}

// Tells three failures apart: no visible widget of that name, a widget that is no label, and a
// label with another text. The comparison is exact, case and spaces included.
bool ScriptPlayer::expectText(const ScriptCommand& command, const stage::Node* widget) {
    std::string shown;
    if (!widget) {
        fail(command, noVisibleWidget(command.text));
        return false;
    }
    if (!shownText(*widget, shown)) {
        fail(command, "the widget '" + command.text + "' is not a text or number label");
        return false;
    }
    if (shown != command.shown) {
        fail(command,
             "the widget '" + command.text + "' shows '" + shown + "', expected '" + command.shown + "'");
        return false;
    }
    return true;
}

void ScriptPlayer::fail(const ScriptCommand& command, const std::string& why) {
    char where[64];
    std::snprintf(where, sizeof where, "line %d (at %.2f s): ", command.line, command.at);
    failure_ = where + why;
}
