#pragma once
// create() for the board's parts whose set-up is called Init (they take the board they belong to).

#include <utility>

/// Allocates T, runs its Init(args...) and autoreleases it; null when Init fails.
template <class T, class... Args> T* createWithInit(Args&&... args) {
    T* object = new T();
    if (!object->Init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
