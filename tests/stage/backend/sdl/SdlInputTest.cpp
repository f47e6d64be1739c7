/*
 * Feeds hand-made SDL events to SdlInput and checks the input events that come out. The events are
 * plain structs, so no window or device is needed. SdlInput carries state from one event to the
 * next, such as which touches are held and how large the window is, so the order of events within
 * a test is part of what is tested. Points go in as window positions with y down and come out in
 * frame units with y up.
 */
#include "stage/backend/sdl/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using stage::InputEvent;
using Type = stage::InputEvent::Type;

// The default device 0 stands for a real mouse, as opposed to SDL_TOUCH_MOUSEID, which SDL gives
// to mouse events it makes from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// The motion's button state stays zero, so SdlInput has to know from the earlier press that the
// button is held.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than zero marks a key press that comes from holding the key down.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// For a size change, data1 and data2 carry the new width and height; the other window events here
// leave them zero.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// Passes the events in order through one input, whose state stays with the caller, so a test can
// go on with the same input afterwards. One event may add no, one or several results.
std::vector<InputEvent> translate(stage::SdlInput& input, std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) {
        input.translate(e, out);
    }
    return out;
}

TEST(SdlInputTest, TheMouseIsFingerZeroWithYUp) {
    stage::SdlInput input({100, 200}, {100, 200});
    auto out = translate(input, {mouseMotion(1, 1), // no button held: not a touch
                                 mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(12, 30),
                                 mouseButton(SDL_MOUSEBUTTONUP, 14, 40), mouseMotion(50, 50)});
    // Five events give three touches: the motions before the press and after the release add
    // nothing. The fatal check also keeps the indexing below within bounds. With y flipped, 20
    // from the top becomes 200 - 20 = 180.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].touchId, 0);
    EXPECT_EQ(out[0].windowPoint, stage::Vec2(10, 180));
    EXPECT_EQ(out[1].type, Type::TouchMoved);
    EXPECT_EQ(out[1].windowPoint, stage::Vec2(12, 170));
    EXPECT_EQ(out[2].type, Type::TouchEnded);
    EXPECT_EQ(out[2].windowPoint, stage::Vec2(14, 160));
}

TEST(SdlInputTest, OtherButtonsAndMiceMadeFromTouchesAreIgnored) {
    stage::SdlInput input({100, 200}, {100, 200});
    // SDL can report a finger both as a touch and as a mouse, and taking both would count it
    // twice. The final left release follows no accepted press, so it yields nothing either.
    auto out = translate(input, {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
                                 mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                                 mouseButton(SDL_MOUSEBUTTONUP, 10, 20)});
    EXPECT_TRUE(out.empty());
}

TEST(SdlInputTest, PointsAreMappedThroughTheLetterBox) {
    // A 100x200 frame in a 400x400 window is shown 200x400, with 100-unit bars left and right.
    stage::SdlInput input({100, 200}, {400, 400});
    // The scale is min(400 / 100, 400 / 200) = 2 and the left bar is (400 - 200) / 2 = 100 wide.
    // So (100, 0) maps to ((100 - 100) / 2, 200 - 0 / 2) = (0, 200), the top left corner of the
    // frame.
    auto out = translate(input, {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 0), mouseMotion(300, 400),
                                 mouseButton(SDL_MOUSEBUTTONUP, 200, 200)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].windowPoint, stage::Vec2(0, 200));
    EXPECT_EQ(out[1].windowPoint, stage::Vec2(100, 0));
    EXPECT_EQ(out[2].windowPoint, stage::Vec2(50, 100));

    // The new size yields no event of its own but changes the mapping at once: at scale 0.5
    // without bars, (25, 50) becomes (50, 200 - 100).
    input.translate(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 50, 100), out);
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50), out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[3].windowPoint, stage::Vec2(50, 100));
}

TEST(SdlInputTest, FingersGetSmallIdsThatAreReusedOnceLifted) {
    stage::SdlInput input({100, 200}, {100, 200});
    auto out =
        translate(input, {finger(SDL_FINGERDOWN, 7001, 0.1f, 0.5f), finger(SDL_FINGERDOWN, 9002, 0.5f, 0.25f),
                          finger(SDL_FINGERMOTION, 9002, 0.6f, 0.25f), finger(SDL_FINGERUP, 7001, 0.2f, 0.5f),
                          finger(SDL_FINGERDOWN, 4242, 0.9f, 0.9f), finger(SDL_FINGERUP, 1234, 0.9f, 0.9f)});
    // Small ids start at 1 because 0 belongs to the mouse. SDL's 7001 becomes 1 and 9002 becomes
    // 2; once 7001 lifts, 4242 takes over the 1. Positions scale with the window: (0.5, 0.25) is
    // 50 across and 50 down, so (50, 150).
    ASSERT_EQ(out.size(), 5u); // the unknown finger's release is dropped
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].touchId, 1);
    EXPECT_EQ(out[0].windowPoint, stage::Vec2(10, 100));
    EXPECT_EQ(out[1].touchId, 2);
    EXPECT_EQ(out[1].windowPoint, stage::Vec2(50, 150));
    EXPECT_EQ(out[2].type, Type::TouchMoved);
    EXPECT_EQ(out[2].touchId, 2);
    EXPECT_EQ(out[3].type, Type::TouchEnded);
    EXPECT_EQ(out[3].touchId, 1);
    EXPECT_EQ(out[4].type, Type::TouchBegan);
    EXPECT_EQ(out[4].touchId, 1); // the lifted finger's id is free again
}

TEST(SdlInputTest, KeysAndQuit) {
    stage::SdlInput input({100, 200}, {100, 200});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Escape and the Android back key both mean back, F1 and the menu key both mean menu. The
    // repeated Escape and the letter are dropped, so seven events leave five.
    auto out = translate(input, {key(SDLK_ESCAPE), key(SDLK_ESCAPE, 1), key(SDLK_AC_BACK), key(SDLK_F1),
                                 key(SDLK_MENU), key(SDLK_a), quit});
    std::vector<Type> types;
    for (const InputEvent& e : out) {
        types.push_back(e.type);
    }
    EXPECT_EQ(types,
              (std::vector<Type>{Type::BackKey, Type::BackKey, Type::MenuKey, Type::MenuKey, Type::Quit}));
}

TEST(SdlInputTest, LosingFocusCancelsHeldFingers) {
    stage::SdlInput input({100, 200}, {100, 200});
    auto out =
        translate(input, {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
                          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouseButton(SDL_MOUSEBUTTONUP, 10, 20),
                          finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    // One focus event yields three results: a cancel for each held touch, then the move to the
    // background, so touches are closed before the game is paused.
    ASSERT_EQ(out.size(), 5u); // the releases after the cancel belong to no touch
    EXPECT_EQ(out[2].type, Type::TouchCancelled);
    EXPECT_EQ(out[2].touchId, 0);
    // A focus event has no position, so the cancel carries the touch's last known point.
    EXPECT_EQ(out[2].windowPoint, stage::Vec2(10, 180));
    EXPECT_EQ(out[3].type, Type::TouchCancelled);
    EXPECT_EQ(out[3].touchId, 1);
    EXPECT_EQ(out[4].type, Type::EnterBackground);
}

TEST(SdlInputTest, HiddenWindowsAreTheBackgroundAndShownOnesTheForeground) {
    stage::SdlInput input({100, 200}, {100, 200});
    // Minimising and losing focus both lead to the background, restoring and regaining focus both
    // lead back. Moving the window changes neither and yields nothing.
    auto out = translate(input, {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED),
                                 windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                                 windowEvent(SDL_WINDOWEVENT_MOVED)});
    std::vector<Type> types;
    for (const InputEvent& e : out) {
        types.push_back(e.type);
    }
    EXPECT_EQ(types, (std::vector<Type>{Type::EnterBackground, Type::EnterForeground, Type::EnterBackground,
                                        Type::EnterForeground}));
}

} // namespace
