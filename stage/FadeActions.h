#pragma once
// Fading a node's opacity. Each fade starts from the opacity the node has when it starts, so a
// fade-in of a half-faded node takes it from there to fully opaque.

#include "stage/Action.h"

#include <cstdint>

namespace stage {

/// Changes the node's opacity from its current value to a given one.
class FadeTo : public ActionInterval {
public:
    /// Fades to opacity (0 transparent, 255 opaque) over duration seconds.
    static FadeTo* create(float duration, std::uint8_t opacity);
    /// Sets the action up; always succeeds.
    bool init(float duration, std::uint8_t opacity);
    /// A new autoreleased copy, not started.
    [[nodiscard]] FadeTo* clone() const override;
    /// Takes the node's opacity as the start.
    void startWithTarget(Node* target) override;
    /// Sets the opacity t of the way from the start to the end, rounded.
    void update(float t) override;

private:
    std::uint8_t end_ = 255;
    std::uint8_t start_ = 255;
};

/// Fades the node to fully opaque (255).
class FadeIn : public FadeTo {
public:
    /// Fades in over duration seconds.
    static FadeIn* create(float duration);
    /// A new autoreleased copy, not started.
    [[nodiscard]] FadeIn* clone() const override;
};

/// Fades the node to fully transparent (0).
class FadeOut : public FadeTo {
public:
    /// Fades out over duration seconds.
    static FadeOut* create(float duration);
    /// A new autoreleased copy, not started.
    [[nodiscard]] FadeOut* clone() const override;
};

} // namespace stage
