#pragma once
// The game data's process-wide objects: each is made on first use and lives until its class's
// destroyInstance (shutdown and the tests call destroySharedGameData for all of them).

#include <memory>

/// The slot that holds the one process-wide T.
template <class T> class ProcessWide {
public:
    /// The object, made with make() (which returns a new T) when there is none yet.
    template <class Make> static T* get(const Make& make) {
        if (!slot()) {
            slot().reset(make());
        }
        return slot().get();
    }
    /// The object, or null while there is none.
    static T* find() { return slot().get(); }
    /// Deletes the object there is and owns object (null: none) from now on.
    static void reset(T* object = nullptr) { slot().reset(object); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> object;
        return object;
    }
};
