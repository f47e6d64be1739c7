/*
 * Sends made-up input events through the director's touch dispatcher and compares the order of
 * handler calls with an expected list. The recording handlers share one log owned by the fixture,
 * so a single vector shows who was called, for which finger and in what order. Began events settle
 * who claims a finger, and later events of that finger test whether the dispatcher kept to those
 * claims. The last test goes through a backend and the director's main loop instead, to include
 * the change from screen to design units.
 */
#include "stage/TouchDispatcher.h"

#include "RunningSceneFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using stage::InputEvent;
using stagetest::runFrames;

// A handler that logs every call as "<name>:<what><finger id>" and claims what its policy says.
class RecordingHandler : public stage::TouchHandler {
public:
    // The log is borrowed, not owned, so it has to outlive the handler. In these tests it belongs
    // to the fixture while the handlers are locals of the test body.
    RecordingHandler(std::string name, std::vector<std::string>* log, bool claims = true)
        : claims_(claims), name_(std::move(name)), log_(log) {}
    bool onTouchBegan(stage::Touch* touch) override {
        record("began", touch);
        // Runs after the call is logged and before claims_ is read, so a callback can still decide
        // the answer for this very touch.
        if (onBegan) {
            onBegan(touch);
        }
        return claims_;
    }
    void onTouchMoved(stage::Touch* touch) override {
        record("moved", touch);
        // The call is already logged here, so a callback that removes its own handler still leaves
        // this move in the log.
        if (onMoved) {
            onMoved(touch);
        }
    }
    void onTouchEnded(stage::Touch* touch) override { record("ended", touch); }
    void onTouchCancelled(stage::Touch* touch) override { record("cancelled", touch); }

    std::function<void(stage::Touch*)> onBegan;
    std::function<void(stage::Touch*)> onMoved;
    // Public so that a test's onBegan callback can set it finger by finger.
    bool claims_;

private:
    // Handler "a" asked about finger 1 logs "a:began1".
    void record(const char* what, const stage::Touch* touch) {
        log_->push_back(name_ + ":" + what + std::to_string(touch->getId()));
    }
    std::string name_;
    std::vector<std::string>* log_;
};

// Key events carry no finger, so the entries are just the name and the key, such as "menu:back".
class RecordingKeys : public stage::KeyHandler {
public:
    RecordingKeys(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void keyBackClicked() override { log_->push_back(name_ + ":back"); }
    void keyMenuClicked() override { log_->push_back(name_ + ":menu"); }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class TouchDispatcherTest : public stagetest::RunningSceneTest {
protected:
    stage::TouchDispatcher& dispatcher() { return stage::Director::getInstance().getTouchDispatcher(); }
    // Skips the backend and the main loop: the handlers have been called by the time this returns,
    // and the point is handed over as given.
    void send(InputEvent::Type type, int id = 0, stage::Vec2 point = {}) {
        dispatcher().dispatch({type, id, point});
    }
    std::vector<std::string> log_;
};

TEST_F(TouchDispatcherTest, LowerPrioritiesAreAskedFirstAndAmongEqualsTheLatestRegistered) {
    // Nobody claims, so nobody can end the round and all four are asked. They are registered in an
    // order that differs from the expected one, so registration order alone would fail the test.
    RecordingHandler late("late", &log_, false);
    RecordingHandler first("first", &log_, false);
    RecordingHandler older("older", &log_, false);
    RecordingHandler newer("newer", &log_, false);
    dispatcher().addTargetedHandler(&late, 10, false);
    dispatcher().addTargetedHandler(&first, -5, false);
    dispatcher().addTargetedHandler(&older, 0, false);
    dispatcher().addTargetedHandler(&newer, 0, false);
    send(InputEvent::Type::TouchBegan);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"first:began0", "newer:began0", "older:began0", "late:began0"}));
}

TEST_F(TouchDispatcherTest, ASwallowingClaimHidesTheFingerFromEveryoneAfter) {
    RecordingHandler watcher("watcher", &log_, true);    // claims, does not swallow
    RecordingHandler declines("declines", &log_, false); // swallows but does not claim
    RecordingHandler dialog("dialog", &log_, true);      // claims and swallows
    RecordingHandler below("below", &log_, true);
    dispatcher().addTargetedHandler(&watcher, -10, false);
    dispatcher().addTargetedHandler(&declines, -5, true);
    dispatcher().addTargetedHandler(&dialog, 0, true);
    dispatcher().addTargetedHandler(&below, 5, false);
    send(InputEvent::Type::TouchBegan, 1);
    send(InputEvent::Type::TouchMoved, 1);
    send(InputEvent::Type::TouchEnded, 1);
    // The swallow flag of "declines" has no effect because it did not claim, so the finger goes on
    // to "dialog". That one claims and swallows, which keeps "below" out of the log from began to
    // ended. The two claimers get the later events in the same priority order.
    EXPECT_EQ(log_, (std::vector<std::string>{"watcher:began1", "declines:began1", "dialog:began1",
                                              "watcher:moved1", "dialog:moved1", "watcher:ended1",
                                              "dialog:ended1"}));
}

TEST_F(TouchDispatcherTest, EachFingerGoesOnlyToTheHandlersThatClaimedIt) {
    RecordingHandler a("a", &log_);
    RecordingHandler b("b", &log_);
    // The claim depends on the finger: a takes only finger 1 and b only finger 2, though both are
    // asked about each.
    a.onBegan = [&](stage::Touch* t) { a.claims_ = t->getId() == 1; };
    b.onBegan = [&](stage::Touch* t) { b.claims_ = t->getId() == 2; };
    dispatcher().addTargetedHandler(&a, 0, false);
    dispatcher().addTargetedHandler(&b, 1, false);
    send(InputEvent::Type::TouchBegan, 1, {10, 10});
    send(InputEvent::Type::TouchBegan, 2, {20, 20});
    send(InputEvent::Type::TouchBegan, 3, {30, 30}); // nobody claims
    // The began calls went to both handlers and would hide the point of the test, which is who
    // gets the later events.
    log_.clear();
    send(InputEvent::Type::TouchMoved, 2, {25, 20});
    send(InputEvent::Type::TouchMoved, 3, {35, 30});
    send(InputEvent::Type::TouchEnded, 1, {10, 10});
    send(InputEvent::Type::TouchCancelled, 2, {25, 20});
    send(InputEvent::Type::TouchMoved, 2, {26, 20}); // already over
    EXPECT_EQ(log_, (std::vector<std::string>{"b:moved2", "a:ended1", "b:cancelled2"}));
}

TEST_F(TouchDispatcherTest, ATouchKnowsWhereItStartedAndMoved) {
    RecordingHandler a("a", &log_);
    stage::Vec2 delta;
    stage::Vec2 start;
    a.onMoved = [&](stage::Touch* t) {
        delta = t->getDelta();
        start = t->getStartLocation();
    };
    dispatcher().addTargetedHandler(&a, 0, false);
    send(InputEvent::Type::TouchBegan, 4, {10, 10});
    send(InputEvent::Type::TouchMoved, 4, {15, 12});
    send(InputEvent::Type::TouchMoved, 4, {18, 20});
    // The delta counts from the previous move, not from the start: (18, 20) minus (15, 12) is (3,
    // 8). The start stays at the began point through both moves.
    EXPECT_EQ(delta, stage::Vec2(3, 8));
    EXPECT_EQ(start, stage::Vec2(10, 10));
}

TEST_F(TouchDispatcherTest, HandlersRemovedDuringDispatchAreNotCalledAgain) {
    RecordingHandler first("first", &log_, false);
    RecordingHandler second("second", &log_);
    RecordingHandler third("third", &log_);
    dispatcher().addTargetedHandler(&first, 0, false);
    dispatcher().addTargetedHandler(&second, 1, false);
    dispatcher().addTargetedHandler(&third, 2, false);
    // Takes "second" out while the began event is still on its way to it, so it must not be asked
    // although it was registered when the event came in.
    first.onBegan = [&](stage::Touch*) { dispatcher().removeHandler(&second); };
    // Removes the handler from inside its own call. The first move is logged before that, while
    // the second move and the end must not reach it even though it had claimed the finger.
    third.onMoved = [&](stage::Touch*) { dispatcher().removeHandler(&third); };
    send(InputEvent::Type::TouchBegan, 1);
    send(InputEvent::Type::TouchMoved, 1);
    send(InputEvent::Type::TouchMoved, 1);
    send(InputEvent::Type::TouchEnded, 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"first:began1", "third:began1", "third:moved1"}));
    EXPECT_FALSE(dispatcher().hasHandler(&third));
}

TEST_F(TouchDispatcherTest, HandlersAddedDuringDispatchWaitForTheNextFinger) {
    RecordingHandler first("first", &log_, false);
    RecordingHandler added("added", &log_);
    // Priority 5 comes after the running handler, so a dispatcher that walked its live list would
    // reach "added" within finger 1. The callback runs again for finger 2 and registers it a
    // second time, yet it may be called only once.
    first.onBegan = [&](stage::Touch*) { dispatcher().addTargetedHandler(&added, 5, false); };
    dispatcher().addTargetedHandler(&first, 0, false);
    send(InputEvent::Type::TouchBegan, 1);
    send(InputEvent::Type::TouchEnded, 1);
    send(InputEvent::Type::TouchBegan, 2);
    EXPECT_EQ(log_, (std::vector<std::string>{"first:began1", "first:began2", "added:began2"}));
    dispatcher().removeHandler(&added);
}

TEST_F(TouchDispatcherTest, TheBackAndMenuKeysGoToTheLastKeyHandlerOnly) {
    RecordingKeys menu("menu", &log_);
    RecordingKeys dialog("dialog", &log_);
    dispatcher().addKeyHandler(&menu);
    dispatcher().addKeyHandler(&dialog);
    send(InputEvent::Type::BackKey);
    send(InputEvent::Type::MenuKey);
    dispatcher().removeKeyHandler(&dialog);
    send(InputEvent::Type::BackKey);
    dispatcher().addKeyHandler(&menu); // registering again moves it to the top, once
    dispatcher().removeKeyHandler(&menu);
    // No handler is left by now, so this key adds nothing to the log. Had the repeated
    // registration made a second entry, one removal would have left it behind and "menu:back"
    // would appear twice.
    send(InputEvent::Type::BackKey);
    EXPECT_EQ(log_, (std::vector<std::string>{"dialog:back", "dialog:menu", "menu:back"}));
}

TEST_F(TouchDispatcherTest, TheDirectorHandsFingersOverInDesignUnits) {
    stage::Director& director = stage::Director::getInstance();
    director.reset();
    auto backend = std::make_unique<stage::NullBackend>(stage::Size{1080, 1920});
    // setBackend takes over the ownership, so this plain pointer is kept to queue events and is
    // valid only while the director holds the backend.
    stage::NullBackend* null = backend.get();
    director.setBackend(std::move(backend));
    director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
    RecordingHandler a("a", &log_);
    stage::Vec2 seen;
    a.onBegan = [&](stage::Touch* t) { seen = t->getLocation(); };
    director.getTouchDispatcher().addTargetedHandler(&a, 0, true);
    // With fixed width, 1080 screen units cover 720 design units, a factor of 1.5: 540 / 1.5 is
    // 360 and 960 / 1.5 is 640. The height of 1920 gives exactly 1280, so no offset comes in.
    null->queueEvent({InputEvent::Type::TouchBegan, 0, {540, 960}});
    // A queued event reaches the handlers only when the loop runs a frame.
    director.mainLoopWithDelta(stagetest::kFrame);
    EXPECT_EQ(seen, stage::Vec2(360, 640));

    director.getTouchDispatcher().setDispatchEvents(false);
    // The handler claimed this finger and would normally get its end; with dispatching off, the
    // frame must leave the log at the one began entry.
    null->queueEvent({InputEvent::Type::TouchEnded, 0, {540, 960}});
    director.mainLoopWithDelta(stagetest::kFrame);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:began0"}));
    director.getTouchDispatcher().removeHandler(&a);
}

} // namespace
