/*
 * Keeps the stack of nested clip rectangles: a push stores the overlap with the clip below it, and
 * each change hands the resulting clip to the backend through applyClip().
 */
#include "stage/Renderer.h"

#include <algorithm>
#include <cassert>

namespace stage {

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX());
    float y0 = std::max(a.minY(), b.minY());
    // Clamping to x0 keeps the width from going negative: spans 0..10 and 20..30 give x0 = 20, x1
    // = 20, width 0.
    float x1 = std::max(x0, std::min(a.maxX(), b.maxX()));
    float y1 = std::max(y0, std::min(a.maxY(), b.maxY()));
    return {x0, y0, x1 - x0, y1 - y0};
}

void Renderer::pushClip(const Rect& windowRect) {
    clips_.push_back(clips_.empty() ? windowRect : intersection(clips_.back(), windowRect));
    applyClip(&clips_.back());
}

void Renderer::popClip() {
    assert(!clips_.empty() && "popClip without a pushClip");
    if (clips_.empty()) {
        return;
    }
    clips_.pop_back();
    applyClip(currentClip());
}

void Renderer::clearClips() {
    clips_.clear();
    applyClip(nullptr);
}

} // namespace stage
