#pragma once
// A window-sized node that can take touches and the back and menu keys. With touch enabled, a
// running layer is registered with the touch dispatcher (registerWithTouchDispatcher decides how)
// and unregistered when it leaves the scene.

#include "stage/Node.h"
#include "stage/TouchDispatcher.h"

namespace stage {

/// A layer of the scene.
class Layer : public Node, public TouchHandler, public KeyHandler {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    /// Turns touch handling on or off (off by default).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Turns the back and menu keys on or off (off by default).
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    /// How the layer registers while touch is enabled: by default a targeted handler at priority 0
    /// that does not swallow. Override to choose another priority or to swallow.
    virtual void registerWithTouchDispatcher();

    /// Claims the finger when true (the default claims nothing).
    bool onTouchBegan(Touch* touch) override;

    void onEnter() override;
    void onExit() override;

private:
    void unregister();
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

} // namespace stage
