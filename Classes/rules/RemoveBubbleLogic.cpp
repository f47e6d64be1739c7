/*
 * Applies the rules of the board to the contacts the physics step has queued, and runs the end of
 * a level. Each frame update drains the queues kind by kind; a handler removes or attaches bubbles
 * in the grid and then calls fallCheck, which drops whatever no longer hangs from the top row. The
 * grid must therefore be up to date before each fall check. At the end of a level completiong
 * empties the field, throws the remaining bubbles one at a time and reports the game over once the
 * world is at rest. The map supplies the grid, the world, the listener and the delegate that all
 * these steps share.
 */
#include "rules/RemoveBubbleLogic.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/BubbleKind.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/MovementEnd.h"
#include "board/PhysicsUnits.h"
#include "board/Random.h"
#include "data/GlobalData.h"
#include "field/DownBubbleLayer.h"
#include "field/MaoQiu.h"
#include "field/MoveBubbleLayer.h"
#include "rules/GridSearch.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/Log.h"
#include "stage/Sequence.h"
#include "stage/armature/Armature.h"

namespace {

constexpr float kRetryCompletion = 0.5f;
// Serves twice: as the pause between clearing the field and starting the throws, and as the time
// from one thrown bubble to the next.
constexpr float kThrowInterval = 0.2f;
constexpr float kRestCheckInterval = 0.5f;
// The armature, and its movement, of the flash where a shot attaches.
constexpr const char* kLandingFlash = "lightball";
// The rainbow ball reaches this many rows above the lowest one.
constexpr int kRainbowReach = 10;

// A row and column of -1 mark a bubble that has no cell in the grid, as set for the bubbles thrown
// at the end of a level.
bool isShot(const Bubble* b) {
    return b && b->getRowIndex() == -1 && b->getColumnIndex() == -1;
}

// The two bubbles of a contact ordered as (shot, target) when one is a shot; nulls otherwise.
std::pair<Bubble*, Bubble*> shotAndTarget(const Contact& c) {
    // Handlers remove bubbles while other contacts wait in the queues, so liveness is tested
    // before the fixtures are looked at.
    if (!c.isLive()) {
        return {nullptr, nullptr};
    }
    Bubble* a = ContactListener::bubbleOf(c.fixtureA);
    Bubble* b = ContactListener::bubbleOf(c.fixtureB);
    if (!a || !b) {
        return {nullptr, nullptr};
    }
    if (isShot(a) && !isShot(b)) {
        return {a, b};
    }
    if (isShot(b) && !isShot(a)) {
        return {b, a};
    }
    // Both are off the grid here, so the pair keeps the contact's order and the target has no cell
    // either.
    if (isShot(a)) {
        return {a, b};
    }
    return {nullptr, nullptr};
}

// Any kind of target, for firstShotAt.
constexpr int kAnyKind = -1;

// The first contact of q in which a shot meets a bubble of kind (any bubble for kAnyKind), as
// (shot, target); nulls when there is none. A rule handles only that one.
std::pair<Bubble*, Bubble*> firstShotAt(const std::vector<Contact>& q, int kind) {
    for (const Contact& c : q) {
        auto [shot, target] = shotAndTarget(c);
        if (shot && target && (kind == kAnyKind || target->getData().kind == kind)) {
            return {shot, target};
        }
    }
    return {nullptr, nullptr};
}

// The shot of a contact between two bubbles: the one off the grid while the other is on it; null
// when there is none, when either is used up, or when the shot's removal is already scheduled.
Bubble* shotMeetingTheField(Bubble* a, Bubble* b) {
    // Unlike shotAndTarget, this gives nothing for two bubbles that are both off the grid:
    // attaching needs one that already has a cell.
    Bubble* shot = nullptr;
    if (a->getRowIndex() == -1 && b->getRowIndex() != -1) {
        shot = a;
    } else if (b->getRowIndex() == -1 && a->getRowIndex() != -1) {
        shot = b;
    }
    // A shot waiting for removal has already been dealt with; taking it again would attach a
    // second bubble for the same shot.
    if (!shot || a->getIsRemove() || b->getIsRemove() || shot->getIsWaitRemove()) {
        return nullptr;
    }
    return shot;
}

// The shot of a contact with the top bar: the bubble on the other side, off the grid and not used up.
Bubble* shotMeetingTheTopBar(const Contact& c, Bubble* a, Bubble* b) {
    // The bar is recognised by its node tag, since it is no bubble. A contact with a wall or other
    // node matches neither side and gives null.
    const stage::Node* nodeA = ContactListener::nodeOf(c.fixtureA);
    const stage::Node* nodeB = ContactListener::nodeOf(c.fixtureB);
    Bubble* shot = nullptr;
    if (nodeA && nodeA->getTag() == kTopBarTag) {
        shot = b;
    } else if (nodeB && nodeB->getTag() == kTopBarTag) {
        shot = a;
    }
    return shot && shot->getRowIndex() == -1 && !shot->getIsRemove() ? shot : nullptr;
}

// A one-off effect that removes itself when its movement reports.
void makeEffect(stage::Node* parent, const char* armature, const char* movement, const stage::Vec2& at,
                int zOrder) {
    stage::Armature* effect = stage::Armature::create(armature);
    if (!effect) {
        return;
    }
    effect->setPosition(at);
    parent->addChild(effect, zOrder);
    effect->getAnimation()->setMovementEventCallFunc(
        [](stage::Armature* a, stage::MovementEventType, const std::string&) {
            // The callback is cleared first, so a further movement event cannot try to remove the
            // effect a second time.
            a->getAnimation()->setMovementEventCallFunc(nullptr);
            a->removeFromParent();
        });
    // Without a running movement no event would come to remove the effect, so it has to be taken
    // out here.
    if (!playMovement(effect, movement)) {
        effect->removeFromParent();
    }
}

} // namespace

RemoveBubbleLogic* RemoveBubbleLogic::create(MapLayer* map) {
    return stage::createAutoreleasedWith<RemoveBubbleLogic>(
        [map](RemoveBubbleLogic& rules) { return rules.Init(map); });
}

// Fails without a map. The world and the listener are fetched once and kept, so the map must have
// set up both before the rules are created.
bool RemoveBubbleLogic::Init(MapLayer* map) {
    if (!Node::init() || !map) {
        return false;
    }
    map_ = map;
    world_ = map->getWorld();
    listener_ = map->getContactListener();
    combo_ = 0;
    landingFlash_ = stage::RefPtr<stage::Armature>(stage::Armature::create(kLandingFlash));
    return true;
}

Bubble* RemoveBubbleLogic::getBubbleByFixture(b2Fixture* fixture) {
    lastBubble_ = ContactListener::bubbleOf(fixture);
    return lastBubble_;
}

void RemoveBubbleLogic::update(float) {
    // Once the level is completed, shots no longer change the field. The handlers below this block
    // still run, because falling and thrown bubbles go on reaching the bottom field.
    if (!map_->getIsLevelCompleted()) {
        disposeKongqiBall();
        disposeBubbleGemBall();
        disposeShanDianBall();
        // A swallowed shot leaves the general queue for the next frame.
        if (!disposeHeiDongBall()) {
            disposeContactBall();
        }
        disposeBubbleHuoQiuBall();
        disposeZhaDanBubbleBall();
        disposeCaiQiuBubbleBall();
    }
    disposeGatherBall();
    disposeMaoQiuBall();
    disposeMusic();
}

// Searches the whole grid afresh, so it must come after the removals it is meant to follow. It can
// nest: FallBubble calls it again when a lightning bubble goes off.
void RemoveBubbleLogic::fallCheck() {
    FallBubble(checkFallBubble());
}

// ---------------------------------------------------------------------------------------------
// Attach

RowCol RemoveBubbleLogic::attachCell() const {
    // The map hands the cell over as a Size whose width is the row and whose height is the column:
    // (3, 5) means row 3, column 5.
    const stage::Size attach = map_->getAttachCell();
    return RowCol{static_cast<int>(attach.width), static_cast<int>(attach.height)};
}

// Returns null when the shot finds no cell or no bubble can be made, so callers must test the
// result before matching. The shot itself is left alone; removing it is the caller's task.
Bubble* RemoveBubbleLogic::attachShot(const BUBBLE_DATA& data) {
    const RowCol cell = attachCell();
    if (!IsValidPos(cell.row, cell.col) || map_->grid().bubbleAt(cell.row, cell.col)) {
        // Only a full field has no empty cell left; the shot is then lost rather than stacked on
        // another bubble's cell.
        STAGE_LOG_WARN("rules", "Level/Level_%d.json: no empty cell for the shot at (%d, %d)",
                       map_->getLevel(), cell.row, cell.col);
        return nullptr;
    }
    if (map_->grid().itemAt(cell.row, cell.col)) {
        map_->delegate().popStarNumber();
    }
    return fixationNewBubble(data, cell);
}

// Settles at most one shot per frame. A shot that touches two bubbles in the same step queues two
// contacts, and handling both would attach it twice, hence the break and the clearing of the rest.
void RemoveBubbleLogic::disposeContactBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::General);
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Contact c = q[i];
        if (!c.isLive()) {
            continue;
        }
        Bubble* a = ContactListener::bubbleOf(c.fixtureA);
        Bubble* b = ContactListener::bubbleOf(c.fixtureB);
        // A side that is not a bubble only makes this a candidate; shotMeetingTheTopBar then
        // checks the tag, so a contact with some other node is skipped.
        const bool atTopBar = !a || !b;
        Bubble* shot = atTopBar ? shotMeetingTheTopBar(c, a, b) : shotMeetingTheField(a, b);
        if (!shot) {
            continue;
        }
        // Data and booster flags are copied before the shot is removed, because the bubble that
        // lands is a new one built from that copy.
        const BUBBLE_DATA data = shot->getData();
        const bool rainbow = shot->getIsCaiQiu();
        const bool bomb = shot->getIsZhaDan();
        shot->removeBubble2();
        if (atTopBar && (rainbow || bomb)) {
            boosterAtTopBar(data, rainbow);
        } else {
            attachAndMatch(data);
        }
        break;
    }
    q.clear();
}

// The match must be cleared before the fall check, or bubbles hanging only from the cleared group
// would stay. checkGroundGem runs even when the match has just taken the attached bubble off the
// grid, and still needs its row and column.
void RemoveBubbleLogic::attachAndMatch(const BUBBLE_DATA& data) {
    if (Bubble* attached = attachShot(data)) {
        checkRoundYunDuo(attached);
        execClearBubble(attached);
        checkGroundGem(attached);
        fallCheck();
    }
}

void RemoveBubbleLogic::boosterAtTopBar(const BUBBLE_DATA& data, bool rainbow) {
    const RowCol cell = attachCell();
    if (map_->grid().itemAt(cell.row, cell.col)) {
        map_->delegate().popStarNumber();
    }
    // The booster goes off where it hit the top, without touching anything.
    Bubble* temporary = Bubble::create(data, map_);
    if (temporary) {
        temporary->initBody(world_, map_->getGridAnchor(), cell, true, 2);
        map_->getBubbleContainer()->addChild(temporary, kGridBubbleZOrder);
        if (stage::Node* display = temporary->getDisplayNode()) {
            display->setPosition(map_->getDrawnPosByRowAndCol(cell.row, cell.col));
        }
    }
    fallCheck();
    if (temporary) {
        if (rainbow) {
            temporary->removeCaiQiu();
        } else {
            temporary->removeZhaDan();
        }
    }
}

// The bubble enters the grid before its neighbours are checked. If one of them is lightning in the
// same row, the new bubble goes with that row when it has a body, so the pointer returned may
// belong to a bubble already removed.
Bubble* RemoveBubbleLogic::fixationNewBubble(const BUBBLE_DATA& data, RowCol cell) {
    Bubble* bubble = Bubble::create(data, map_);
    if (!bubble) {
        return nullptr;
    }
    map_->addGridBubble(bubble, cell);
    const stage::Vec2 drawn = map_->getDrawnPosByRowAndCol(cell.row, cell.col);
    if (stage::Node* display = bubble->getDisplayNode()) {
        display->setPosition(drawn);
    }
    makeEffect(map_->getBubbleContainer(), kLandingFlash, kLandingFlash, drawn, 5001);
    if (b2Body* body = bubble->GetBody()) {
        // A little kick upwards: the field gives as the bubble lands.
        body->SetLinearVelocity(b2Vec2(0.0f, 30.0f));
    }
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    for (const RowCol& n : around) {
        if (Bubble* neighbour = map_->grid().bubbleAt(n.row, n.col)) {
            checkLightningBall(neighbour);
        }
    }
    return bubble;
}

// ---------------------------------------------------------------------------------------------
// Match

std::vector<RowCol> RemoveBubbleLogic::findSameBubble(Bubble* start) {
    // The start cell is listed without being compared, so a bubble with no matching neighbour
    // gives a group of one, not an empty list.
    if (!start) {
        return {};
    }
    return sameKeyGroup(map_->grid(), RowCol{start->getRowIndex(), start->getColumnIndex()},
                        start->getData().key);
}

std::vector<RowCol> RemoveBubbleLogic::findClearBubble(Bubble* b) {
    if (!b) {
        return {};
    }
    std::vector<RowCol> group = findSameBubble(b);
    // The landed bubble counts towards the three: touching one pair of its own key is enough,
    // while a group of two yields an empty list.
    return group.size() >= 3 ? group : std::vector<RowCol>{};
}

// Counts clearing shots in a row and moves the bottom field along with them. Three clearing shots
// bring combo_ to 3, the next miss sets it back to 0.
void RemoveBubbleLogic::execClearBubble(Bubble* b) {
    if (!b) {
        return;
    }
    const std::vector<RowCol> group = findClearBubble(b);
    DownBubbleLayer* bottom = map_->getDownLayer();
    if (group.size() >= 3) {
        ++combo_;
        if (bottom) {
            bottom->addMaoQiu();
        }
    } else {
        combo_ = 0;
        map_->delegate().musicShotNotRemove();
        if (bottom) {
            bottom->deleteMaoQiu();
        }
    }
    // Reported after a miss too, with 0, so the level learns that the series has ended. The group
    // is then empty and clearBubble does nothing.
    map_->delegate().gameComb(combo_);
    clearBubble(group);
}

// Numbers the bubbles from 1 in the order of the group, which runs breadth first from the landed
// one, so the numbers grow with the distance from it. The index is set before removeBubble so that
// the removal can use it; empty cells take no number.
void RemoveBubbleLogic::clearBubble(const std::vector<RowCol>& cells) {
    int index = 1;
    for (const RowCol& c : cells) {
        Bubble* b = map_->grid().bubbleAt(c.row, c.col);
        if (!b) {
            continue;
        }
        b->setIRemoveIndex(index);
        b->removeBubble();
        map_->grid().setBubble(c.row, c.col, nullptr);
        ++index;
        map_->grid().removeFromList(b);
    }
}

void RemoveBubbleLogic::removeBubble(Bubble* b) {
    if (!b) {
        return;
    }
    // The cell is emptied only if it still holds this very bubble, so a newcomer in that cell is
    // never wiped out. Shots come through here as well, so bubbleAt gets asked for row -1 and must
    // cope with it.
    if (map_->grid().bubbleAt(b->getRowIndex(), b->getColumnIndex()) == b) {
        map_->grid().setBubble(b->getRowIndex(), b->getColumnIndex(), nullptr);
    }
    map_->grid().removeFromList(b);
    b->removeBubble();
}

// ---------------------------------------------------------------------------------------------
// Fall

std::vector<RowCol> RemoveBubbleLogic::checkFallBubble() {
    return cutOffCells(map_->grid());
}

// The list is a snapshot taken before anything moves. Each cell is read again, because a lightning
// bubble earlier in the list may have emptied cells that come later.
void RemoveBubbleLogic::FallBubble(const std::vector<RowCol>& cells) {
    BubbleGrid& grid = map_->grid();
    for (const RowCol& c : cells) {
        Bubble* b = grid.bubbleAt(c.row, c.col);
        if (!b) {
            continue;
        }
        // The lightning bubble takes its row with it, which can cut off bubbles the list does not
        // know, so a new search runs at once. The loop then goes on with the old list and skips
        // what that search has removed.
        if (checkLightningBall(b)) {
            fallCheck();
            continue;
        }
        switch (b->getData().kind) {
        // These kinds disappear where they are; the others drop towards the bottom field. Either
        // way the bubble must leave both the grid and the list.
        case kKindAir:
        case kKindStone:
        case kKindBlackHole:
        case kKindFree:
        case kKindGem:
            grid.setBubble(c.row, c.col, nullptr);
            grid.removeFromList(b);
            b->removeBubble();
            break;
        default:
            b->fallBubble();
            grid.removeFromList(b);
            grid.setBubble(c.row, c.col, nullptr);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Special bubbles

void RemoveBubbleLogic::disposeKongqiBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::Air);
    // Only the air bubble is removed; this handler leaves the shot as it is.
    if (Bubble* air = firstShotAt(q, kKindAir).second) {
        removeBubble(air);
    }
    q.clear();
}

void RemoveBubbleLogic::disposeBubbleGemBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::Gem);
    auto [shot, gem] = firstShotAt(q, kKindGem);
    if (shot) {
        const int colour = shot->getColorNumber();
        // Equal colours burst the gem with its neighbours. Otherwise the gem takes on the shot's
        // colour and the shot attaches like an ordinary one, which may clear a group of its own.
        if (colour == gem->getData().cellC) {
            burstGem(gem, shot);
        } else {
            gem->changeBaoshiColor(colour);
            const BUBBLE_DATA data = shot->getData();
            Bubble* attached = attachShot(data);
            // The shot goes even when no cell was free for it, so a full field does not leave it
            // in play.
            shot->removeBubble2();
            if (attached) {
                execClearBubble(attached);
            }
            fallCheck();
        }
    }
    q.clear();
}

void RemoveBubbleLogic::disposeShanDianBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::Lightning);
    auto [shot, lightning] = firstShotAt(q, kKindLightning);
    if (shot) {
        // checkLightningBall clears the row without looking for loose bubbles, so the fall check
        // has to follow here.
        checkLightningBall(lightning);
        removeBubble(shot);
        fallCheck();
    }
    q.clear();
}

// The result tells update whether a shot was swallowed, which decides if the general queue is
// handled in this frame.
bool RemoveBubbleLogic::disposeHeiDongBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::BlackHole);
    auto [shot, hole] = firstShotAt(q, kKindBlackHole);
    if (shot) {
        shot->removeBubble2();
        // While the hole has life left it stays and the grid is unchanged, since the shot never
        // had a cell; no fall check is needed then.
        if (!hole->reduceLife()) {
            removeBubble(hole);
            fallCheck();
        }
        map_->delegate().musicBubbleDropInBlackHole();
    }
    q.clear();
    return shot != nullptr;
}

// Goes through all contacts, not just the first, because one fireball can plough through several
// bubbles in a frame. A gem ends its flight, and the contacts behind it are dropped.
void RemoveBubbleLogic::disposeBubbleHuoQiuBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::Fireball);
    const bool any = !q.empty();
    for (std::size_t i = 0; i < q.size(); ++i) {
        auto [fireball, target] = shotAndTarget(q[i]);
        if (!fireball || !target || !fireball->getIsHuoQiu()) {
            continue;
        }
        if (target->getData().kind == kKindGem) {
            fireball->removeHuoQiu();
            break;
        }
        removeBubble(target);
        fallCheck();
    }
    if (any) {
        fallCheck();
    }
    q.clear();
}

void RemoveBubbleLogic::disposeZhaDanBubbleBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::Bomb);
    if (Bubble* bomb = firstShotAt(q, kAnyKind).first) {
        // The blast is centred on the cell where the bomb would have attached, not on the bubble
        // it hit. Gems beside it are spared.
        const RowCol cell = attachCell();
        std::vector<RowCol> around;
        GetAround(cell.row, cell.col, around);
        for (const RowCol& n : around) {
            Bubble* b = map_->grid().bubbleAt(n.row, n.col);
            if (b && b->getData().kind != kKindGem) {
                removeBubble(b);
            }
        }
        bomb->removeZhaDan();
        fallCheck();
    }
    q.clear();
}

void RemoveBubbleLogic::disposeCaiQiuBubbleBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::Rainbow);
    auto [ball, target] = firstShotAt(q, kAnyKind);
    if (ball) {
        // The key is copied because the target itself is usually among the bubbles removed below.
        const std::string key = target->getData().key;
        const int lowestRow = map_->getMoveLayer()->getLowestRow();
        // With the lowest row at 25 the search starts at row 15; with it at 6 the start would be
        // -4 and is held at 0. It always runs down to the last row of the grid.
        for (int row = std::max(0, lowestRow - kRainbowReach); row < kGridRows; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                Bubble* b = map_->grid().bubbleAt(row, col);
                if (b && b->getData().key == key && b->getData().kind != kKindGem) {
                    removeBubble(b);
                }
            }
        }
        ball->removeCaiQiu();
        fallCheck();
    }
    q.clear();
}

// Returns 1 if b was lightning and its row was cleared, 0 if nothing was done. No fall check
// happens here, so callers must run one afterwards. A second lightning bubble in the row is
// removed like the rest and needs no pass of its own.
int RemoveBubbleLogic::checkLightningBall(Bubble* b) {
    if (!b || b->getData().kind != kKindLightning) {
        return 0;
    }
    const int row = b->getRowIndex();
    // The row is tested before columnsInRow is asked, because a bubble off the grid has row -1;
    // nothing is cleared then.
    for (int col = 0; row >= 0 && row < kGridRows && col < columnsInRow(row); ++col) {
        Bubble* x = map_->grid().bubbleAt(row, col);
        // The lightning bubble itself always goes, body or not: a bodiless one far up the field
        // would otherwise be found cut off again and again.
        if (x && (x->GetBody() || x == b)) {
            removeBubble(x);
        }
    }
    return 1;
}

void RemoveBubbleLogic::checkRoundBall(Bubble* b) {
    if (!b || b->getData().kind != kKindPlain) {
        return;
    }
    std::vector<RowCol> around;
    GetAround(b->getRowIndex(), b->getColumnIndex(), around);
    // The neighbour cells are fixed beforehand but their bubbles are read on each pass, since the
    // fall check after a stone may already have emptied the next cell.
    for (const RowCol& n : around) {
        Bubble* stone = map_->grid().bubbleAt(n.row, n.col);
        if (stone && stone->getData().kind == kKindStone) {
            removeBubble(stone);
            fallCheck();
        }
    }
    checkRoundYunDuo(b);
}

// Works on the direct neighbours alone. attachAndMatch calls it before matching, so landing beside
// a covered bubble is enough, whether or not the shot clears a group.
void RemoveBubbleLogic::checkRoundYunDuo(Bubble* b) {
    if (!b) {
        return;
    }
    std::vector<RowCol> around;
    GetAround(b->getRowIndex(), b->getColumnIndex(), around);
    for (const RowCol& n : around) {
        Bubble* covered = map_->grid().bubbleAt(n.row, n.col);
        if (covered && covered->getIsFunction()) {
            covered->removeYunduo();
        }
    }
}

// Finds the gem in two steps, as it fills several cells: first any gem cell beside b, then, around
// that cell, the one whose cellI is 0. Only that cell carries the colour compared and changed, so
// the others merely lead to it.
void RemoveBubbleLogic::checkGroundGem(Bubble* b) {
    if (!b) {
        return;
    }
    std::vector<RowCol> around;
    GetAround(b->getRowIndex(), b->getColumnIndex(), around);
    Bubble* gemCell = nullptr;
    for (const RowCol& n : around) {
        Bubble* x = map_->grid().bubbleAt(n.row, n.col);
        if (x && x->getData().kind == kKindGem) {
            gemCell = x;
            break;
        }
    }
    if (!gemCell) {
        return;
    }
    around.clear();
    GetAround(gemCell->getRowIndex(), gemCell->getColumnIndex(), around);
    for (const RowCol& n : around) {
        Bubble* x = map_->grid().bubbleAt(n.row, n.col);
        if (x && x->getData().kind == kKindGem && x->getData().cellI == 0) {
            disposeBubbleGemBall(x, b);
            return;
        }
    }
}

// The counterpart of the contact handler for a bubble that already has its cell: nothing is
// attached, and on a different colour the match starts from the bubble itself.
void RemoveBubbleLogic::disposeBubbleGemBall(Bubble* gem, Bubble* bubble) {
    if (!gem || !bubble) {
        return;
    }
    const int colour = bubble->getColorNumber();
    if (colour == gem->getData().cellC) {
        burstGem(gem, bubble);
    } else {
        gem->changeBaoshiColor(colour);
        execClearBubble(bubble);
        fallCheck();
    }
}

// Takes every neighbour of the gem's cell, whatever its kind; empty cells are passed on as null,
// which removeBubble accepts. The single fall check comes last, when the whole hole is open.
void RemoveBubbleLogic::burstGem(Bubble* gem, Bubble* other) {
    std::vector<RowCol> around;
    GetAround(gem->getRowIndex(), gem->getColumnIndex(), around);
    for (const RowCol& n : around) {
        removeBubble(map_->grid().bubbleAt(n.row, n.col));
    }
    removeBubble(other);
    removeBubble(gem);
    fallCheck();
}

// ---------------------------------------------------------------------------------------------
// The bottom field

void RemoveBubbleLogic::disposeGatherBall() {
    // All contacts are handled, because several falling bubbles can reach the jars in one frame.
    // The mouth is expected as fixture A and the bubble as fixture B; the other order is skipped.
    std::vector<Contact>& q = listener_->queue(ContactQueue::Gather);
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Contact c = q[i];
        if (!c.isLive()) {
            continue;
        }
        Bubble* bubble = ContactListener::bubbleOf(c.fixtureB);
        const stage::Node* mouth = ContactListener::nodeOf(c.fixtureA);
        if (!bubble || !mouth) {
            continue;
        }
        const int tag = mouth->getTag();
        // A fallen bubble has already left the grid, so only the list needs clearing here. The
        // mouth's tag tells the bottom field which tube to play.
        map_->grid().removeFromList(bubble);
        bubble->removeBubble2();
        if (DownBubbleLayer* bottom = map_->getDownLayer()) {
            bottom->playTubeBall(tag);
        }
    }
    q.clear();
}

void RemoveBubbleLogic::disposeMaoQiuBall() {
    std::vector<Contact>& q = listener_->queue(ContactQueue::Furball);
    for (const Contact& c : q) {
        if (!c.isLive()) {
            continue;
        }
        MaoQiu* furball = MaoQiu::ofHolder(ContactListener::nodeOf(c.fixtureA));
        // The furball may be on either side of the contact, so the second order is tried when
        // fixture A is not one. Only the first live contact of a frame scores.
        Bubble* bubble = ContactListener::bubbleOf(c.fixtureB);
        if (!furball) {
            furball = MaoQiu::ofHolder(ContactListener::nodeOf(c.fixtureB));
            bubble = ContactListener::bubbleOf(c.fixtureA);
        }
        if (furball && bubble) {
            furball->addScore(bubble);
        }
        break;
    }
    q.clear();
}

// Each sound is asked for at most once a frame, however many bubbles hit a rim or a wall together.
void RemoveBubbleLogic::disposeMusic() {
    std::vector<Contact>& rims = listener_->queue(ContactQueue::JarRim);
    if (!rims.empty()) {
        map_->delegate().musicCollodeBucket();
    }
    rims.clear();
    std::vector<Contact>& walls = listener_->queue(ContactQueue::Wall);
    if (!walls.empty()) {
        map_->delegate().musicBubbleHitWall();
    }
    walls.clear();
}

// ---------------------------------------------------------------------------------------------
// The end of a level

void RemoveBubbleLogic::completiong() {
    // Later calls and pending retries end here once the final run has started, so the field is not
    // cleared and the throws are not scheduled twice.
    if (finished_) {
        return;
    }
    world_->SetGravity(b2Vec2(0.0f, -20.0f));
    // Moving bubbles are collected first and removed afterwards, because removing one inside the
    // loop could destroy the body whose GetNext comes next.
    std::vector<Bubble*> inFlight;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        Bubble* bubble = ContactListener::bubbleOf(body);
        if (bubble && bubble->getIsMoving()) {
            inFlight.push_back(bubble);
        }
    }
    if (!inFlight.empty()) {
        for (Bubble* bubble : inFlight) {
            removeBubble(bubble);
        }
        // Tries again after the delay until nothing is moving. The level is not yet marked
        // completed, so update keeps applying the shot rules in between.
        runAction(stage::Sequence::create({stage::DelayTime::create(kRetryCompletion),
                                           stage::CallFunc::create([this] { completiong(); })}));
        return;
    }
    map_->delegate().musicComplete();
    map_->setIsLevelCompleted(true);
    finished_ = true;
    // With the top row empty nothing holds the field any more, so the fall check further down
    // brings down every remaining bubble that is not already being removed.
    for (int col = 0; col < columnsInRow(0); ++col) {
        removeBubble(map_->grid().bubbleAt(0, col));
    }
    makeEffect(map_, "shandianEnd", "shandianEnd_Add", map_->getPosByRowAndCol(0, 5), 6000);
    clerReadyBubble();
    map_->delegate().musicFireEndBubbleSpark();
    fallCheck();
    // Runs once: the callback unschedules its own key and then starts the repeating throw.
    schedule(
        [this](float) {
            unschedule("checkUpdate");
            throwBubble();
        },
        "checkUpdate", kThrowInterval);
}

void RemoveBubbleLogic::throwBubble() {
    schedule([this](float) { checkThrowBubbleUpdate(); }, "checkThrowBubbleUpdate", kThrowInterval);
    if (stage::Armature* glow = stage::Armature::create("glowEnd")) {
        glow->setPosition(map_->getReadyPos(1));
        // The glow has its natural width at a play area of 720; one of 1080 stretches it by 1.5.
        glow->setScaleX(map_->getPlayAreaWidth() / 720.0f);
        addChild(glow, 0, kBonusGlowTag);
        glow->getAnimation()->play("glowEnd_run");
    }
}

// Works in two phases on the same timer: it throws one bubble per call while the level has any
// left, and after that each call only checks whether everything has come to rest.
void RemoveBubbleLogic::checkThrowBubbleUpdate() {
    BoardDelegate& level = map_->delegate();
    if (level.getLaveBubbleNum() > 0) {
        // The count drops before the bubble is created, so a failed creation still uses one up and
        // the throwing phase comes to an end.
        level.reduceBubble(1);
        Bubble* bubble = Bubble::createReadyBubble(map_);
        if (!bubble) {
            return;
        }
        bubble->initBody(world_, map_->getLauncherAnchor(), RowCol{-1, -1}, true, 1);
        if (stage::Node* display = bubble->getDisplayNode()) {
            display->setPosition(map_->getReadyPos(1));
        }
        map_->addChild(bubble, 5000);
        bubble->removeJoint();
        bubble->fallBubble2();
        // Marking it as moving makes bubblesInMotion wait for this bubble before the game over is
        // reported.
        bubble->setIsMoving(true);
        bubble->setIsReadyShow(true);
        if (b2Body* body = bubble->GetBody()) {
            const b2Vec2 centre = body->GetWorldCenter();
            // The two sideways pushes add up to a random drift: draws of 0.2 and 0.7 give -6 and
            // +21, so 15 to the right. The upward push of 80 is the same for each bubble.
            body->ApplyLinearImpulse(b2Vec2(-30.0f * uniformRandom(DrawSite::ThrownPushLeft), 0.0f), centre,
                                     true);
            body->ApplyLinearImpulse(b2Vec2(30.0f * uniformRandom(DrawSite::ThrownPushRight), 0.0f), centre,
                                     true);
            body->ApplyLinearImpulse(b2Vec2(0.0f, 80.0f), centre, true);
        }
        level.musicShotLaveBubble();
        return;
    }
    removeChildByTag(kBonusGlowTag);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        Bubble* bubble = ContactListener::bubbleOf(body);
        if (bubble && bubble->getDisplayNode()) {
            bubble->getDisplayNode()->setVisible(true);
        }
    }
    if (bubblesInMotion()) {
        return;
    }
    // The timer stops before the report, so gameOver is called once and not again on the next
    // tick.
    unschedule("checkThrowBubbleUpdate");
    level.gameOver();
}

// Walks the physics world, not the grid, so that shots, falling and thrown bubbles, which have no
// cell, are counted too.
bool RemoveBubbleLogic::bubblesInMotion() const {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        Bubble* bubble = ContactListener::bubbleOf(body);
        // A fallen bubble lying still in the bottom field will not reach a jar any more: waiting
        // for it would never end the level.
        if (bubble && (bubble->getIsMoving() || bubble->getIsRemoving()) &&
            !(bubble->getIsfall() && !body->IsAwake())) {
            return true;
        }
        // A popped bubble waits its turn before its pop starts and its points count: a board
        // called at rest in between would end a level won by its last shot as lost.
        if (bubble && bubble->getIsWaitRemove()) {
            return true;
        }
    }
    return false;
}

// The world walk misses bubbles without a body, so the container is searched as well for nodes
// still tagged as being removed.
bool RemoveBubbleLogic::boardBusy() const {
    if (bubblesInMotion()) {
        return true;
    }
    for (const stage::Node* child : map_->getBubbleContainer()->getChildren()) {
        if (child->getTag() == kRemovingBubbleTag) {
            return true;
        }
    }
    return false;
}

// The first look comes one interval after the call, not at once, and is repeated until the board
// is at rest.
void RemoveBubbleLogic::checkGameOver() {
    schedule([this](float) { checkGameOverUpdate(); }, "checkGameOverUpdate", kRestCheckInterval);
}

void RemoveBubbleLogic::checkGameOverUpdate() {
    if (boardBusy()) {
        return;
    }
    // Unscheduled before the report, so one wait leads to a single gameOver.
    unschedule("checkGameOverUpdate");
    map_->delegate().gameOver();
}

void RemoveBubbleLogic::clerReadyBubble() {
    map_->launcher().clearReadyBubbles();
}
