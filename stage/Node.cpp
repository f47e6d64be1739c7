/*
 * Keeps a tree of nodes and carries enter, exit, cleanup and drawing down it. A child added to a
 * running node is entered at once; one removed from it runs its exit handlers before it is
 * unlinked. Reordering children or changing geometry only sets a flag: the list is sorted when
 * next read in order and the matrix rebuilt when next asked for. Timers and actions live in the
 * director's scheduler and action manager, filed under the node, and onEnter() and onExit() resume
 * and pause them.
 */
#include "stage/Node.h"

#include "stage/Action.h"
#include "stage/ActionManager.h"
#include "stage/Director.h"
#include "stage/RefPtr.h"
#include "stage/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace stage {
namespace {

unsigned nextOrderOfArrival() {
    // One counter serves every node, so no two siblings share a number and a later arrival has the
    // higher one, until the unsigned value wraps.
    static unsigned counter = 0;
    return ++counter;
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

} // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

// The scheduler and action manager were given this node as a plain pointer, so its entries must go
// before its memory does. A child that someone else still holds outlives its parent, hence the
// cleared parent pointer. No exit handler runs here.
Node::~Node() {
    Director& director = Director::getInstance();
    director.getScheduler().unscheduleAll(this);
    director.getActionManager().removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) {
        userObject_->release();
    }
}

void Node::setUserObject(Ref* object) {
    // Retaining the new object before releasing the old one keeps it alive when both are the same
    // object and the node holds its last reference.
    if (object) {
        object->retain();
    }
    if (userObject_) {
        userObject_->release();
    }
    userObject_ = object;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    // nodeToParentTransform() answers from its cache until this flag is set, so every setter of a
    // value that goes into the matrix has to set it.
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    transformDirty_ = true;
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

std::uint8_t Node::getDisplayedOpacity() const {
    float opacity = opacity_ / 255.0f;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascade_) {
            break;
        }
        opacity *= p->opacity_ / 255.0f;
    }
    // Rounds to the nearest step instead of cutting: opacity 128 under a cascading parent of 128
    // gives 0.502 * 0.502 * 255 = 64.25, so 64.
    return static_cast<std::uint8_t>(std::lround(opacity * 255.0f));
}

// ---- tree ----

void Node::addChild(Node* child) {
    addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    assert(child && "addChild: the child is null");
    assert(child->parent_ == nullptr && "addChild: the child already has a parent; remove it first");
    assert(child != this && "addChild: a node cannot be its own child");
    // Repeats the asserts for builds that compile them out: there a bad call leaves the tree
    // unchanged.
    if (!child || child->parent_ || child == this) {
        return;
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    // The parent link is already set, so the child's handlers can look upwards. Under a node that
    // is not running nothing is called; the child enters later, when this node's onEnter() walks
    // its children.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    // Sorting waits until the order is needed, so adding a hundred children in a row costs one
    // sort, not a hundred.
    childrenNeedSort_ = true;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSort_) {
        return;
    }
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // The arrival number breaks ties, which std::sort alone would leave in no fixed order.
        // Children with (z, arrival) of (0, 5), (-1, 9) and (0, 3) end up as (-1, 9), (0, 3), (0,
        // 5).
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taking the last child spares erase() from shifting the others, and testing the list afresh
    // each round copes with exit handlers that remove siblings.
    while (!children_.empty()) {
        detachChild(children_.back(), children_.size() - 1, cleanup);
    }
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive while its exit handlers run, then hand our reference to the release
    // pool: a node removed inside its own callback lives until the frame ends.
    RefPtr<Node> keep(child);
    if (running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit may have changed the list; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A handler has already removed the child, and that nested call gave up the tree's
        // reference; going on would give it up twice.
        if (it == children_.end()) {
            return;
        }
        index = static_cast<std::size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Gives up the reference taken in addChild().
    child->autorelease();
}

void Node::reorderChild(Node* child, int zOrder) {
    assert(child && child->parent_ == this && "reorderChild: not a child of this node");
    if (!child || child->parent_ != this) {
        return;
    }
    child->zOrder_ = zOrder;
    // A fresh arrival number puts the child last among those of equal z-order, even when zOrder is
    // the value it already had.
    child->orderOfArrival_ = nextOrderOfArrival();
    childrenNeedSort_ = true;
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        // Without a parent there is no list to sort; the value is kept and used by
        // addChild(child).
        zOrder_ = zOrder;
    }
}

void Node::forEachChildSafely(const std::function<void(Node*)>& f) {
    // The snapshot fixes who is called: a child added by f is not visited in this walk, while one
    // removed by f still is, and its reference here keeps it alive until the walk ends.
    std::vector<RefPtr<Node>> snapshot;
    snapshot.reserve(children_.size());
    for (Node* child : getChildren()) {
        snapshot.emplace_back(child);
    }
    for (const RefPtr<Node>& child : snapshot) {
        f(child.get());
    }
}

// ---- transforms ----

// Cached: most nodes stand still, and every frame draws every node.
AffineTransform Node::nodeToParentTransform() const {
    if (!transformDirty_) {
        return nodeToParent_;
    }
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    if (ignoreAnchorForPosition_) {
        // Cancels the anchor shift below for an unscaled, unrotated node; scale and rotation still
        // work about the anchor. With position x 100 and an anchor 20 units in, x becomes 120, so
        // tx is 100 at scale 1 but 80 at scale 2.
        x += anchor.x;
        y += anchor.y;
    }
    float cs = 1.0f;
    float sn = 0.0f;
    if (rotation_ != 0.0f) {
        float radians = -rotation_ * kDegreesToRadians; // clockwise degrees to counter-clockwise radians
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    // Scale applies before rotation. At 90 degrees and scale 1, cs is 0 and sn is -1, so the
    // node's x axis (a, b) becomes (0, -1): a clockwise turn where y points up.
    AffineTransform t{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x, y};
    // Move so that the anchor lands on the position.
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    // For a 40 by 20 node anchored at its centre, at (100, 50) with scale 2, the anchor is (20,
    // 10), so tx = 100 - 40 = 60 and ty = 50 - 20 = 30.
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    nodeToParent_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor's matrix goes on the left because it applies after those below it;
        // swapping the factors would break any tree with scaled or rotated parents.
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- life cycle ----

void Node::onEnter() {
    // Set before the children are walked: a sibling added by a child's onEnter() is then entered
    // by addChild(), and since the snapshot lacks it, it is not entered twice.
    running_ = true;
    Director::getInstance().getScheduler().resumeTarget(this);
    Director::getInstance().getActionManager().resumeTarget(this);
    forEachChildSafely([](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // Callbacks and actions are paused, not dropped, so a node removed without cleanup picks them
    // up again when it next enters.
    Director::getInstance().getScheduler().pauseTarget(this);
    Director::getInstance().getActionManager().pauseTarget(this);
    running_ = false;
    forEachChildSafely([](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely([](Node* child) { child->cleanup(); });
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    assert(action && "runAction: the action is null");
    if (!action) {
        return nullptr;
    }
    // The last argument asks for a paused start while the node is outside a running scene;
    // onEnter() then resumes it. scheduleUpdate() and schedule() do the same.
    Director::getInstance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().numberOfRunningActionsInTarget(this);
}

// ---- scheduling ----

void Node::scheduleUpdate(int priority) {
    Director::getInstance().getScheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(TimerCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::getInstance().getScheduler().schedule(std::move(callback), this, key, interval, repeat, delay,
                                                    !running_);
}

void Node::scheduleOnce(TimerCallback callback, const std::string& key, float delay) {
    // A repeat count of 0 means 1 + 0 = 1 run, and the zero interval plays no part in the wait,
    // which is the delay.
    schedule(std::move(callback), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        // One hidden ancestor is enough, since visit() returns at a hidden node before reaching
        // its children.
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

void Node::pauseSchedulerAndActions() {
    Director::getInstance().getScheduler().pauseTarget(this);
    Director::getInstance().getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::getInstance().getScheduler().resumeTarget(this);
    Director::getInstance().getActionManager().resumeTarget(this);
}

// ---- drawing ----

namespace {

// How many siblings ahead of its visit a child is fetched; its own list of children is fetched at
// half the distance, once the child itself has arrived.
constexpr std::size_t kFetchAhead = 8;

void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    // Only a hint to the processor: it changes no result, so a fetch that turns out useless costs
    // time, not correctness.
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// The start of a node, where what a visit reads lies.
void prefetchNode(const Node* node) {
    prefetch(node);
    prefetch(reinterpret_cast<const char*>(node) + 64);
}

} // namespace

void Node::fetchAhead(std::size_t index) const {
    if (index + kFetchAhead < children_.size()) {
        prefetchNode(children_[index + kFetchAhead]);
    }
    if (index + kFetchAhead / 2 < children_.size()) {
        const Node* next = children_[index + kFetchAhead / 2];
        // Reading this field touches the child itself, which is why the distance is halved. At
        // index 0 child 8 is asked for; its list is looked up at index 4, four visits later.
        if (!next->children_.empty()) {
            prefetch(next->children_.data());
        }
    }
}

void Node::visit(Renderer& renderer, const DrawContext& context) {
    if (!visible_) {
        return;
    }
    // The nodes lie all over the heap and the frame's update has pushed most of them out of the
    // cache: the first children are asked for before this node's own sums, the later ones a few
    // siblings ahead of their visit.
    for (std::size_t ahead = 0; ahead < kFetchAhead && ahead < children_.size(); ++ahead) {
        // Covers children 0 to 7; fetchAhead(0) carries on with child 8.
        prefetchNode(children_[ahead]);
    }
    AffineTransform toWindow = context.parentToWindow * nodeToParentTransform();
    float opacity = context.opacity * (opacity_ / 255.0f);
    // Integer arithmetic that rounds down: 200 under 128 gives 25600 / 255 = 100. A channel of 255
    // leaves the other factor exactly as it was.
    Color3B color{static_cast<std::uint8_t>(context.color.r * color_.r / 255),
                  static_cast<std::uint8_t>(context.color.g * color_.g / 255),
                  static_cast<std::uint8_t>(context.color.b * color_.b / 255)};
    if (children_.empty()) { // most nodes are leaves
        draw(renderer, toWindow, opacity, color);
        return;
    }
    DrawContext childContext{toWindow, cascade_ ? opacity : context.opacity,
                             cascade_ ? color : context.color};
    // The loops below index the list directly, without getChildren(), and the split at z-order 0
    // holds only in a sorted list.
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // The index carries over into the second loop. With z-orders -2, -1, 0 and 3, two children are
    // drawn, then this node, then the other two; a child at 0 lies above its parent.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        fetchAhead(i);
        children_[i]->visit(renderer, childContext);
    }
    draw(renderer, toWindow, opacity, color);
    for (; i < children_.size(); ++i) {
        fetchAhead(i);
        children_[i]->visit(renderer, childContext);
    }
}

void Node::draw(Renderer&, const AffineTransform&, float, const Color3B&) {}

} // namespace stage
