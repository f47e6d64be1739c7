#pragma once
// Intrusive reference counting. An object starts with one reference held by its creator;
// autorelease() hands that reference to the frame's release pool, which drops it when the
// frame ends. Whoever keeps an object past the frame retains it (or holds a RefPtr).

namespace stage {

/// Base of every reference-counted object of the framework and the game.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when the last one goes.
    void release();
    /// Hands one reference to the current release pool; returns this.
    Ref* autorelease();
    /// The number of references held now.
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

/// Allocates T, runs initialise(T&) and autoreleases it; null when initialise returns false. For
/// create() functions whose set-up is not called init.
template <class T, class Initialise> T* createAutoreleasedWith(Initialise&& initialise) {
    T* object = new T();
    if (!initialise(*object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// Allocates T, runs its init(args...) and autoreleases it; null when init fails.
/// The game's and the framework's create() functions are written with it.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    return createAutoreleasedWith<T>([&](T& object) { return object.init(static_cast<Args&&>(args)...); });
}

} // namespace stage
