#include "stage/backend/web/WebInput.h"

#include <gtest/gtest.h>
#include <vector>

namespace stage {
namespace {

using Type = InputEvent::Type;

std::vector<InputEvent> drained(WebInput& input) {
    std::vector<InputEvent> events;
    input.drain(events);
    return events;
}

TEST(WebInputTest, MapsPagePointsOntoTheFrameThroughTheCanvasBox) {
    WebInput input({720, 1280});
    const CanvasBox box{100, 20, 360, 640}; // the frame shown at half size, 100 px from the left
    const Vec2 topLeft = input.toFrame(box, 100, 20);
    const Vec2 centre = input.toFrame(box, 280, 340);
    const Vec2 bottomRight = input.toFrame(box, 460, 660);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 1280); // y up from the bottom
    EXPECT_FLOAT_EQ(centre.x, 360);
    EXPECT_FLOAT_EQ(centre.y, 640);
    EXPECT_FLOAT_EQ(bottomRight.x, 720);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
}

// The game aims only with finger 0: the first touch on a phone's browser must be finger 0, and
// fingers get the lowest id no other finger holds, the mouse included.
TEST(WebInputTest, NumbersFingersFromZeroLikeAPhone) {
    WebInput input({720, 1280});
    input.touchBegan(17, {10, 10});
    input.touchBegan(18, {20, 20});
    input.touchEnded(17, {11, 11}, false);
    input.mouseDown({30, 30}); // takes the id the first touch left
    input.touchBegan(19, {40, 40});
    const std::vector<InputEvent> events = drained(input);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, Type::TouchBegan);
    EXPECT_EQ(events[0].touchId, 0);
    EXPECT_EQ(events[1].touchId, 1);
    EXPECT_EQ(events[2].type, Type::TouchEnded);
    EXPECT_EQ(events[2].touchId, 0);
    EXPECT_FLOAT_EQ(events[2].windowPoint.x, 11);
    EXPECT_EQ(events[3].touchId, 0);
    EXPECT_EQ(events[4].touchId, 2);
}

TEST(WebInputTest, IgnoresMovesAndReleasesOfFingersThatAreNotDown) {
    WebInput input({720, 1280});
    input.mouseMove({1, 1}); // a hovering mouse
    input.mouseUp({1, 1});
    input.touchMoved(5, {2, 2});
    input.touchEnded(5, {2, 2}, true);
    input.mouseDown({3, 3});
    input.mouseDown({4, 4}); // a second button of the same mouse
    input.mouseMove({5, 5});
    input.touchEnded(5, {6, 6}, true);
    const std::vector<InputEvent> events = drained(input);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Type::TouchBegan);
    EXPECT_EQ(events[1].type, Type::TouchMoved);
    EXPECT_FLOAT_EQ(events[1].windowPoint.x, 5);
    EXPECT_TRUE(drained(input).empty());
}

TEST(WebInputTest, HidingThePageCancelsEveryFingerBeforeGoingToTheBackground) {
    WebInput input({720, 1280});
    input.mouseDown({1, 2});
    input.touchBegan(3, {4, 5});
    input.visibility(true);
    input.visibility(false);
    input.touchEnded(3, {4, 5}, false); // its release after the return is no longer the game's
    input.key(Type::BackKey);
    const std::vector<InputEvent> events = drained(input);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[2].type, Type::TouchCancelled);
    EXPECT_EQ(events[2].touchId, 0);
    EXPECT_FLOAT_EQ(events[2].windowPoint.y, 2);
    EXPECT_EQ(events[3].type, Type::TouchCancelled);
    EXPECT_EQ(events[3].touchId, 1);
    EXPECT_EQ(events[4].type, Type::EnterBackground);
    EXPECT_EQ(events[5].type, Type::EnterForeground);
    EXPECT_EQ(events[6].type, Type::BackKey);
}

} // namespace
} // namespace stage
