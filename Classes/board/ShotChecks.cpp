/*
 * Carries the physics bodies' state over to their nodes, then takes shots that have left the field
 * off the board. The body pass walks the world's body list once and notes whether anything moves,
 * the fireball and the flying shot. The removal step works from those notes, so it has to follow
 * the pass while the noted bubbles still exist.
 */
#include "board/ShotChecks.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/PhysicsUnits.h"
#include "stage/Director.h"
#include "stage/armature/Armature.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// How far above the top panel a fireball may rise, and above the window any other shot.
constexpr float kFireballMargin = 35.0f;
constexpr float kEscapeMargin = 50.0f;

// Rescales the velocity and keeps its direction: (3, 4) has length 5 and becomes (0.6, 0.8) times
// kShotSpeed. A body at rest has no direction, and scaling it would divide by zero.
void holdShotSpeed(b2Body* body) {
    if (body->GetType() == b2_staticBody) {
        return;
    }
    const b2Vec2 v = body->GetLinearVelocity();
    const float speed = v.Length();
    if (speed == 0.0f) {
        return;
    }
    body->SetLinearVelocity(b2Vec2(v.x / speed * kShotSpeed, v.y / speed * kShotSpeed));
}

} // namespace

BodyPassResult runBodyPass(MapLayer& map) {
    BodyPassResult result;
    const float fieldOffset = map.getFieldOffset();
    for (b2Body* body = map.getWorld()->GetBodyList(); body; body = body->GetNext()) {
        stage::Node* node = ContactListener::nodeOf(body);
        if (!node) {
            continue;
        }
        body->SetSleepingAllowed(true);
        // While a launcher move runs, the action places the node; copying the body's position here
        // would overwrite it.
        if (node->getActionByTag(kLauncherMoveActionTag)) {
            continue;
        }
        const stage::Vec2 p = toDesign(body->GetPosition());
        Bubble* bubble = ContactListener::bubbleOf(node);
        if (!bubble) {
            node->setPosition(p);
            continue;
        }
        // A bubble on the grid sits in a container that scrolling moves by the offset, while its
        // body position already includes it. A body at y = 800 with offset 100 is drawn at 700.
        node->setPosition(bubble->getRowIndex() == -1 ? p : stage::Vec2{p.x, p.y - fieldOffset});
        if (bubble->getIsSleep()) {
            body->SetAwake(false);
        }
        if (bubble->getIsfall()) {
            // Box2D angles grow counterclockwise in radians, node rotation clockwise in degrees.
            node->setRotation(-(body->GetAngle() * kRadiansToDegrees));
        }
        if (bubble->getIsMoving()) {
            result.anyMoving = true;
        }
        if (bubble->getIsHuoQiu()) {
            result.fireball = bubble;
        }
        if (bubble->getRowIndex() == -1 && bubble->getIsMoving()) {
            result.flying = bubble;
            if (bubble->getIsShootBubble()) {
                holdShotSpeed(body);
            }
        }
        node->setVisible(map.getIsLevelCompleted() || bubble->getIsReadyShow());
    }
    return result;
}

void removeShotsLeavingField(MapLayer& map, const BodyPassResult& pass) {
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    if (Bubble* fireball = pass.fireball) {
        stage::Node* display = fireball->getDisplayNode();
        const float limit = map.getPanelBottom() - kFireballMargin;
        if (display && display->getPositionY() > limit) {
            map.grid().removeFromList(fireball);
            fireball->removeHuoQiu();
            // Contacts still queued for the fireball go with it, so none is handled after it has
            // left.
            map.getContactListener()->queue(ContactQueue::Fireball).clear();
        }
    }
    if (Bubble* flying = pass.flying) {
        stage::Node* display = flying->getDisplayNode();
        if (display && display->getPositionY() > visible.height + kEscapeMargin && flying->GetBody()) {
            flying->removeBubble2();
        }
    }
}
