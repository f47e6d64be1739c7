#pragma once
// The level scene on the null backend: the real level scene, level controller, head-up display and
// board, a level written for the test, frames of 1/60 s, and fingers sent through the touch
// dispatcher as the host would send them.

#include "app/GameBubbleScene.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "support/BoardHarness.h"

namespace board_test {

/// A level scene running one level.
class LevelHarness : public BoardRunner {
public:
    explicit LevelHarness(stage::Size frame = {720, 1280}) : BoardRunner(frame, 900) {}

    /// Writes level as level file number, makes it the current level and runs its scene.
    GameBubbleshooterLayer* open(const LevelBuilder& level, int number = 901) {
        writeLevel(level, number);
        UserData::sharedUserData()->setCurrentLevel(number);
        stage::Scene* scene = GameBubbleScene::scene();
        stage::Director::getInstance().runWithScene(scene);
        auto* layer = dynamic_cast<GameBubbleScene*>(scene->getChildByTag(kGameBubbleSceneTag));
        controller = layer ? layer->getGameLayer() : nullptr;
        board = controller ? controller->getBoard() : nullptr;
        return controller;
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
    /// Fires at p and runs until the board has come to rest.
    bool shootAndSettle(const stage::Vec2& p) {
        tap(p);
        return untilSettled();
    }

    GameBubbleshooterLayer* controller = nullptr;

protected:
    bool setUpDone() const override { return controller->getAllInited(); }

private:
    void send(stage::InputEvent::Type type, const stage::Vec2& p) {
        stage::Director& director = stage::Director::getInstance();
        const float scale = director.getContentScale();
        const stage::Vec2 design = p + stage::Vec2{board ? board->getSideBarShift() : 0.0f, 0.0f};
        stage::InputEvent event;
        event.type = type;
        event.touchId = 0;
        event.windowPoint = design * scale;
        backend().queueEvent(event);
    }
};

} // namespace board_test
