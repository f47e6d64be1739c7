#pragma once
// The dotted aim line from the loaded bubble towards the finger. It folds once at a side wall, ends
// where the next dot would come too close to the field or rise into the top panel, and its dots
// march outwards while the finger is down.

#include "stage/Node.h"

#include <vector>

namespace stage {
class Sprite;
}
class Bubble;
class MapLayer;

/// Where a traced shot first comes too close to the field.
struct ShotTrace {
    /// The shot's centre at that point, in board space (on the ceiling when nothing was met).
    stage::Vec2 end;
    /// Whether an obstacle stopped it; false when it reached the ceiling.
    bool hit = false;
    /// How often it bounced off a side wall on the way.
    int bounces = 0;
};

/// The aim line of a board. Its dots are children of the board, not of this node.
class LineContainer : public stage::Node {
public:
    static LineContainer* create();
    bool init() override;

    /// Start of the line (the loaded bubble's slot while drawing).
    stage::Vec2 getBallPoint() const { return ballPoint_; }
    void setBallPoint(const stage::Vec2& p) { ballPoint_ = p; }
    /// The point the line aims at.
    stage::Vec2 getCuePoint() const { return cuePoint_; }
    void setCuePoint(const stage::Vec2& p) { cuePoint_ = p; }
    /// Whether the line is shown.
    bool getDrawing() const { return drawing_; }
    void setDrawing(bool drawing) { drawing_ = drawing; }

    /// Attaches the line to its board and makes its dots.
    void SetMapLayer(MapLayer* map);
    /// Makes the dots again in the colour of bubble (red for boosters) and stops drawing.
    void changeColor(Bubble* bubble);
    /// Where dot i is drawn: along the aim, shifted by the marching phase, folded at the walls.
    stage::Vec2 getLinePos(int i) const;
    /// Per frame: shows, places or hides the dots.
    void upLine();

    /// The path model of a shot, the one the aim line draws, carried on past any number of wall
    /// bounces: from `from` at angle radians (0 to the right, y up) in steps of step design units,
    /// mirrored where the shot's edge meets a side wall, until a point fails MapLayer::isClearOf
    /// for obstacles or the path rises above ceiling. For planning shots without firing them.
    static ShotTrace traceShot(const stage::Vec2& from, float angle,
                               const std::vector<stage::Vec2>& obstacles, float ceiling, float step);

    /// The dots, index 0 at the bubble.
    const std::vector<stage::Sprite*>& getDots() const { return dots_; }
    /// The marching offset of the dots along the line, in design units.
    int getPhase() const { return phase_; }

private:
    void makeDots(const std::string& picture);
    void hideFrom(int first);
    float aimAngle() const;
    stage::Vec2 linePos(int i, float angle) const;

    stage::Vec2 ballPoint_;
    stage::Vec2 cuePoint_;
    bool drawing_ = false;
    std::vector<stage::Sprite*> dots_;
    int dotCount_ = 20;
    MapLayer* map_ = nullptr;
    int phase_ = 0;
};
