#include "stage/ReleasePool.h"

#include "stage/Ref.h"

#include <utility>

namespace stage {

ReleasePool& ReleasePool::current() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void ReleasePool::drain() {
    draining_ = true;
    // A destructor may autorelease more objects; keep draining until nothing is left.
    while (!objects_.empty()) {
        std::vector<Ref*> batch = std::move(objects_);
        objects_.clear();
        for (Ref* object : batch) {
            object->release();
        }
    }
    draining_ = false;
}

} // namespace stage
