#pragma once
// How the menu screens and their dialogs ask the menu scene to open or close things: they hand it
// the tag of the button or dialog that asks, instead of holding pointers to each other.

namespace stage {
class Node;
}

/// The menu scene's side of the screens it shows.
class UiDelegate {
public:
    virtual ~UiDelegate() = default;
    /// The screen or dialog sender asks for what tag means (the menu scene's tag table).
    virtual void removeThisNode(int tag, stage::Node* sender) = 0;
};
