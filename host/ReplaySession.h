#pragma once
// Recording a run into a replay, and playing a replay back into a run. The recorder hears every
// input event the director handles and every answer and completion of the desktop bridge, with the
// frame it came in. The player puts the recorded input into the director's queue so that it is
// handled in the frame it was recorded in, answers the game's yes-or-no calls from the recording,
// completes the recorded purchases in their frames, and notes the first point where the run goes
// another way than the recording did (a call the recording does not have, a video ending
// otherwise). Both need a run at the fixed time step: the same frames in the same order.

#include "host/DesktopBridge.h"
#include "host/Replay.h"

#include <string>

/// Records the run from its construction on.
class ReplayRecorder final : public BridgeJournal {
public:
    /// Records into a replay that starts with header (seed, size, level, services, start profile),
    /// hearing the director's input and bridge's answers until destroyed.
    ReplayRecorder(Replay header, DesktopBridge& bridge);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool answer(const std::string& method, bool own) override;
    void purchased(const std::string& productId, bool credited) override;
    void videoEnded(int coins) override;

    /// The recording with its end: the frames run, the outcome line and the two digests.
    const Replay& finish(unsigned frames, const std::string& result, const std::string& profile,
                         const std::string& board);

private:
    ReplayEntry& add(ReplayEntry::Kind kind);

    Replay replay_;
    DesktopBridge& bridge_;
};

/// Plays a replay into the run from its construction on (before the first frame).
class ReplayPlayer final : public BridgeJournal {
public:
    /// Plays replay (which must outlive the player) through the director and bridge.
    ReplayPlayer(const Replay& replay, DesktopBridge& bridge);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool answer(const std::string& method, bool own) override;
    void purchased(const std::string& productId, bool credited) override;
    void videoEnded(int coins) override;

    /// Completes the purchases of this frame and queues the next frame's input (the scheduler
    /// calls it every frame).
    void step();
    /// Where the run first went another way than the recording; empty while it follows it.
    const std::string& divergence() const { return divergence_; }
    /// Compares the run's end with the recorded one; the differences, one a line (empty: none).
    std::string compareEnd(const std::string& result, const std::string& profile,
                           const std::string& board) const;

private:
    void queueInputOf(unsigned frame);
    // The next recorded entry of kind, or null; moves that kind's cursor past it.
    const ReplayEntry* next(ReplayEntry::Kind kind, std::size_t& cursor);
    void diverged(const std::string& what);

    const Replay& replay_;
    DesktopBridge& bridge_;
    std::size_t inputCursor_ = 0;
    std::size_t answerCursor_ = 0;
    std::size_t purchaseCursor_ = 0;
    std::size_t videoCursor_ = 0;
    std::string divergence_;
};
