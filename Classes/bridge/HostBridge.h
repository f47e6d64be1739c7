#pragma once
// The host application's side of the game: everything the game asks of the host goes through one
// object of this interface, chosen at start-up (inside a JVM, on the desktop, or recording in tests).

#include <string>

/// What the game can ask of its host. Implementations must tolerate every call at any time.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    /// Sends a custom analytics event to the host's event channel.
    virtual void onEvent(const std::string& eventId, const std::string& label, int value) = 0;
    /// Removes the host's advertising banner, if one is shown.
    virtual void hideBanner() = 0;
};
