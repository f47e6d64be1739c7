#pragma once
// An owning smart pointer to a reference-counted object: it retains what it holds and releases it
// when it lets go. Use it wherever C++ code keeps a reference past the current frame.

#include "stage/Ref.h"

#include <cstddef>
#include <utility>

namespace stage {

/// Holds one reference to a T (a Ref subclass), or nothing.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Retains p (when not null).
    explicit RefPtr(T* p) : ptr_(p) {
        if (ptr_) {
            ptr_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        reset(o.ptr_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            reset();
            ptr_ = std::exchange(o.ptr_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    /// Lets go of the current object and holds p instead (retained).
    void reset(T* p = nullptr) {
        if (p) {
            p->retain();
        }
        T* old = std::exchange(ptr_, p);
        if (old) {
            old->release();
        }
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const T* p) const { return ptr_ == p; }
    bool operator!=(const T* p) const { return ptr_ != p; }

private:
    T* ptr_ = nullptr;
};

} // namespace stage
