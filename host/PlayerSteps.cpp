#include "PlayerSteps.h"

#include "app/GameBubbleScene.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Backend.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/ui/TouchGroup.h"
#include "stage/ui/Widget.h"
#include "ui/FreeGetBubbles.h"
#include "ui/GameBubbleResult.h"

#include <vector>

namespace {

constexpr const char* kReleaseKey = "player-release";
constexpr float kPressTime = 0.05f; // a finger stays down for a few frames
constexpr int kFingerId = 0;        // the board only follows the first finger
// The level map's buttons are tagged with their level counted from here.
constexpr int kLevelButtonTagBase = 6000;

// What to tap, first match wins: the ways on through the dialogs and screens around a level.
struct WayOn {
    const char* widget;
    int tag;
};
constexpr WayOn kWaysOn[] = {
    {"btn_continue", 20003},  // result, won: the next level
    {"btn_menu", 20001},      // result, lost: back to the map
    {"btn_close", 3007},      // out-of-shots offer: give up
    {"btn_close", 56},        // rating prompt: decline
    {"btn_ADplay", 100},      // gift box: start the level
    {"level_start_bt", 2054}, // level start dialog: start
    {"btn_play", 19991},      // start screen: on to the map
    {"guid_skip_pic", -1},    // tutorial: the next page
};

// Every layout group in the subtree of node, depth first.
void collectGroups(stage::Node* node, std::vector<stage::TouchGroup*>& out) {
    if (auto* group = dynamic_cast<stage::TouchGroup*>(node)) {
        out.push_back(group);
    }
    for (stage::Node* child : node->getChildren()) {
        collectGroups(child, out);
    }
}

// The first node with tag in the subtree of node, depth first, or null.
stage::Node* findByTag(stage::Node* node, int tag) {
    if (node->getTag() == tag) {
        return node;
    }
    for (stage::Node* child : node->getChildren()) {
        if (stage::Node* found = findByTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

// Whether a finger could take widget now: shown, enabled and touchable, with nothing above it hidden
// or disabled.
bool tappable(const stage::Widget& widget) {
    if (!widget.isVisibleInTree() || !widget.isTouchEnabled()) {
        return false;
    }
    for (const stage::Node* node = &widget; node; node = node->getParent()) {
        if (auto* w = dynamic_cast<const stage::Widget*>(node); w && !w->isEnabled()) {
            return false;
        }
    }
    return true;
}

void collectTappable(stage::Node* node, std::vector<stage::Widget*>& out) {
    if (auto* widget = dynamic_cast<stage::Widget*>(node); widget && tappable(*widget)) {
        out.push_back(widget);
    }
    for (stage::Node* child : node->getChildren()) {
        collectTappable(child, out);
    }
}

bool onScreen(const stage::Vec2& p) {
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    return p.x >= 0 && p.y >= 0 && p.x <= visible.width && p.y <= visible.height;
}

} // namespace

stage::Vec2 centreOf(const stage::Node& node) {
    const stage::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

std::vector<stage::Widget*> tappableWidgets(stage::Scene& scene) {
    std::vector<stage::Widget*> widgets;
    collectTappable(&scene, widgets);
    return widgets;
}

PlayerFinger::~PlayerFinger() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

void PlayerFinger::tap(const stage::Vec2& world) {
    stage::Director& director = stage::Director::getInstance();
    const stage::Vec2 window = world * director.getContentScale();
    director.queueInputEvent({stage::InputEvent::Type::TouchBegan, kFingerId, window});
    director.getScheduler().schedule(
        [window](float) {
            stage::Director::getInstance().queueInputEvent(
                {stage::InputEvent::Type::TouchEnded, kFingerId, window});
        },
        this, kReleaseKey, 0.0f, 0, kPressTime, false);
}

void PlayerFinger::drag(const stage::Vec2& down, const stage::Vec2& up) {
    stage::Director& director = stage::Director::getInstance();
    const stage::Vec2 from = down * director.getContentScale();
    const stage::Vec2 to = up * director.getContentScale();
    director.queueInputEvent({stage::InputEvent::Type::TouchBegan, kFingerId, from});
    director.queueInputEvent({stage::InputEvent::Type::TouchMoved, kFingerId, to});
    director.getScheduler().schedule(
        [to](float) {
            stage::Director::getInstance().queueInputEvent(
                {stage::InputEvent::Type::TouchEnded, kFingerId, to});
        },
        this, kReleaseKey, 0.0f, 0, kPressTime, false);
}

bool tapWayOn(stage::Scene& scene, PlayerFinger& finger) {
    std::vector<stage::TouchGroup*> groups;
    collectGroups(&scene, groups);
    for (const WayOn& way : kWaysOn) {
        for (stage::TouchGroup* group : groups) {
            stage::Widget* widget = group->findWidgetByName(way.widget);
            if (widget && (way.tag < 0 || widget->getTag() == way.tag) && tappable(*widget)) {
                finger.tap(centreOf(*widget));
                return true;
            }
        }
    }
    return false;
}

bool tapCurrentLevelOnTheMap(stage::Scene& scene, PlayerFinger& finger) {
    if (levelController(scene)) {
        return false;
    }
    stage::Node* button =
        findByTag(&scene, kLevelButtonTagBase + UserData::sharedUserData()->getCurrentLevel());
    if (!button || !button->isVisibleInTree() || !onScreen(centreOf(*button))) {
        return false;
    }
    finger.tap(centreOf(*button));
    return true;
}

GameBubbleshooterLayer* levelController(stage::Scene& scene) {
    auto* level = dynamic_cast<GameBubbleScene*>(scene.getChildByTag(kGameBubbleSceneTag));
    return level ? level->getGameLayer() : nullptr;
}

GameBubbleshooterLayer* levelTakingShots(stage::Scene& scene) {
    GameBubbleshooterLayer* level = levelController(scene);
    if (!level || level->getChildByTag(kOutOfShotsOfferTag) || level->getChildByTag(kResultDialogTag) ||
        scene.getChildByTag(kResultDialogTag)) {
        return nullptr;
    }
    return level;
}
