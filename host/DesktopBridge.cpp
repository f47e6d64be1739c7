/*
 * Answers the game's host calls from the fixed DesktopServices values and sends results back
 * through the host callbacks. A video request sets videoPlaying_ and starts a one-shot timer; when
 * that fires, the flag is cleared and the outcome goes to the journal, then to the game. The
 * journal, when set, also has the last word on yes-or-no answers and hears of purchases.
 */
#include "host/DesktopBridge.h"

#include "app/HostCallbacks.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scheduler.h"

namespace {
constexpr const char* kVideoTimerKey = "desktop_video";
}

DesktopBridge::DesktopBridge(DesktopServices services, EventSink eventSink)
    : services_(services), eventSink_(std::move(eventSink)) {}

DesktopBridge::~DesktopBridge() {
    // A video still playing when the host goes must not report to a bridge that is gone.
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

void DesktopBridge::onEvent(const std::string& eventId, const std::string& label, int value) {
    STAGE_LOG_INFO("host", "event %s %s %d", eventId.c_str(), label.c_str(), value);
    if (eventSink_) {
        eventSink_(eventId, label, value);
    }
}

void DesktopBridge::callVoid(const std::string& method) {
    if (method == "callVideoPlay") {
        playVideo();
    } else if (method == "callOferrwallPlay") {
        STAGE_LOG_INFO("host",
                       services_.offers ? "offer wall opened" : "offer wall opened: it has no offers");
    } else {
        STAGE_LOG_INFO("host", "%s", method.c_str());
    }
}

// An unknown method is logged and answers false, so the result is never empty here. The journal is
// asked about unknown methods too.
std::optional<bool> DesktopBridge::callBool(const std::string& method) {
    bool answer = false;
    if (method == "callIsVideoReady") {
        answer = services_.videoReady;
    } else if (method == "hasOffer") {
        answer = services_.offers;
    } else if (method == "isNativeAdsAvailable") {
        answer = services_.nativeAds;
    } else if (method == "hasIcon") {
        answer = services_.icon;
    } else {
        STAGE_LOG_INFO("host", "%s", method.c_str());
    }
    return journal_ ? journal_->answer(method, answer) : answer;
}

void DesktopBridge::showIcon(float width, float height, float x, float y) {
    STAGE_LOG_INFO("host", "showIcon %.3f x %.3f at %.3f, %.3f", width, height, x, y);
}

bool DesktopBridge::completePurchase(const std::string& productId) {
    STAGE_LOG_INFO("host", "purchase of %s completed", productId.c_str());
    // The game goes first, because the journal needs to know whether it took the purchase.
    const bool credited = hostPaySucc(productId);
    if (journal_) {
        journal_->purchased(productId, credited);
    }
    return credited;
}

void DesktopBridge::playVideo() {
    if (videoPlaying_) {
        STAGE_LOG_INFO("host", "callVideoPlay: a video is already playing");
        return;
    }
    // A video that is not ready still ends, as a failure: the game waits for one answer or the other.
    STAGE_LOG_INFO("host", services_.videoReady ? "video playing" : "callVideoPlay: no video is ready");
    videoPlaying_ = true;
    // No repeats and a delay of kVideoSeconds: endVideo runs once, about one second of scheduler
    // time later.
    stage::Director::getInstance().getScheduler().schedule([this](float) { endVideo(); }, this,
                                                           kVideoTimerKey, 0.0f, 0, kVideoSeconds, false);
}

void DesktopBridge::endVideo() {
    // Cleared before the game hears the outcome, so that a video it asks for while handling it is
    // not refused as already playing.
    videoPlaying_ = false;
    if (!services_.videoReady || services_.videoFails) {
        STAGE_LOG_INFO("host", "video failed");
        if (journal_) {
            journal_->videoEnded(-1);
        }
        hostCoinsRewardFail();
        return;
    }
    STAGE_LOG_INFO("host", "video watched: %d coins", services_.videoReward);
    if (journal_) {
        journal_->videoEnded(services_.videoReward);
    }
    hostCoinsReward(services_.videoReward);
}
