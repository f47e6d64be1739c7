/*
 * Creates and copies a timed action that adds no effect of its own.
 */
#include "stage/DelayTime.h"

namespace stage {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

} // namespace stage
