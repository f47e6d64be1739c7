#pragma once
// The showcase's attract mode: while nobody touches the screen, a pretend finger goes through a
// script of touches on named widgets of a touch group (press the button, click the check box, drag
// the slider), sent through the touch dispatcher like a real finger's, so that a run without
// hands (headless, say) shows the widgets at work. A real finger sends the pretend one away at
// once; it comes back after a while without touches.

#include "stage/Backend.h"
#include "stage/Node.h"
#include "stage/RefPtr.h"
#include "stage/TouchDispatcher.h"
#include "stage/ui/TouchGroup.h"

#include <string>
#include <vector>

namespace showcase {

/// One touch of the pretend finger.
struct DemoTouch {
    float at = 0;                                                       ///< seconds from the start of a pass
    stage::InputEvent::Type type = stage::InputEvent::Type::TouchBegan; ///< began, moved or ended
    std::string widget;                                                 ///< the widget touched, by name
    float across = 0.5f; ///< where along the widget's width (0 left edge, 1 right edge), at half height
};

/// Plays its script of touches whenever the screen has been left alone long enough.
class DemoFinger : public stage::Node, public stage::TouchHandler {
public:
    /// The finger over group's widgets: the first pass starts firstDelay seconds after it comes
    /// on stage, each further one idleSeconds after the previous pass or the last real touch.
    static DemoFinger* create(stage::TouchGroup* group, std::vector<DemoTouch> script, float firstDelay,
                              float idleSeconds);
    using Node::init;
    /// Sets the finger up as create() describes; false for a null group or an empty script.
    bool init(stage::TouchGroup* group, std::vector<DemoTouch> script, float firstDelay, float idleSeconds);

    void onEnter() override;
    void onExit() override;
    /// Notes a real finger (it never claims one).
    bool onTouchBegan(stage::Touch* touch) override;
    /// Runs the script.
    void update(float dt) override;
    /// Passes played to their end.
    int getPassesPlayed() const { return passes_; }

private:
    bool send(const DemoTouch& touch);
    void endPass();

    stage::RefPtr<stage::TouchGroup> group_;
    std::vector<DemoTouch> script_;
    float idleSeconds_ = 0;
    float waited_ = 0;    // seconds since the last pass or real touch
    float waitFor_ = 0;   // seconds to wait before the next pass
    float passTime_ = -1; // seconds into the running pass; below 0 while waiting
    std::size_t next_ = 0;
    bool down_ = false; // the pretend finger is on the screen at lastPoint_
    stage::Vec2 lastPoint_;
    bool interrupted_ = false;
    int passes_ = 0;
};

} // namespace showcase
