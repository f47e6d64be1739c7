#pragma once
// An entry of a Menu: a node whose box (its content size, anchored at its centre by default)
// takes the finger. The menu selects it while the finger is on it and activates it when the
// finger is lifted over it; activation calls the item's callback.

#include "stage/Node.h"

#include <functional>

namespace stage {

/// What an activated item calls; sender is the item.
using MenuCallback = std::function<void(Node* sender)>;

/// A touchable menu entry. On its own it draws nothing: with a content size it is a transparent
/// touch area; MenuItemSprite shows pictures.
class MenuItem : public Node {
public:
    /// A transparent item; give it a content size to make it touchable.
    static MenuItem* create(MenuCallback callback = nullptr);
    bool init() override;
    /// Sets the item up with callback (which may be empty).
    bool init(MenuCallback callback);

    /// Replaces what activation calls.
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    /// Calls the callback with this item as sender; does nothing while the item is disabled.
    virtual void activate();
    /// The finger is on the item.
    virtual void selected();
    /// The finger left the item, was lifted or was cancelled.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    /// A disabled item takes no touches and ignores activate().
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// True when worldPoint lies inside the item's box (rotation and scale included).
    [[nodiscard]] bool containsWorldPoint(Vec2 worldPoint) const;

private:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

} // namespace stage
