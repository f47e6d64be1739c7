#pragma once
// The level scene on the null backend: the real level scene, level controller, head-up display and
// board, a level written for the test, frames of 1/60 s, fingers and the back key sent through the
// touch dispatcher as the host would send them, and a recording host whose answers the test sets.

#include "app/GameBubbleScene.h"
#include "bridge/OpJni.h"
#include "bridge/RecordingBridge.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/GuidUi.h"
#include "profile/UserData.h"
#include "stage/ui/Widget.h"
#include "support/BoardHarness.h"
#include "support/LevelPhasePrint.h"

#include <memory>

namespace board_test {

/// A level scene running one level.
class LevelHarness : public BoardRunner {
public:
    explicit LevelHarness(stage::Size frame = {720, 1280}) : BoardRunner(frame, 900) {
        auto bridge = std::make_unique<RecordingBridge>();
        host = bridge.get();
        OpJni::setBridge(std::move(bridge));
        OpJni::_isVideoReady = false;
    }
    ~LevelHarness() override {
        // The scene goes first: it may still call the host while it leaves.
        stage::Director::getInstance().reset();
        OpJni::setBridge(nullptr);
    }

    /// Writes level as level file number, makes it the current level and runs its scene (in place
    /// of the running one, if any).
    GameBubbleshooterLayer* open(const LevelBuilder& level, int number = 901) {
        writeLevel(level, number);
        UserData::sharedUserData()->setCurrentLevel(number);
        stage::Scene* scene = GameBubbleScene::scene();
        stage::Director& director = stage::Director::getInstance();
        if (director.getRunningScene()) {
            director.replaceScene(scene);
            frames(1);
        } else {
            director.runWithScene(scene);
        }
        auto* layer = dynamic_cast<GameBubbleScene*>(scene->getChildByTag(kGameBubbleSceneTag));
        controller = layer ? layer->getGameLayer() : nullptr;
        board = controller ? controller->getBoard() : nullptr;
        return controller;
    }

    /// Takes the tutorial overlay away, if the level has one, as its first shot would: for tests of
    /// levels with guide pages that are about something else.
    void dismissTutorial() {
        if (controller) {
            controller->removeChildByTag(kGuidUiTag);
        }
        UserData::sharedUserData()->setIsYingdaoEnd(true);
    }

    /// Runs n frames of the scene (the level scene steps its controller and the board).
    void frames(int n) override {
        for (int i = 0; i < n; ++i) {
            stage::Director::getInstance().mainLoop();
            tickClock();
        }
    }

    /// A finger down, then up a frame later, at p in board coordinates (through the dispatcher).
    void tap(const stage::Vec2& p) {
        send(stage::InputEvent::Type::TouchBegan, p);
        frames(1);
        send(stage::InputEvent::Type::TouchEnded, p);
        frames(1);
    }
    /// A finger down, then up a frame later, on the centre of widget (world space); false when null.
    bool tapWidget(const stage::Widget* widget) {
        if (!widget) {
            return false;
        }
        const stage::Size size = widget->getContentSize();
        const stage::Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        sendWorld(stage::InputEvent::Type::TouchBegan, centre);
        frames(1);
        sendWorld(stage::InputEvent::Type::TouchEnded, centre);
        frames(1);
        return true;
    }
    /// The back key, and the frame that delivers it.
    void backKey() {
        sendWorld(stage::InputEvent::Type::BackKey, {});
        frames(1);
    }
    /// Fires at p and runs until the board has come to rest.
    bool shootAndSettle(const stage::Vec2& p) {
        tap(p);
        return untilSettled();
    }

    GameBubbleshooterLayer* controller = nullptr;
    /// The recording host (owned by OpJni); a test may install another.
    RecordingBridge* host = nullptr;

protected:
    bool setUpDone() const override { return controller->getAllInited(); }

private:
    void send(stage::InputEvent::Type type, const stage::Vec2& p) {
        sendWorld(type, p + (board ? board->getBoardOrigin() : stage::Vec2{}));
    }
    void sendWorld(stage::InputEvent::Type type, const stage::Vec2& design) {
        stage::InputEvent event;
        event.type = type;
        event.touchId = 0;
        event.windowPoint = design * stage::Director::getInstance().getContentScale();
        backend().queueEvent(event);
    }
};

} // namespace board_test
