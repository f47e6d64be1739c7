/*
 * FadeIn and FadeOut only fix the end value at 255 or 0; FadeTo does the work for both. The
 * starting opacity is read when the action starts, so update relies on startWithTarget having run.
 */
#include "stage/FadeActions.h"

#include "stage/Node.h"

#include <cmath>

namespace stage {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    float value = interpolate(static_cast<float>(start_), static_cast<float>(end_), t);
    // Rounding avoids the downward bias of a plain cast: halfway from 0 to 255 is 127.5, stored as
    // 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration, std::uint8_t{255});
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration, std::uint8_t{0});
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

} // namespace stage
