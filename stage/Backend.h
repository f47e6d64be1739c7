#pragma once
// The boundary between the framework and the platform. The director owns one backend, chosen by
// the host at start-up: "sdl" (a window or off-screen rendering, sound) or "null" (records
// everything for tests). Nothing above stage/ includes a backend header.

#include "stage/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Renderer;
class AudioDevice;
class TextureHandle;

/// One input event in window pixels (origin bottom-left, y up). EnterBackground and EnterForeground
/// say that the application was hidden (minimised, unfocused) or shown again.
struct InputEvent {
    enum class Type {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackKey,
        MenuKey,
        Quit,
        EnterBackground,
        EnterForeground
    };
    Type type = Type::Quit;
    int touchId = 0;
    Vec2 windowPoint;
};

/// A platform: a drawing surface, a sound device and an input source.
class Backend {
public:
    virtual ~Backend() = default;

    /// The drawing surface.
    virtual Renderer& renderer() = 0;
    /// The sound device.
    virtual AudioDevice& audio() = 0;
    /// The surface size in pixels.
    virtual Size frameSize() const = 0;
    /// Uploads straight RGBA pixels (row 0 at the top); null when the backend cannot.
    [[nodiscard]] virtual std::unique_ptr<TextureHandle> createTexture(int width, int height,
                                                                       const std::uint8_t* rgba) = 0;
    /// Appends the input events that arrived since the last call.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    /// Writes the last finished frame as a PNG; false (and a log line) when it cannot.
    [[nodiscard]] virtual bool saveScreenshot(const std::string& path) = 0;
    /// Seconds since some fixed point, for real-time frame pacing.
    virtual double now() const = 0;
};

} // namespace stage
