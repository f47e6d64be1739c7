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

    /// The back key on the start screen: the host decides whether to leave the app.
    static void callOnBackPressed();
    /// Opens the game's store page (every rate button).
    static void callToMarket();
    /// Shares the game.
    static void callShare();
    /// True when a rewarded video can start now; the answer is kept in _isVideoReady, which is
    /// what a host without the method answers.
    [[nodiscard]] static bool callIsVideoReady();
    /// Plays a rewarded video; the host answers later with a reward or a failure callback.
    static void callVideoPlay();
    /// Opens the offer wall.
    static void callOfferWall();
    /// True when the host has offers to show.
    [[nodiscard]] static bool hasOffer();
    /// True when the host can show a native advertisement in the result and pause dialogs.
    [[nodiscard]] static bool isNativeAdsAvailable();
    /// Removes the native advertisement, then the banner.
    static void hiddenNativeAd();
    /// True when the host has a promotional icon to show.
    [[nodiscard]] static bool hasIcon();
    /// Shows the promotional icon; every value is a fraction of the visible size.
    static void showIcon(float width, float height, float x, float y);
    /// Removes the promotional icon.
    static void hiddenIcon();
    /// Reports a click on the promotional icon.
    static void iconClick();
    /// The start-up reward check, once per launch.
    static void toaWakenCoin();
    /// The start screen's reward check, a second after it opens.
    static void callStartRewardAwaken();
    /// Shows the gift box's advertisement.
    static void showGiftAd();

    // Asked for by the game, answered by no host method.
    /// The loading layer's native advertisement at the top.
    static void showNativeAdByUp() {}
    /// A native advertisement at height fraction y of the visible height.
    static void showNativeAdByPosin(float) {}
    /// An interstitial advertisement, where the host wants one.
    static void mustbeShowInterstitial() {}

    /// Coins granted by the last rewarded video (set by the reward callback, read by the coin
    /// reward overlay, zeroed on a failure).
    static int _coinsReward;
    /// The host's last answer to callIsVideoReady.
    static bool _isVideoReady;

private:
    static std::unique_ptr<HostBridge>& bridge();
    static void callVoid(const char* method);
    static bool callBool(const char* method);
};
