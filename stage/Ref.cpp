/*
 * Counts references inside the object itself and deletes it when the count reaches zero.
 */
#include "stage/Ref.h"

#include "stage/ReleasePool.h"

#include <cassert>

namespace stage {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain on an object that is already freed");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release on an object that is already freed");
    if (--referenceCount_ == 0) {
        // The object must come from new, and nothing may touch it after this.
        delete this;
    }
}

Ref* Ref::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

} // namespace stage
