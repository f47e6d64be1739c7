#pragma once
// Keeps the lowest bubble of the field in a fixed band above the launcher by moving the grid anchor
// the field hangs on: up when bubbles attach lower down, down when the bottom is cleared. It also
// lays the level's field out when it is made and runs the fast intro scroll, after which the walls,
// the bottom field and the launcher arrive.

#include "stage/Node.h"

class MapLayer;
class MoveLayerUtility;

/// The scrolling of a board's field.
class MoveBubbleLayer : public stage::Node {
public:
    /// Lays out the level on map and starts the intro; null when map is null.
    static MoveBubbleLayer* create(MapLayer* map);
    using Node::init;
    virtual bool Init(MapLayer* map);

    /// The per-frame step: field offset, band rule or intro end, bottom items, movement.
    void update(float dt) override;
    /// Measures the field and starts the intro scroll when the lowest bubble is below the band.
    void initBackgroundPos();
    /// The band rule (after the intro) or the end of the intro.
    void upBackground();
    /// Half a second after the intro: loads the launcher and opens the board for play.
    void initEnd();

    /// The field is moving (intro included); the board refuses shots meanwhile.
    bool getIsMoving() const { return moving_; }
    void setIsMoving(bool moving) { moving_ = moving; }
    /// Grid anchor movement per frame, in metres.
    float getStep() const { return step_; }
    void setStep(float step) { step_ = step; }
    bool getIntroDone() const { return introDone_; }
    /// The row of the lowest bubble, as last measured.
    int getLowestRow() const { return lowestRow_; }
    /// The lowest bubble's screen height, as last measured.
    float getLowestY() const { return lowestPoint_.y; }
    int getUpperBound() const { return upperBound_; }
    int getLowerBound() const { return lowerBound_; }
    bool getMovingUp() const { return movingUp_; }
    bool getMovingDown() const { return movingDown_; }
    MoveLayerUtility* getUtility() const { return utility_; }
    /// The field offset as the grid anchor's height gives it.
    float fieldOffsetFromAnchor() const;

private:
    void layOutLevel();
    void refreshFieldOffset();
    bool removalPending() const;

    bool moving_ = false;
    MapLayer* map_ = nullptr;
    MoveLayerUtility* utility_ = nullptr;
    stage::Vec2 lowestPoint_;
    bool movingUp_ = false;
    bool movingDown_ = false;
    int lowestRow_ = 0;
    float step_ = 0.1f;
    bool introDone_ = false;
    int upperBound_ = 0;
    int lowerBound_ = 0;
};
