#pragma once
// The menus and dialogs on the null backend: the game's built resources, a fresh profile, a
// recording host whose answers the test sets, frames of 1/60 s, and fingers and keys sent through
// the touch dispatcher as the host would send them.

#include "bridge/Analytics.h"
#include "bridge/OpJni.h"
#include "bridge/RecordingBridge.h"
#include "stage/ui/Widget.h"
#include "support/BoardHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace screen_test {

/// A running scene for screens and dialogs.
class ScreenHarness : public board_test::GameTestEnvironment {
public:
    explicit ScreenHarness(stage::Size frame = {720, 1280}) : GameTestEnvironment(frame) {
        auto bridge = std::make_unique<RecordingBridge>();
        host = bridge.get();
        OpJni::setBridge(std::move(bridge));
        OpJni::_coinsReward = 0;
        OpJni::_isVideoReady = false;
        Analytics::setListener([this](const AnalyticsRecord& record) { analytics.push_back(record); });
    }
    ~ScreenHarness() override {
        // The scenes go first: they may still call the host while they leave.
        stage::Director::getInstance().reset();
        Analytics::setListener({});
        OpJni::setBridge(nullptr);
    }

    /// Runs scene (or a new empty scene) and one frame, so that it is the running scene.
    stage::Scene* run(stage::Scene* scene = nullptr) {
        if (!scene) {
            scene = stage::Scene::create();
        }
        stage::Director::getInstance().runWithScene(scene);
        frames(1);
        return scene;
    }
    /// Makes scene the running scene, in place of the one that runs if there is one, and runs one
    /// frame.
    stage::Scene* present(stage::Scene* scene) {
        if (runningScene()) {
            stage::Director::getInstance().replaceScene(scene);
            frames(1);
            return scene;
        }
        return run(scene);
    }
    /// Builds a dialog with make (after running an empty scene when none runs, so that it is not
    /// released by that scene's first frame), adds it to the running scene and runs openingFrames
    /// frames, so that its opening is over. Returns the dialog, or null when make gave none.
    template <class Make> auto show(Make make, int openingFrames = 20) {
        stage::Scene* scene = runningScene() ? runningScene() : run();
        auto* dialog = make();
        if (dialog) {
            scene->addChild(dialog);
            frames(openingFrames);
        }
        return dialog;
    }
    /// The running scene.
    static stage::Scene* runningScene() { return stage::Director::getInstance().getRunningScene(); }

    /// Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            stage::Director::getInstance().mainLoop();
            tickClock();
        }
    }
    /// Runs frames for about seconds.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Fingers at world points (design units), one frame each.
    void press(const stage::Vec2& p, int id = 0) { send(stage::InputEvent::Type::TouchBegan, p, id); }
    void drag(const stage::Vec2& p, int id = 0) { send(stage::InputEvent::Type::TouchMoved, p, id); }
    void release(const stage::Vec2& p, int id = 0) { send(stage::InputEvent::Type::TouchEnded, p, id); }
    void tap(const stage::Vec2& p) {
        press(p);
        release(p);
    }
    /// The centre of node in world space.
    static stage::Vec2 centreOf(const stage::Node& node) {
        const stage::Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }
    /// Taps the centre of widget; false (and nothing tapped) when it is null.
    bool tapWidget(const stage::Widget* widget) {
        if (!widget) {
            return false;
        }
        tap(centreOf(*widget));
        return true;
    }
    /// The back key, and the frame that delivers it.
    void backKey() { send(stage::InputEvent::Type::BackKey, {}, 0); }

    /// How many times the effect of catalogue file name ("btn" for "sound/btn.mp3", say) was played.
    int effectPlays(const std::string& name) {
        int n = 0;
        for (const std::string& call : backend().nullAudio().calls()) {
            n += call.rfind("playEffect ", 0) == 0 && call.find("/" + name + ".") != std::string::npos;
        }
        return n;
    }

    /// The recording host (owned by OpJni).
    RecordingBridge* host = nullptr;
    /// Every analytics record since the harness was made.
    std::vector<AnalyticsRecord> analytics;

private:
    void send(stage::InputEvent::Type type, const stage::Vec2& p, int id) {
        stage::InputEvent event;
        event.type = type;
        event.touchId = id;
        event.windowPoint = p * stage::Director::getInstance().getContentScale();
        backend().queueEvent(event);
        frames(1);
    }
};

/// A layer under the screen or dialog a test looks at: it takes every finger that reaches it and
/// counts them.
struct FingerCountingLayer : stage::Layer {
    int touches = 0;
    bool onTouchBegan(stage::Touch*) override { return ++touches > 0; }
};

/// How many children of parent are of type T.
template <class T> int countChildren(const stage::Node* parent) {
    int n = 0;
    for (stage::Node* child : parent->getChildren()) {
        n += dynamic_cast<T*>(child) != nullptr;
    }
    return n;
}

/// The first node of type T in the subtree of root (root included, depth first), or null.
template <class T> T* findNode(stage::Node* root) {
    if (!root) {
        return nullptr;
    }
    if (auto* found = dynamic_cast<T*>(root)) {
        return found;
    }
    for (stage::Node* child : root->getChildren()) {
        if (T* found = findNode<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace screen_test
