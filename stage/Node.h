#pragma once
// The scene-graph node: a position, a transform, children ordered by z-order and arrival, and the
// node's own scheduled callbacks and running actions.
//
// Ownership: addChild() retains the child, removal releases it. A removed node lives at least to
// the end of the current frame when it was autoreleased, and a node that removes itself inside its
// own callback stays alive until that callback returns (callers hold a reference while calling).

#include "stage/Color.h"
#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace stage {

class Action;
class Renderer;

/// A callback run by the scheduler with the time since its last run, in seconds.
using TimerCallback = std::function<void(float dt)>;

/// Repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = UINT_MAX - 1;

/// Tag of a node that has not been given one.
constexpr int kInvalidTag = -1;

/// What a parent passes down while drawing: where the node's parent space lands in the window
/// and the opacity and colour the parent shows with.
struct DrawContext {
    AffineTransform parentToWindow;
    float opacity = 1.0f; ///< 0..1, the product of the cascading opacities above
    Color3B color;        ///< the cascading colour above, multiplied channel by channel
};

/// A node of the scene graph. Create with Node::create(); subclasses override init().
class Node : public Ref {
public:
    /// A new autoreleased node with nothing in it.
    static Node* create();
    /// Sets the node up; false means the node cannot be used (create() then returns null).
    virtual bool init();
    ~Node() override;

    // Identity.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    /// Unowned data for the game; the node never touches it.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    /// An owned object for the game: retained while set.
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* object);

    // Geometry. Rotation is in degrees, clockwise positive.
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    /// The anchor in the node's own units (anchor point times content size).
    Vec2 getAnchorPointInPoints() const;
    /// When true the anchor does not move the node: its origin sits at its position.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void ignoreAnchorPointForPosition(bool ignore);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    /// The scale when x and y agree (the x scale otherwise).
    float getScale() const { return scaleX_; }
    void setScale(float scale);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScaleX(float scale);
    void setScaleY(float scale);
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    // Appearance.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// True when this node and every one of its ancestors are visible: a hidden parent hides it too.
    bool isVisibleInTree() const;
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    /// Whether this node's opacity and colour multiply into its children's (on by default).
    bool isCascadeEnabled() const { return cascade_; }
    void setCascadeEnabled(bool cascade) { cascade_ = cascade; }
    /// The opacity the node is drawn with: its own times what cascades from above.
    std::uint8_t getDisplayedOpacity() const;

    // Tree.
    /// Adds child with the child's current z-order and tag.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    Node* getParent() const { return parent_; }
    /// The children in draw order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    /// The first direct child with the tag, or null.
    Node* getChildByTag(int tag) const;
    /// The first direct child with the name, or null.
    Node* getChildByName(const std::string& name) const;
    /// Removes this node from its parent; cleanup stops its actions and callbacks.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    /// Gives child a new z-order; among equals it goes last.
    void reorderChild(Node* child, int zOrder);
    int getZOrder() const { return zOrder_; }
    /// Changes the z-order; the parent re-sorts before it next draws.
    void setZOrder(int zOrder);
    /// Arrival number: among equal z-orders, earlier arrivals draw first.
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    // Transforms.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The node's box in its parent's space.
    Rect boundingBox() const;

    // Life cycle. onEnter runs when the node joins a running scene, onExit when it leaves.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    /// Stops the node's actions and scheduled callbacks, and those of its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions (run by the director's action manager).
    /// Starts action on this node; returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling (run by the director's scheduler).
    /// Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    /// Called every frame once scheduleUpdate() was called.
    virtual void update(float dt);
    /// Runs callback every interval seconds (0: every frame), 1 + repeat times, after delay.
    /// Scheduling the same key again changes its interval.
    void schedule(TimerCallback callback, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    /// Runs callback once after delay seconds.
    void scheduleOnce(TimerCallback callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Unschedules every callback of this node, its update included.
    void unscheduleAllCallbacks();
    /// Pauses and resumes this node's callbacks and actions.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing.
    /// Draws the node and its children (negative z-orders below the node, the rest above).
    virtual void visit(Renderer& renderer, const DrawContext& context);
    /// Draws the node itself; nodeToWindow maps its own units to window pixels.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                      const Color3B& color);

    Node() = default;

protected:
    /// Runs f for each child over a retained snapshot, so f may add or remove children.
    void forEachChildSafely(const std::function<void(Node*)>& f);

private:
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void sortChildrenIfNeeded() const;
    /// Asks the memory for the children a walk of them visits a few places after index.
    void fetchAhead(std::size_t index) const;

    // What every frame's drawing reads comes first, so that a visit touches few cache lines.
    mutable AffineTransform nodeToParent_;
    mutable bool transformDirty_ = true;
    bool visible_ = true;
    bool cascade_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    mutable bool childrenNeedSort_ = false;
    int zOrder_ = 0;
    mutable std::vector<Node*> children_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool running_ = false;
    unsigned orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
};

} // namespace stage
