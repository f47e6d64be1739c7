#pragma once
// The moving parts of the scrolling: the moving flags, the measure of the lowest bubble, the
// per-frame movement of the grid anchor, and the bodies of the grid bubbles by visibility (only the
// rows near the bottom of the field take part in physics).

#include "stage/Node.h"

#include <optional>

class MapLayer;
class MoveBubbleLayer;

/// Scrolling helpers of a board.
class MoveLayerUtility : public stage::Node {
public:
    static MoveLayerUtility* create(MapLayer* map, MoveBubbleLayer* moveLayer);
    using Node::init;
    virtual bool Init(MapLayer* map, MoveBubbleLayer* moveLayer);

    /// Starts moving the field up.
    void moveUp();
    /// Starts moving the field down.
    void moveDown();
    /// Stops moving and puts the bubble container at the field offset.
    void stopMove();
    /// The intro: moving up three times as fast, with no bodies at all.
    void initMoveUp();
    /// The screen height of the lowest bubble (9999 on an empty field); also sets the lowest row.
    /// Measured once and then reused until forgetLowestY, or until a picture or the field moves here.
    float getLowestY();
    /// The bubbles may have moved (a new frame): the next getLowestY measures again.
    void forgetLowestY();
    /// Bubbles more than 12 rows above the lowest row lose their bodies and pictures; the others
    /// get them back.
    void showVisibleBubble();
    /// Gives every grid bubble its body and picture back, at its cell.
    void showBody();
    /// One frame of upward movement, until the lowest bubble reaches the lower bound.
    void up_update(float dt);
    /// One frame of downward movement, until the lowest bubble reaches the upper bound.
    void down_update(float dt);

    bool getUpFlag() const { return up_; }
    bool getDownFlag() const { return down_; }
    int getLowestRow() const { return lowestRow_; }

private:
    float measureLowestY();
    void moveAnchorBy(float dy);

    bool up_ = false;
    bool down_ = false;
    MapLayer* map_ = nullptr;
    MoveBubbleLayer* moveLayer_ = nullptr;
    int lowestRow_ = 0;
    // The lowest Y of the frame, while nothing has moved since it was measured: the band rule and
    // the movement of one frame share one scan of the field.
    std::optional<float> measuredLowestY_;
};
