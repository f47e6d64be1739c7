#pragma once
// The frame's release pool: objects handed to it lose one reference when the pool is drained,
// which the director does at the end of every frame (after drawing).

#include <vector>

namespace stage {

class Ref;

/// Collects autoreleased objects and releases them on drain().
class ReleasePool {
public:
    /// The process-wide pool that autorelease() uses.
    static ReleasePool& current();

    /// Takes over one reference of object; it is released by the next drain().
    void add(Ref* object);
    /// Releases every object added since the last drain, including objects added while draining.
    void drain();
    /// True while drain() is running.
    bool isDraining() const { return draining_; }
    /// Number of objects waiting for the next drain.
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

} // namespace stage
