#pragma once
// The phone's services on a desktop: a rewarded video that ends after a short wait in coins or in
// a failure, an offer wall, native advertisements, the promotional icon and store purchases, each
// there only when an option asks for it. Every other host call is one log line. The video's wait
// runs on the director's scheduler, so a headless run with a fixed time step ends it on the same
// frame every time.

#include "bridge/HostBridge.h"

#include <functional>
#include <string>

/// Which of the phone's services the desktop pretends to have.
struct DesktopServices {
    bool videoReady = false; ///< a rewarded video can start
    int videoReward = 20;    ///< the coins a finished video grants
    bool videoFails = false; ///< videos end in a failure instead
    bool offers = false;     ///< the offer wall has offers
    bool nativeAds = false;  ///< native advertisements can be shown
    bool icon = false;       ///< the promotional icon can be shown
};

/// Hears what a DesktopBridge answered and completed, and may give other answers in its place:
/// how a run's host answers are recorded and replayed.
class BridgeJournal {
public:
    virtual ~BridgeJournal() = default;
    /// The bridge would answer own to the yes-or-no method; returns the answer to give.
    virtual bool answer(const std::string& method, bool own) = 0;
    /// A store purchase of productId completed; credited when the game took it.
    virtual void purchased(const std::string& productId, bool credited) = 0;
    /// A rewarded video ended in coins, or (coins -1) in a failure.
    virtual void videoEnded(int coins) = 0;
};

/// A host bridge that simulates the phone's services.
class DesktopBridge final : public HostBridge {
public:
    /// Receives every analytics event the game sends to the host.
    using EventSink = std::function<void(const std::string& eventId, const std::string& label, int value)>;

    /// Seconds of game time a simulated video plays before it reports.
    static constexpr float kVideoSeconds = 1.0f;

    /// A host with services; eventSink (may be empty) hears every event.
    explicit DesktopBridge(DesktopServices services, EventSink eventSink = {});
    ~DesktopBridge() override;
    DesktopBridge(const DesktopBridge&) = delete;
    DesktopBridge& operator=(const DesktopBridge&) = delete;

    void onEvent(const std::string& eventId, const std::string& label, int value) override;
    void callVoid(const std::string& method) override;
    std::optional<bool> callBool(const std::string& method) override;
    void showIcon(float width, float height, float x, float y) override;

    /// The store completed the purchase of productId; true when the game credited it.
    bool completePurchase(const std::string& productId);
    /// True while a simulated video plays.
    bool isVideoPlaying() const { return videoPlaying_; }
    /// Tells journal (not owned; null: nobody) every answer and completion from now on.
    void setJournal(BridgeJournal* journal) { journal_ = journal; }

private:
    void playVideo();
    void endVideo();

    DesktopServices services_;
    EventSink eventSink_;
    BridgeJournal* journal_ = nullptr;
    bool videoPlaying_ = false;
};
