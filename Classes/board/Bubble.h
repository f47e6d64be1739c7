#pragma once
// One bubble wherever it is: hanging in the field, waiting in the launcher, flying as a shot,
// falling into the bottom field or playing its removal. It owns its picture (an armature, the
// display node, tag 8888) and creates and destroys its body in the level's physics world; the
// display node is the body's user data, which is how the contact routing finds the bubble.

#include "board/RowCol.h"
#include "data/BubbleData.h"
#include "data/LevelData.h"
#include "stage/Node.h"

#include <box2d/box2d.h>
#include <string>

namespace stage {
class Armature;
}
class MapLayer;

/// A bubble of the board.
class Bubble : public stage::Node {
public:
    /// A grid bubble of the level cell's type (the cell's I and C go into the type record).
    static Bubble* create(const LEVELDATA& cell, MapLayer* map);
    /// A bubble of the given type (a shot turned into a grid bubble).
    static Bubble* create(const BUBBLE_DATA& type, MapLayer* map);
    /// A new launcher bubble whose type the level's shot candidates and the field decide.
    static Bubble* createReadyBubble(MapLayer* map);

    using Node::init;
    virtual bool init(const LEVELDATA& cell, MapLayer* map);
    virtual bool initReadyBubble(MapLayer* map);
    virtual bool init(const BUBBLE_DATA& type, MapLayer* map);
    ~Bubble() override;

    // Properties the contact routing, the board and the rules share.
    int getRowIndex() const { return rowIndex_; }
    void setRowIndex(int row) { rowIndex_ = row; }
    int getColumnIndex() const { return columnIndex_; }
    void setColumnIndex(int col) { columnIndex_ = col; }
    /// Fired and in flight.
    bool getIsMoving() const { return isMoving_; }
    void setIsMoving(bool v) { isMoving_ = v; }
    /// The shot had its first contact.
    bool getIsCollision() const { return isCollision_; }
    void setIsCollision(bool v) { isCollision_ = v; }
    /// Removal or fall has started.
    bool getIsRemoving() const { return isRemoving_; }
    void setIsRemoving(bool v) { isRemoving_ = v; }
    /// Consumed (a rainbow ball that did its work).
    bool getIsRemove() const { return isRemove_; }
    void setIsRemove(bool v) { isRemove_ = v; }
    /// Far above the view: the board keeps the body asleep.
    bool getIsSleep() const { return isSleep_; }
    void setIsSleep(bool v) { isSleep_ = v; }
    /// Has its body and is visible.
    bool getIsShow() const { return isShow_; }
    void setIsShow(bool v) { isShow_ = v; }
    /// Falling out of the field.
    bool getIsfall() const { return isFall_; }
    void setIsfall(bool v) { isFall_ = v; }
    /// Carries a cloud cover.
    bool getIsFunction() const { return isFunction_; }
    void setIsFunction(bool v) { isFunction_ = v; }
    /// Lives left of a black hole.
    int getLefe() const { return lefe_; }
    void setLefe(int v) { lefe_ = v; }
    /// Moving between the two launcher slots.
    bool getIsReadyMove() const { return isReadyMove_; }
    void setIsReadyMove(bool v) { isReadyMove_ = v; }
    bool getIsHuoQiu() const { return isHuoQiu_; }
    void setIsHuoQiu(bool v) { isHuoQiu_ = v; }
    bool getIsZhaDan() const { return isZhaDan_; }
    void setIsZhaDan(bool v) { isZhaDan_ = v; }
    bool getIsCaiQiu() const { return isCaiQiu_; }
    void setIsCaiQiu(bool v) { isCaiQiu_ = v; }
    /// A lightning bubble whose removal started; its body stays until the animation ends.
    bool getIsShanDianRemoving() const { return isShanDianRemoving_; }
    void setIsShanDianRemoving(bool v) { isShanDianRemoving_ = v; }
    /// Position in a removal sequence: the pop waits index x 0.07 s.
    int getIRemoveIndex() const { return iRemoveIndex_; }
    void setIRemoveIndex(int v) { iRemoveIndex_ = v; }
    /// Removal has been scheduled.
    bool getIsWaitRemove() const { return isWaitRemove_; }
    void setIsWaitRemove(bool v) { isWaitRemove_ = v; }
    /// The flight animation started; idle animations are not replayed any more.
    bool getIsHuoQiuMoving() const { return isHuoQiuMoving_; }
    void setIsHuoQiuMoving(bool v) { isHuoQiuMoving_ = v; }
    /// May the display node be shown (the board applies it every frame).
    bool getIsReadyShow() const { return isReadyShow_; }
    void setIsReadyShow(bool v) { isReadyShow_ = v; }
    /// Turned into a booster.
    bool getIsSkill() const { return isSkill_; }
    void setIsSkill(bool v) { isSkill_ = v; }
    /// The contact routing ignores this bubble.
    bool getIsSkip() const { return isSkip_; }
    void setIsSkip(bool v) { isSkip_ = v; }
    /// The removal callback has run.
    bool getIsRemoveBack() const { return isRemoveBack_; }
    void setIsRemoveBack(bool v) { isRemoveBack_ = v; }
    /// Furball hits of a falling bubble so far.
    int getNum() const { return num_; }
    void setNum(int v) { num_ = v; }
    /// A fired shot whose speed the board holds.
    bool getIsShootBubble() const { return isShootBubble_; }
    void setIsShootBubble(bool v) { isShootBubble_ = v; }

    /// The bubble's type (with the cell's I and C for a level bubble).
    const BUBBLE_DATA& getData() const { return type_; }
    /// The level cell the bubble was made from (empty for other bubbles).
    const LEVELDATA& getLevelCell() const { return levelCell_; }
    /// The picture (tag 8888), or null for the ring cells of a gem.
    stage::Armature* getDisplayNode() const { return display_; }
    /// The cloud cover, or null.
    stage::Armature* getCoverNode() const { return cover_; }
    /// Hangs on its springs.
    bool hasJoints() const { return hasJoints_; }
    /// The launcher slot used while the bubble is not on the grid.
    int getReadySlot() const { return readySlot_; }
    /// The colour number of the type.
    int getColorNumber() const;
    /// The name the animations are made from: the armature, filled with the cell's colour for gems.
    std::string getAnimationBase() const;

    // Physics.
    /// Remembers the world, the anchor to hang on, the cell and the slot, makes the display node and
    /// the body (full size under gravity for the grid, small without gravity for the launcher).
    void initBody(b2World* world, b2Body* anchor, RowCol cell, bool fullSize, int readySlot);
    /// Makes the body at the cell (or slot) and hangs it on its springs.
    void createBody();
    /// Hangs the body on four springs to the anchor at p (design units); nothing without a body.
    void addJoint(const stage::Vec2& p);
    /// Destroys every joint of the body.
    void removeJoint();
    /// Destroys the body.
    void removeBody();
    /// Drops joints and body and hides the pictures (the bubble is far out of view).
    void concealBody();
    /// Shows the pictures and makes the body again (only without a body).
    void showBody();
    /// As showBody, without touching the pictures' visibility.
    void showBody2();
    /// The body, or null.
    b2Body* GetBody() const { return body_; }
    /// The world is going away: forget the body without destroying it.
    void forgetWorld();

    /// Sets row and column.
    void setRowColIndex(int row, int col);
    /// The first row of the field without a bubble.
    int getBoardRow() const;

    // Animations.
    /// The launcher animation, unless the flight one started.
    void playRound();
    /// Starts the flight animation and marks the bubble as moving.
    void playMoving();
    /// Plays "<base>_<suffix>" and returns to the idle animation after it, unless the flight started.
    void playArmature(const char* suffix);
    /// A black hole's first hit.
    void playHit();
    /// A black hole's second hit.
    void playHit01();
    /// Takes one life of a black hole; false when it is at its last life (it breaks).
    bool reduceLife();
    /// A gem takes colour c: its picture is rebuilt for that colour.
    void changeBaoshiColor(int c);
    /// The cloud cover plays its removal and stops counting.
    void removeYunduo();
    /// Puts the level cell's cloud cover on the bubble.
    void addFunction();

    // Boosters, on a launcher bubble with a body.
    void changeToHuoQiu();
    void changeToZhaDan();
    void changeToCaiQiu();

    // Leaving the board.
    /// Starts the removal: the pop follows after the removal index x 0.07 s (once).
    void removeBubble();
    /// The pop itself: points, sounds, neighbour rules, the removal animation (once).
    void removeBubbleCallback();
    /// Removes the bubble at once, without animation.
    void removeBubble2();
    /// A fireball burns out.
    void removeHuoQiu();
    /// A bomb goes off.
    void removeZhaDan();
    /// A rainbow ball is used up.
    void removeCaiQiu();
    /// Cut off: drops from its springs into the bottom field with a random push.
    void fallBubble();
    /// A bonus throw: falls like a cut-off bubble, without the push.
    void fallBubble2();

private:
    enum class Booster { HuoQiu, ZhaDan, CaiQiu };
    void changeToBooster(Booster booster, const char* name);
    void removeBooster(const char* removal);
    void playOrRemove(const std::string& movement);
    void becomeFalling(float density, float friction);
    bool isGemCore() const;
    bool hasOwnPicture() const;
    void standInForMissingAnimation() const;
    bool changeDisplay(const std::string& name, int zOrder);
    void setPicturesVisible(bool visible);
    stage::Vec2 drawnCellPosition() const;

    bool fullSize_ = false;
    int rowIndex_ = -1;
    int columnIndex_ = -1;
    bool isMoving_ = false;
    bool isCollision_ = false;
    bool isRemoving_ = false;
    bool isRemove_ = false;
    bool isSleep_ = false;
    bool isShow_ = true;
    bool isFall_ = false;
    bool isFunction_ = false;
    int lefe_ = 3;
    bool isReadyMove_ = false;
    bool isHuoQiu_ = false;
    bool isZhaDan_ = false;
    bool isCaiQiu_ = false;
    bool isShanDianRemoving_ = false;
    int iRemoveIndex_ = 0;
    bool isWaitRemove_ = false;
    bool isHuoQiuMoving_ = false;
    bool isReadyShow_ = true;
    bool isSkill_ = false;
    bool isSkip_ = false;
    bool isRemoveBack_ = false;
    int num_ = 0;
    bool isShootBubble_ = false;
    int readySlot_ = 0;
    LEVELDATA levelCell_;
    BUBBLE_DATA type_;
    stage::Armature* display_ = nullptr;
    stage::Armature* cover_ = nullptr;
    MapLayer* map_ = nullptr;
    bool hasJoints_ = false;
    b2World* world_ = nullptr;
    b2Body* anchor_ = nullptr;
    b2Body* body_ = nullptr;
};
