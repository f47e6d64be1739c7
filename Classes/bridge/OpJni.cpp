/*
 * Forwards the game's requests to one installed HostBridge, mostly through callVoid and callBool,
 * which supply the host's method name and cope with a missing bridge. The bridge and the two
 * public values are process-wide state without locking. setBridge has to run before a request can
 * reach a host; earlier ones are dropped or answered from the defaults.
 */
#include "bridge/OpJni.h"

int OpJni::_coinsReward = 0;
bool OpJni::_isVideoReady = false;

std::unique_ptr<HostBridge>& OpJni::bridge() {
    // Built on first use, so setBridge works whatever the order of static initialisation
    // elsewhere.
    static std::unique_ptr<HostBridge> installed;
    return installed;
}

void OpJni::setBridge(std::unique_ptr<HostBridge> newBridge) {
    // The previous bridge is destroyed here, so a pointer obtained earlier from getBridge must not
    // be kept across this call.
    bridge() = std::move(newBridge);
}

HostBridge* OpJni::getBridge() {
    return bridge().get();
}

void OpJni::callVoid(const char* method) {
    if (HostBridge* host = bridge().get()) {
        host->callVoid(method);
    }
}

bool OpJni::callBool(const char* method) {
    HostBridge* host = bridge().get();
    // No bridge and no answer both become false, so callers cannot tell them from a real no.
    return host && host->callBool(method).value_or(false);
}

void OpJni::onEvent(const std::string& eventId, const std::string& label, int value) {
    if (HostBridge* host = bridge().get()) {
        host->onEvent(eventId, label, value);
    }
}

void OpJni::hiddenBanner() {
    callVoid("hideBanner");
}

void OpJni::callOnBackPressed() {
    // The answer (whether the host left the app) is the host's business.
    (void)callBool("callOnBackPressed");
}

void OpJni::callToMarket() {
    callVoid("callViewInMarket");
}

void OpJni::callShare() {
    callVoid("callShare");
}

bool OpJni::callIsVideoReady() {
    if (HostBridge* host = bridge().get()) {
        // A host without an answer leaves the last one standing.
        if (const std::optional<bool> ready = host->callBool("callIsVideoReady")) {
            _isVideoReady = *ready;
        }
    }
    // After a true, a call that gets no answer still returns true; before the first answer the
    // result is the initial false.
    return _isVideoReady;
}

void OpJni::callVideoPlay() {
    callVoid("callVideoPlay");
}

void OpJni::callOfferWall() {
    // The name is passed on exactly as spelled here, so it can change only together with the
    // host's method.
    callVoid("callOferrwallPlay");
}

bool OpJni::hasOffer() {
    return callBool("hasOffer");
}

bool OpJni::isNativeAdsAvailable() {
    return callBool("isNativeAdsAvailable");
}

void OpJni::hiddenNativeAd() {
    callVoid("hiddenNativeAd");
    hiddenBanner();
}

bool OpJni::hasIcon() {
    return callBool("hasIcon");
}

void OpJni::showIcon(float width, float height, float x, float y) {
    if (HostBridge* host = bridge().get()) {
        host->showIcon(width, height, x, y);
    }
}

void OpJni::hiddenIcon() {
    callVoid("hiddenIcon");
}

void OpJni::iconClick() {
    callVoid("clickIcon");
}

void OpJni::toaWakenCoin() {
    callVoid("callOnRewardAwaken");
}

void OpJni::callStartRewardAwaken() {
    callVoid("callStartRewardAwaken");
}

void OpJni::showGiftAd() {
    callVoid("showGiftAd");
}
