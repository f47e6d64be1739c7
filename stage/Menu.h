#pragma once
// A layer that routes one finger to the menu items among its children. It registers at a high
// touch priority (-128 unless set otherwise) and swallows the fingers it takes, so buttons win
// over the layers under them. A finger that goes down on an enabled, visible item selects it;
// moving off the item unselects it (moving onto another item selects that one); lifting the
// finger over the selected item unselects and activates it. A finger that lands beside every
// item is left to the handlers below.

#include "stage/Layer.h"
#include "stage/MenuItem.h"
#include "stage/RefPtr.h"

#include <vector>

namespace stage {

/// The touch priority a menu starts with.
constexpr int kMenuTouchPriority = -128;

/// A layer of menu items.
class Menu : public Layer {
public:
    /// An empty menu at the origin (items are added with addChild).
    static Menu* create();
    /// A menu holding item (null adds nothing).
    static Menu* createWithItem(MenuItem* item);
    /// A menu holding items in order (nulls are skipped).
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    /// Sets the menu up with items as children.
    bool init(const std::vector<MenuItem*>& items);

    /// Changes the touch priority (lower numbers are asked first), at once when the menu is running.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    /// While disabled the menu takes no finger.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// True while a finger that went down on an item is down.
    bool isTrackingTouch() const { return tracking_; }
    /// The item under the tracked finger, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    /// The topmost enabled, visible item of this menu under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    /// Stops tracking the finger lifted at touch: returns the item it was lifted over (now
    /// unselected), or null. The caller decides whether to activate it.
    RefPtr<MenuItem> finishTouch(const Touch* touch);

private:
    void stopTracking();
    void select(MenuItem* item);

    RefPtr<MenuItem> selectedItem_; // held: the item may be removed while the finger is down
    int touchPriority_ = kMenuTouchPriority;
    bool enabled_ = true;
    bool tracking_ = false;
};

} // namespace stage
