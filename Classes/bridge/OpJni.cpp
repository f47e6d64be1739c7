#include "bridge/OpJni.h"

std::unique_ptr<HostBridge>& OpJni::bridge() {
    static std::unique_ptr<HostBridge> installed;
    return installed;
}

void OpJni::setBridge(std::unique_ptr<HostBridge> newBridge) {
    bridge() = std::move(newBridge);
}

HostBridge* OpJni::getBridge() {
    return bridge().get();
}

void OpJni::hiddenBanner() {
    if (HostBridge* host = bridge().get()) {
        host->hideBanner();
    }
}

void OpJni::onEvent(const std::string& eventId, const std::string& label, int value) {
    if (HostBridge* host = bridge().get()) {
        host->onEvent(eventId, label, value);
    }
}
