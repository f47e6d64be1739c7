/*
 * Carries out the scrolling that MoveBubbleLayer decides on. moveUp and moveDown only raise flags;
 * up_update and down_update act on them once per frame, shifting the grid anchor until the lowest
 * bubble reaches the bound. Both read the cached lowest height, so whatever moves the field or a
 * picture must drop that cache. The last measured row also decides which bubbles keep a body.
 */
#include "field/MoveLayerUtility.h"

#include "board/Bubble.h"
#include "board/BubbleKind.h"
#include "board/MapLayer.h"
#include "board/PhysicsUnits.h"
#include "field/MoveBubbleLayer.h"
#include "stage/Director.h"
#include "stage/armature/Armature.h"

namespace {

// Rows above the lowest one that keep their bodies and pictures.
constexpr int kVisibleRows = 12;
// Higher than the band, so an empty field ends the intro and afterwards asks for downward
// movement.
constexpr float kNoBubbleY = 9999.0f;

} // namespace

MoveLayerUtility* MoveLayerUtility::create(MapLayer* map, MoveBubbleLayer* moveLayer) {
    return stage::createAutoreleasedWith<MoveLayerUtility>(
        [map, moveLayer](MoveLayerUtility& utility) { return utility.Init(map, moveLayer); });
}

bool MoveLayerUtility::Init(MapLayer* map, MoveBubbleLayer* moveLayer) {
    if (!Node::init() || !map || !moveLayer) {
        return false;
    }
    map_ = map;
    moveLayer_ = moveLayer;
    up_ = down_ = false;
    return true;
}

void MoveLayerUtility::moveUp() {
    moveLayer_->setIsMoving(true);
    up_ = true;
}

void MoveLayerUtility::moveDown() {
    moveLayer_->setIsMoving(true);
    down_ = true;
}

void MoveLayerUtility::stopMove() {
    moveLayer_->setIsMoving(false);
    up_ = down_ = false;
    // Takes the offset stored in the map, so that has to be refreshed from the anchor before this
    // call.
    map_->getBubbleContainer()->setPosition(0.0f, map_->getFieldOffset());
}

void MoveLayerUtility::initMoveUp() {
    moveUp();
    // Multiplies the current step, 0.1 to 0.3 metres per frame, so a second call would give 0.9;
    // upBackground resets it.
    moveLayer_->setStep(moveLayer_->getStep() * 3.0f);
    // The whole field moves with its container during the intro: no bodies to drag along.
    for (Bubble* bubble : map_->grid().bubbles()) {
        bubble->removeBody();
    }
}

float MoveLayerUtility::getLowestY() {
    if (!measuredLowestY_) {
        measuredLowestY_ = measureLowestY();
    }
    return *measuredLowestY_;
}

void MoveLayerUtility::forgetLowestY() {
    measuredLowestY_.reset();
}

float MoveLayerUtility::measureLowestY() {
    float lowest = kNoBubbleY;
    lowestRow_ = 0;
    const BubbleGrid& grid = map_->grid();
    const float offset = map_->getFieldOffset();
    std::vector<RowCol> around;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            const Bubble* bubble = grid.bubbleAt(row, col);
            if (!bubble || !bubble->getDisplayNode()) {
                continue;
            }
            // Picture positions are relative to the bubble container, so the offset turns them
            // into screen heights.
            const float y = bubble->getDisplayNode()->getPositionY() + offset;
            if (!(y < lowest)) {
                continue;
            }
            lowest = y;
            lowestRow_ = row;
            // The ring cells of a gem have no picture of their own: look at them through the gem.
            if (bubble->getData().kind == kKindGem || bubble->getData().armatureFileCount > 0) {
                // The ring is looked at only when the gem cell itself is the new lowest. A gem at
                // 500 with an occupied ring cell at 440 gives 440 and that cell's row.
                around.clear();
                GetAround(row, col, around);
                for (const RowCol& n : around) {
                    if (!grid.bubbleAt(n.row, n.col)) {
                        continue;
                    }
                    const float ny = map_->getPosByRowAndCol(n.row, n.col).y;
                    if (ny < lowest) {
                        lowest = ny;
                        lowestRow_ = n.row;
                    }
                }
            }
        }
    }
    return lowest;
}

void MoveLayerUtility::showVisibleBubble() {
    // With the lowest row at 20, rows 0 to 7 go to sleep and rows 8 and up are awake; at 12 or
    // less no row sleeps.
    const int firstAwakeRow = lowestRow_ - kVisibleRows;
    for (Bubble* bubble : map_->grid().bubbles()) {
        if (bubble->getRowIndex() < firstAwakeRow) {
            bubble->setIsSleep(true);
            // The check keeps a body that is already hidden from being concealed again on the next
            // frame.
            if (bubble->getIsShow()) {
                bubble->concealBody();
            }
        } else {
            bubble->setIsSleep(false);
            if (!bubble->getIsShow()) {
                // A body made again puts its picture at the cell: the lowest Y has to be measured anew.
                bubble->showBody();
                forgetLowestY();
            }
        }
    }
}

void MoveLayerUtility::showBody() {
    forgetLowestY();
    for (Bubble* bubble : map_->grid().bubbles()) {
        bubble->showBody2();
        if (stage::Node* display = bubble->getDisplayNode()) {
            display->setVisible(true);
            display->setPosition(
                map_->getDrawnPosByRowAndCol(bubble->getRowIndex(), bubble->getColumnIndex()));
        }
    }
}

// dy is in metres. The field offset follows when the next update recomputes it from the anchor's
// height.
void MoveLayerUtility::moveAnchorBy(float dy) {
    forgetLowestY();
    b2Body* anchor = map_->getGridAnchor();
    const float width = stage::Director::getInstance().getVisibleSize().width;
    anchor->SetTransform(b2Vec2(width / 2 / kPtmRatio, anchor->GetPosition().y + dy), anchor->GetAngle());
    map_->getBubbleContainer()->setPosition(0.0f, map_->getFieldOffset());
}

void MoveLayerUtility::up_update(float) {
    if (!up_) {
        return;
    }
    if (getLowestY() >= static_cast<float>(moveLayer_->getLowerBound())) {
        stopMove();
        return;
    }
    // The bound is tested before the step, so the last step may carry the field past it by less
    // than one step.
    moveAnchorBy(moveLayer_->getStep());
}

void MoveLayerUtility::down_update(float) {
    if (!down_) {
        return;
    }
    if (getLowestY() <= static_cast<float>(moveLayer_->getUpperBound())) {
        stopMove();
        return;
    }
    moveAnchorBy(-moveLayer_->getStep());
}
