#pragma once
// The host application's side of the game: everything the game asks of the host goes through one
// object of this interface, chosen at start-up (inside a JVM, on the desktop, or recording in tests).
// The host's methods are named as the host class names them ("callIsVideoReady", "hideBanner", ...),
// so that a bridge can look each one up by its name.

#include <optional>
#include <string>

/// What the game can ask of its host. Implementations must tolerate every call at any time.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    /// Sends a custom analytics event to the host's event channel.
    virtual void onEvent(const std::string& eventId, const std::string& label, int value) = 0;
    /// Calls the host's method that takes nothing and returns nothing (signature "()V").
    virtual void callVoid(const std::string& method) = 0;
    /// Calls the host's method that takes nothing and answers yes or no (signature "()Z"); no
    /// answer when the host lacks the method or it failed.
    virtual std::optional<bool> callBool(const std::string& method) = 0;
    /// Shows the host's promotional icon; all four values are fractions of the visible size.
    virtual void showIcon(float width, float height, float x, float y) = 0;
};
