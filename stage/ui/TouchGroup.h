#pragma once
// A layer that holds widgets and routes touches to them. It registers with the touch dispatcher
// at its touch priority and swallows: when a widget takes a finger, handlers after the group
// (lower in priority, or registered before it at the same priority) never see that finger;
// a finger that hits no widget goes on to them.

#include "stage/Layer.h"
#include "stage/RefPtr.h"
#include "stage/ui/Widget.h"

#include <map>
#include <string>

namespace stage {

class Panel;

/// The layer a layout is loaded into.
class TouchGroup : public Layer {
public:
    /// A touch group at priority 0 with an empty, window-sized root.
    static TouchGroup* create();
    bool init() override;

    /// Adds widget (a layout's root, say) to the root.
    void addWidget(Widget* widget);
    /// Removes widget from the root.
    void removeWidget(Widget* widget);
    /// The untouchable, transparent panel that holds the added widgets.
    Panel* getRootWidget() const { return root_; }
    /// The first widget under the root named name, or null.
    Widget* findWidgetByName(const std::string& name) const;
    /// The first widget under the root with tag, or null.
    Widget* findWidgetByTag(int tag) const;

    /// The dispatcher priority (lower numbers are asked first); changes apply at once.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

private:
    /// The widget following finger if it may still have it (release forgets the finger); a
    /// widget that may not is told the touch was cancelled and null is returned.
    RefPtr<Widget> followFinger(int finger, bool release);

    Panel* root_ = nullptr; // a child
    int priority_ = 0;
    std::map<int, RefPtr<Widget>> fingers_; // a finger claimed over no free widget holds null
};

} // namespace stage
