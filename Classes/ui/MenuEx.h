#pragma once
// A menu for buttons inside a scrolling list: a finger that moves 20 points or more (in x or in
// y) before it is lifted was scrolling the list, and does not press the button it started on.
// Inside a table view it also takes no finger outside the view, where its rows are cut off.

#include "stage/Menu.h"

/// The drag-tolerant menu of the level buttons.
class MenuEx : public stage::Menu {
public:
    /// The movement (points, in x or y) from which a touch is a drag rather than a press.
    static constexpr float kDragTolerance = 20.0f;

    /// A new, empty menu.
    static MenuEx* create();

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;

private:
    bool insideEnclosingTableView(const stage::Vec2& worldPoint) const;

    stage::Vec2 touchStart_;
};
