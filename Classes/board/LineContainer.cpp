#include "board/LineContainer.h"

#include "board/Bubble.h"
#include "board/GridGeometry.h"
#include "board/MapLayer.h"
#include "board/NameFormat.h"
#include "stage/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Dots are 50 design units apart and march 2 units a frame over one gap.
constexpr float kDotSpacing = 50.0f;
constexpr int kPhaseStep = 2;
constexpr int kPhaseEnd = 50;
// The shot's radius: a dot this close to a wall line is mirrored, as the shot would bounce there.
constexpr float kWallMargin = 18.0f;
constexpr float kFieldWidth = 720.0f;
constexpr float kTopMargin = 35.0f;

float foldAtWalls(float x) {
    if (x > kFieldWidth - kWallMargin) {
        x = 2 * (kFieldWidth - kWallMargin) - x;
    }
    if (x < kWallMargin) {
        x = 2 * kWallMargin - x;
    }
    return x;
}

// x of a straight path folded back at both wall lines as often as it crosses them: the centre of a
// shot that bounces elastically between the walls. bounces: how many wall lines it crossed.
float foldAtWallsRepeatedly(float x, int& bounces) {
    const float span = kFieldWidth - 2 * kWallMargin;
    const float u = x - kWallMargin;
    bounces = static_cast<int>(std::fabs(std::floor(u / span)));
    float m = std::fmod(u, 2 * span);
    if (m < 0.0f) {
        m += 2 * span;
    }
    return kWallMargin + (m > span ? 2 * span - m : m);
}

} // namespace

ShotTrace LineContainer::traceShot(const stage::Vec2& from, float angle,
                                   const std::vector<stage::Vec2>& obstacles, float ceiling, float step) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    ShotTrace trace;
    // No point of the path below every obstacle's reach and the ceiling can end it: the walk starts
    // a step short of there, for the same end.
    float reach = ceiling;
    for (const stage::Vec2& o : obstacles) {
        reach = std::min(reach, o.y - kClearanceRadius - 2.0f);
    }
    const float clear = reach - from.y;
    const int first = s > 0.0f && clear > 0.0f ? std::max(0, static_cast<int>(clear / (s * step)) - 1) : 0;
    for (int i = first;; ++i) {
        const float d = step * static_cast<float>(i);
        const float y = from.y + s * d;
        const float x = foldAtWallsRepeatedly(from.x + c * d, trace.bounces);
        if (y > ceiling || s <= 0.0f) {
            trace.end = {x, std::min(y, ceiling)};
            return trace;
        }
        if (!MapLayer::isClearOf(obstacles, static_cast<int>(x), static_cast<int>(y))) {
            trace.end = {x, y};
            trace.hit = true;
            return trace;
        }
    }
}

LineContainer* LineContainer::create() {
    return stage::createAutoreleased<LineContainer>();
}

bool LineContainer::init() {
    return Node::init();
}

void LineContainer::SetMapLayer(MapLayer* map) {
    map_ = map;
    dotCount_ = 20;
    makeDots("Dots/hong.png");
}

void LineContainer::makeDots(const std::string& picture) {
    for (stage::Sprite* dot : dots_) {
        dot->removeFromParent();
    }
    dots_.clear();
    if (!map_) {
        return;
    }
    for (int i = 0; i <= dotCount_; ++i) {
        stage::Sprite* dot = stage::Sprite::create(picture);
        if (!dot) {
            // Without its picture the line still has its dots, so the aim logic works unchanged.
            dot = stage::Sprite::create();
        }
        map_->addChild(dot);
        dots_.push_back(dot);
    }
}

void LineContainer::changeColor(Bubble* bubble) {
    drawing_ = false;
    const bool booster = bubble && (bubble->getIsCaiQiu() || bubble->getIsZhaDan() || bubble->getIsHuoQiu());
    if (!bubble || booster) {
        makeDots("Dots/hong.png");
    } else {
        makeDots(boundedName("Dots/" + bubble->getData().armature + ".png"));
    }
}

float LineContainer::aimAngle() const {
    return std::atan2(cuePoint_.y - ballPoint_.y, cuePoint_.x - ballPoint_.x);
}

stage::Vec2 LineContainer::getLinePos(int i) const {
    return linePos(i, aimAngle());
}

stage::Vec2 LineContainer::linePos(int i, float a) const {
    const float ph = static_cast<float>(phase_);
    const float x = std::cos(a) * kDotSpacing * static_cast<float>(i) + ballPoint_.x + std::cos(a) * ph;
    const float y = std::sin(a) * kDotSpacing * static_cast<float>(i) + ballPoint_.y + std::sin(a) * ph;
    return {foldAtWalls(x), y};
}

void LineContainer::hideFrom(int first) {
    for (int i = std::max(first, 0); i <= dotCount_ && i < static_cast<int>(dots_.size()); ++i) {
        dots_[static_cast<std::size_t>(i)]->setVisible(false);
    }
}

void LineContainer::upLine() {
    if (!drawing_) {
        for (stage::Sprite* dot : dots_) {
            dot->stopAllActions();
            dot->setVisible(false);
        }
        return;
    }
    if (!map_) {
        return;
    }
    ballPoint_ = map_->getReadyPos(1);
    phase_ += kPhaseStep;
    if (phase_ > kPhaseEnd) {
        phase_ = 0;
    }
    const float a = aimAngle();
    const float top = map_->getPanelBottom() - kTopMargin;
    const Bubble* shot = map_->launcher().getCurrentShot();
    // A fireball flies through the field: its line stops one dot before a wall.
    const int wallBack = shot && shot->getIsHuoQiu() ? 1 : 0;
    // The field stands still while the dots are placed: what they keep clear of is found once.
    const std::vector<stage::Vec2> obstacles = map_->getAimObstacles();
    for (int i = 0; i <= dotCount_; ++i) {
        const float y = std::sin(a) * kDotSpacing * static_cast<float>(i) + ballPoint_.y;
        if (y > top) {
            hideFrom(i);
            return;
        }
        float x = std::cos(a) * kDotSpacing * static_cast<float>(i) + ballPoint_.x;
        if (x > kFieldWidth - kWallMargin && x < kFieldWidth) {
            x = 2 * (kFieldWidth - kWallMargin) - x;
        }
        if (x >= kFieldWidth) {
            hideFrom(i - wallBack);
            return;
        }
        if (x >= 0.0f && x < kWallMargin) {
            x = 2 * kWallMargin - x;
        }
        if (x < 0.0f) {
            hideFrom(i - wallBack);
            return;
        }
        if (!MapLayer::isClearOf(obstacles, static_cast<int>(x), static_cast<int>(y))) {
            hideFrom(i - 1);
            return;
        }
        if (static_cast<std::size_t>(i) < dots_.size()) {
            stage::Sprite* dot = dots_[static_cast<std::size_t>(i)];
            // The last two dots are never shown: the line fades out before its end.
            dot->setVisible(i < dotCount_ - 1);
            dot->setPosition(linePos(i, a));
        }
    }
}
