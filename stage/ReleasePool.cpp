#include "stage/ReleasePool.h"

#include "stage/Ref.h"

#include <cassert>
#include <cstddef>

namespace stage {

ReleasePool& ReleasePool::current() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void ReleasePool::drain() {
    assert(!draining_ && "a release cannot drain the pool it is released from");
    draining_ = true;
    // A destructor may autorelease more objects: they are appended and released in this same walk.
    // The list keeps its room, so a frame's autoreleases do not grow it again from nothing.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        objects_[i]->release();
    }
    objects_.clear();
    draining_ = false;
}

} // namespace stage
