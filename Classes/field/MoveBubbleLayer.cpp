/*
 * Lays out the level's bubbles and tiles, then decides each frame whether the field scrolls up,
 * down or not at all. Init places the level before measuring it, since the lowest bubble decides
 * whether the intro has to scroll. From then on update measures, lets upBackground choose the
 * direction, and hands the movement itself to the utility. The first frame with the lowest bubble
 * at or above the lower bound ends the intro, and initEnd opens the board half a second later.
 */
#include "field/MoveBubbleLayer.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/PhysicsUnits.h"
#include "data/LevelData.h"
#include "field/BubbleDown.h"
#include "field/MoveLayerUtility.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/armature/Armature.h"

namespace {

constexpr float kStep = 0.1f;
constexpr float kPanelMargin = 30.0f;
constexpr float kLauncherDelay = 0.5f;

} // namespace

MoveBubbleLayer* MoveBubbleLayer::create(MapLayer* map) {
    return stage::createAutoreleasedWith<MoveBubbleLayer>(
        [map](MoveBubbleLayer& layer) { return layer.Init(map); });
}

bool MoveBubbleLayer::Init(MapLayer* map) {
    if (!Node::init() || !map) {
        return false;
    }
    map_ = map;
    step_ = kStep;
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    // Tall screens get a lower band relative to their height. 640 by 1136 has ratio 1.775, so the
    // band is 538 to 598; 768 by 1024 has 1.33 and gets 584 to 644.
    const float k = visible.height / visible.width > 1.4f ? 0.5f : 0.6f;
    upperBound_ = static_cast<int>(visible.height * k + 30.0f);
    lowerBound_ = static_cast<int>(visible.height * k - 30.0f);
    layOutLevel();
    utility_ = MoveLayerUtility::create(map, this);
    addChild(utility_);
    initBackgroundPos();
    return true;
}

namespace {

// A level entry off the board, or one given twice, is left out (with one line naming it): the rest of
// the level still plays. False for such an entry.
bool entryFits(const std::string& file, const char* what, int row, int col, bool taken) {
    if (IsValidPos(row, col) && !taken) {
        return true;
    }
    STAGE_LOG_WARN("field", "%s: %s at row %d, column %d is %s; left out", file.c_str(), what, row, col,
                   IsValidPos(row, col) ? "given twice" : "outside the board");
    return false;
}

} // namespace

void MoveBubbleLayer::layOutLevel() {
    const LevelData& level = *LevelData::getInstance();
    BubbleGrid& grid = map_->grid();
    const std::string file = "Level/Level_" + std::to_string(map_->getLevel()) + ".json";
    for (const LEVELDATA& cell : level.getBubbles()) {
        if (!entryFits(file, "bubble", cell.x, cell.y, grid.bubbleAt(cell.x, cell.y) != nullptr)) {
            continue;
        }
        Bubble* bubble = Bubble::create(cell, map_);
        if (!bubble) {
            // A bubble that cannot be made ends the bubble pass, but the tiles are still laid.
            break;
        }
        map_->addGridBubble(bubble, RowCol{cell.x, cell.y});
    }
    for (const DOWNDATA& tile : level.getTiles()) {
        if (!entryFits(file, "tile", tile.x, tile.y, grid.itemAt(tile.x, tile.y) != nullptr)) {
            continue;
        }
        BubbleDown* item = BubbleDown::create(tile, map_);
        if (!item) {
            continue;
        }
        item->setPosition(map_->getPosByRowAndCol(tile.x, tile.y));
        map_->addChild(item, 800);
        grid.setItem(tile.x, tile.y, item);
        item->setRowColIndex(tile.x, tile.y);
    }
}

// A field already high enough starts no scroll; the first update then ends the intro at once.
void MoveBubbleLayer::initBackgroundPos() {
    lowestPoint_.y = utility_->getLowestY();
    if (lowestPoint_.y < static_cast<float>(lowerBound_)) {
        utility_->initMoveUp();
    }
}

// Zero when the anchor stands at half the screen height, and negative below that.
float MoveBubbleLayer::fieldOffsetFromAnchor() const {
    return map_->getGridAnchor()->GetPosition().y * kPtmRatio -
           stage::Director::getInstance().getVisibleSize().height / 2;
}

void MoveBubbleLayer::refreshFieldOffset() {
    map_->setFieldOffset(fieldOffsetFromAnchor());
}

// Walks the bodies of the world rather than the grid, skipping those that carry no bubble. While
// one is waiting to go, the lowest point may still change, so upBackground holds the band rule.
bool MoveBubbleLayer::removalPending() const {
    for (b2Body* body = map_->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        const Bubble* bubble = ContactListener::bubbleOf(body);
        if (bubble && (bubble->getIsWaitRemove() || bubble->getIsShanDianRemoving())) {
            return true;
        }
    }
    return false;
}

void MoveBubbleLayer::update(float dt) {
    // The physics step has moved the pictures since the last frame's measure.
    utility_->forgetLowestY();
    refreshFieldOffset();
    lowestRow_ = utility_->getLowestRow();
    // A shot is flying while the launcher reloads: leave the field where the shot expects it.
    if (map_->getBubblesMoving() && map_->launcher().getLauncherBusy()) {
        return;
    }
    upBackground();
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (BubbleDown* item = map_->grid().itemAt(row, col)) {
                // Tiles are placed by row and column, so their position is asked for again each
                // frame to follow the scrolling field.
                item->setPosition(map_->getPosByRowAndCol(row, col));
            }
        }
    }
    utility_->up_update(dt);
    utility_->down_update(dt);
}

void MoveBubbleLayer::upBackground() {
    if (!introDone_) {
        lowestPoint_.y = utility_->getLowestY();
        if (lowestPoint_.y < static_cast<float>(lowerBound_)) {
            return;
        }
        // Set before the rest so that this block runs once; later frames go to the band rule.
        introDone_ = true;
        utility_->stopMove();
        map_->setBroundBox();
        map_->initDownLayer();
        utility_->showBody();
        map_->delegate().useMaoQiuBubbleTool();
        step_ = kStep;
        scheduleOnce([this](float) { initEnd(); }, "initEnd", kLauncherDelay);
        return;
    }
    if (removalPending()) {
        return;
    }
    lowestPoint_.y = utility_->getLowestY();
    utility_->showVisibleBubble();
    const float lowest = lowestPoint_.y;
    // The two bounds keep the field from swinging. With a band of 538 to 598, a lowest bubble at
    // 500 scrolls up until it reaches 538, one at 650 scrolls down until it reaches 598, and
    // anything between rests.
    if (lowest < static_cast<float>(lowerBound_)) {
        movingUp_ = true;
        utility_->moveUp();
    }
    if (movingUp_ && lowest >= static_cast<float>(lowerBound_)) {
        movingUp_ = false;
        refreshFieldOffset();
        utility_->stopMove();
        return;
    }
    if (lowest > static_cast<float>(upperBound_) && !movingDown_) {
        movingDown_ = true;
        utility_->moveDown();
    }
    if (movingDown_ && lowest <= static_cast<float>(upperBound_)) {
        movingDown_ = false;
        refreshFieldOffset();
        utility_->stopMove();
        return;
    }
    refreshFieldOffset();
    // The top of the field never sinks more than 30 units below the head-up panel (as it is seen over
    // the board: with side bars the board is drawn lower).
    const float panelDepth = stage::Director::getInstance().getVisibleSize().height - map_->getPanelBottom();
    // With the panel's lower edge 100 units below the top, the field stops at offset -130. If the
    // lowest bubble is still above the band, the next frame sets movingDown_ again and this check
    // stops it before the utility's updates run.
    if (movingDown_ && map_->getFieldOffset() + panelDepth + kPanelMargin <= 0.0f) {
        movingDown_ = false;
        refreshFieldOffset();
        utility_->stopMove();
    }
}

// The launcher is loaded before it is marked ready, and the board is marked set up only after
// both.
void MoveBubbleLayer::initEnd() {
    map_->initReadyBubble();
    map_->launcher().setIsLauncherReady(true);
    map_->setIsSetUpFinished(true);
    map_->grid().makeIndexNow();
}
