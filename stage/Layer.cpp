/*
 * Keeps a layer's touch and key registrations in step with whether it is running. The two setters
 * record a flag and go to the dispatcher at once only while the layer runs. onEnter registers
 * according to the flags; onExit drops both registrations but leaves the flags, so a layer that
 * enters again is registered again.
 */
#include "stage/Layer.h"

#include "stage/Director.h"

namespace stage {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer::~Layer() {
    // Destruction clears the registrations too, so none is left for a destroyed layer.
    unregister();
}

void Layer::unregister() {
    TouchDispatcher& dispatcher = Director::getInstance().getTouchDispatcher();
    dispatcher.removeHandler(this);
    dispatcher.removeKeyHandler(this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) {
        return;
    }
    // Stored before the virtual registration call, so an override that reads isTouchEnabled() sees
    // the new value.
    touchEnabled_ = enabled;
    if (isRunning()) {
        if (enabled) {
            registerWithTouchDispatcher();
        } else {
            Director::getInstance().getTouchDispatcher().removeHandler(this);
        }
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) {
        return;
    }
    keypadEnabled_ = enabled;
    if (isRunning()) {
        if (enabled) {
            Director::getInstance().getTouchDispatcher().addKeyHandler(this);
        } else {
            Director::getInstance().getTouchDispatcher().removeKeyHandler(this);
        }
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, false);
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}

void Layer::onEnter() {
    if (touchEnabled_) {
        registerWithTouchDispatcher();
    }
    if (keypadEnabled_) {
        Director::getInstance().getTouchDispatcher().addKeyHandler(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregister();
    Node::onExit();
}

} // namespace stage
