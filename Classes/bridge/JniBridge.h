#pragma once
// The host inside a Java virtual machine: every request is a static method of the host's class,
// found by its name and signature each time it is called. A host that lacks a method is one that
// does not offer it: the request does nothing and the question answers no.

#include "bridge/HostBridge.h"

/// The bridge installed when the game runs inside a JVM.
class JniBridge final : public HostBridge {
public:
    /// The host class every request goes to.
    static constexpr const char* kHostClass = "com/corvane/OpMain";
    /// The host class of the custom analytics events.
    static constexpr const char* kEventClass = "com/common/utils/UmengEvent";

    void onEvent(const std::string& eventId, const std::string& label, int value) override;
    void callVoid(const std::string& method) override;
    std::optional<bool> callBool(const std::string& method) override;
    void showIcon(float width, float height, float x, float y) override;
};
