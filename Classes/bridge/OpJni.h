#pragma once
// The game's only way to reach its host. Every operation is static so that any screen can call it;
// each forwards to the bridge installed at start-up. Without a bridge the host is treated as one
// that lacks every method: requests do nothing and questions answer no.

#include "bridge/HostBridge.h"

#include <memory>
#include <string>

/// Static front of the host bridge.
class OpJni {
public:
    /// Installs the bridge every operation forwards to (null: no host).
    static void setBridge(std::unique_ptr<HostBridge> bridge);
    /// The installed bridge, or null; it stays owned by OpJni.
    static HostBridge* getBridge();

    /// Sends a custom analytics event (id, label, value) to the host.
    static void onEvent(const std::string& eventId, const std::string& label, int value);
    /// Asks the host to remove its advertising banner.
    static void hiddenBanner();

private:
    static std::unique_ptr<HostBridge>& bridge();
};
