/*
 * Checks when a layer receives touches and the back key. A test layer writes its name and the
 * event into a log owned by the fixture. Input is queued on the backend and delivered by running a
 * frame, so the order of the log shows who was asked and who swallowed. Registration follows both
 * the enabled flag and membership in the running scene, and it ends when the layer is destroyed.
 */
#include "stage/Layer.h"

#include "RunningSceneFixture.h"

#include <string>
#include <vector>

namespace {

using stage::InputEvent;
using stagetest::runFrames;

// A layer that claims every finger at its priority, swallowing, and logs touches and keys.
class DialogLayer : public stage::Layer {
public:
    // The log is borrowed and written to on each event, so it must outlive the layer. The name and
    // log are set before the layer can receive anything.
    static DialogLayer* create(const std::string& name, int priority, std::vector<std::string>* log) {
        DialogLayer* layer = stage::createAutoreleased<DialogLayer>();
        layer->name_ = name;
        layer->priority_ = priority;
        layer->log_ = log;
        return layer;
    }
    // Overridden to choose the priority; the final true makes a claimed finger stop here.
    void registerWithTouchDispatcher() override {
        stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, priority_, true);
    }
    bool onTouchBegan(stage::Touch*) override {
        log_->push_back(name_ + ":touch");
        return true;
    }
    void keyBackClicked() override { log_->push_back(name_ + ":back"); }

private:
    std::string name_;
    int priority_ = 0;
    std::vector<std::string>* log_ = nullptr;
};

class LayerTest : public stagetest::RunningSceneTest {
protected:
    void touch(int id) {
        // Began and ended share the finger's id and are queued together, so one frame handles the
        // whole tap.
        backend_->queueEvent({InputEvent::Type::TouchBegan, id, {100, 100}});
        backend_->queueEvent({InputEvent::Type::TouchEnded, id, {100, 100}});
        runFrames(1);
    }
    void back() {
        backend_->queueEvent({InputEvent::Type::BackKey, 0, {}});
        runFrames(1);
    }
    stage::TouchDispatcher& dispatcher() { return stage::Director::getInstance().getTouchDispatcher(); }
    std::vector<std::string> log_;
};

TEST_F(LayerTest, ALayerTakesTouchesOnlyWhileEnabledAndInTheRunningScene) {
    DialogLayer* layer = DialogLayer::create("layer", 0, &log_);
    // Enabling outside a running scene just sets the flag; entering the scene does the
    // registering.
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher().hasHandler(layer)) << "not in a running scene yet";
    scene_->addChild(layer);
    EXPECT_TRUE(dispatcher().hasHandler(layer));
    touch(1);
    layer->setTouchEnabled(false);
    touch(2);
    layer->setTouchEnabled(true);
    touch(3);
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher().hasHandler(layer));
    touch(4);
    // Fingers 1 and 3 arrive. Finger 2 fell while touch was disabled and finger 4 after the
    // removal.
    EXPECT_EQ(log_, (std::vector<std::string>{"layer:touch", "layer:touch"}));
}

TEST_F(LayerTest, ADialogOnTopTakesTheBackKeyAndSwallowsTouches) {
    DialogLayer* game = DialogLayer::create("game", 0, &log_);
    game->setTouchEnabled(true);
    game->setKeypadEnabled(true);
    scene_->addChild(game);
    // Lower priorities are asked first, so -128 claims and swallows the finger before the game
    // layer at 0 sees it.
    DialogLayer* dialog = DialogLayer::create("dialog", -128, &log_);
    dialog->setTouchEnabled(true);
    dialog->setKeypadEnabled(true);
    scene_->addChild(dialog, 10);
    touch(1);
    back();
    // With the dialog gone, the game layer receives both kinds of input again without being
    // enabled anew.
    dialog->removeFromParent();
    touch(2);
    back();
    EXPECT_EQ(log_, (std::vector<std::string>{"dialog:touch", "dialog:back", "game:touch", "game:back"}));
}

TEST_F(LayerTest, ALayerThatDiesUnregistersItself) {
    {
        stage::RefPtr<DialogLayer> layer(DialogLayer::create("gone", 0, &log_));
        layer->setKeypadEnabled(true);
        dispatcher().addTargetedHandler(layer.get(), 0, true); // registered by hand, outside a scene
        dispatcher().addKeyHandler(layer.get());
        // The RefPtr keeps the layer alive through this frame; it dies at the closing brace while
        // still registered by hand.
        runFrames(1);
    }
    // A stale handler would be called here on a destroyed layer, so an empty log means that its
    // destruction removed both registrations.
    touch(1);
    back();
    EXPECT_TRUE(log_.empty());
}

} // namespace
