/*
 * Writes a run down as a single list of entries stamped with the director's frame, and plays such
 * a list back. Recorder and player both hook into the bridge as its journal: the recorder passes
 * the game's own answers through and appends what it hears, while the player substitutes the
 * recorded answers and checks each event against the list. The player walks the list with one
 * cursor per kind of entry, so input queued ahead does not disturb the matching of answers,
 * purchases or videos. Entries must be in ascending frame order, which appending them during the
 * run gives.
 */
#include "host/ReplaySession.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/Scheduler.h"

namespace {
constexpr const char* kStepKey = "replay";

unsigned currentFrame() {
    return stage::Director::getInstance().getTotalFrames();
}
} // namespace

ReplayRecorder::ReplayRecorder(Replay header, DesktopBridge& bridge)
    : replay_(std::move(header)), bridge_(bridge) {
    bridge_.setJournal(this);
    stage::Director::getInstance().setInputObserver(
        [this](const stage::InputEvent& event) { add(ReplayEntry::Kind::Input).input = event; });
}

// Unhooks both listeners, since the observer's lambda and the bridge hold a pointer to this
// object.
ReplayRecorder::~ReplayRecorder() {
    stage::Director::getInstance().setInputObserver(nullptr);
    bridge_.setJournal(nullptr);
}

// Appends an entry stamped with the current frame for the caller to fill in. The reference is good
// only until the next add(), which may move the vector's storage.
ReplayEntry& ReplayRecorder::add(ReplayEntry::Kind kind) {
    ReplayEntry& entry = replay_.entries.emplace_back();
    entry.frame = currentFrame();
    entry.kind = kind;
    return entry;
}

bool ReplayRecorder::answer(const std::string& method, bool own) {
    ReplayEntry& entry = add(ReplayEntry::Kind::Answer);
    entry.name = method;
    entry.yes = own;
    return own;
}

void ReplayRecorder::purchased(const std::string& productId, bool credited) {
    ReplayEntry& entry = add(ReplayEntry::Kind::Purchase);
    entry.name = productId;
    entry.yes = credited;
}

void ReplayRecorder::videoEnded(int coins) {
    add(ReplayEntry::Kind::Video).coins = coins;
}

// Only fills in the end fields and returns the recorder's own copy. The hooks stay in place until
// destruction, so events after this call are still appended.
const Replay& ReplayRecorder::finish(unsigned frames, const std::string& result, const std::string& profile,
                                     const std::string& board) {
    replay_.finished = true;
    replay_.endFrame = frames;
    replay_.result = result;
    replay_.endProfile = profile;
    replay_.endBoard = board;
    return replay_;
}

ReplayPlayer::ReplayPlayer(const Replay& replay, DesktopBridge& bridge) : replay_(replay), bridge_(bridge) {
    bridge_.setJournal(this);
    // step() queues input for the frame after its own, so the input of the current frame has to be
    // queued here or it would come late.
    queueInputOf(currentFrame());
    stage::Director::getInstance().getScheduler().schedule([this](float) { step(); }, this, kStepKey, 0.0f,
                                                           stage::kRepeatForever, 0.0f, false);
}

ReplayPlayer::~ReplayPlayer() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
    bridge_.setJournal(nullptr);
}

void ReplayPlayer::step() {
    const unsigned frame = currentFrame();
    // Recorded purchases were completed by a timer of this frame: so are they here.
    for (std::size_t i = purchaseCursor_; i < replay_.entries.size(); ++i) {
        const ReplayEntry& e = replay_.entries[i];
        if (e.frame > frame) {
            break;
        }
        if (e.kind == ReplayEntry::Kind::Purchase && e.frame == frame) {
            (void)bridge_.completePurchase(e.name); // purchased() compares what the game did
        }
    }
    queueInputOf(frame + 1);
}

// Queues the input up to and including frame, and moves the cursor past entries of other kinds on
// the way. An entry is queued once, as the cursor never goes back.
void ReplayPlayer::queueInputOf(unsigned frame) {
    stage::Director& director = stage::Director::getInstance();
    const std::vector<ReplayEntry>& entries = replay_.entries;
    for (; inputCursor_ < entries.size() && entries[inputCursor_].frame <= frame; ++inputCursor_) {
        if (entries[inputCursor_].kind == ReplayEntry::Kind::Input) {
            director.queueInputEvent(entries[inputCursor_].input);
        }
    }
}

const ReplayEntry* ReplayPlayer::next(ReplayEntry::Kind kind, std::size_t& cursor) {
    const std::vector<ReplayEntry>& entries = replay_.entries;
    while (cursor < entries.size() && entries[cursor].kind != kind) {
        ++cursor;
    }
    return cursor < entries.size() ? &entries[cursor++] : nullptr;
}

// Keeps the first difference only; those after it are often just its consequences.
void ReplayPlayer::diverged(const std::string& what) {
    if (divergence_.empty()) {
        divergence_ = "frame " + std::to_string(currentFrame()) + ": " + what;
        STAGE_LOG_WARN("host", "replay: the run goes another way than the recording: %s",
                       divergence_.c_str());
    }
}

bool ReplayPlayer::answer(const std::string& method, bool own) {
    const ReplayEntry* e = next(ReplayEntry::Kind::Answer, answerCursor_);
    // The entry is used up even when it does not match, so the next call is compared with the next
    // recorded answer. After a mismatch the game gets its own answer and the run goes on.
    if (!e || e->name != method || e->frame != currentFrame()) {
        diverged("the game asked " + method +
                 (e ? ", the recording has " + e->name + " at frame " + std::to_string(e->frame)
                    : ", the recording has no more calls"));
        return own;
    }
    return e->yes;
}

void ReplayPlayer::purchased(const std::string& productId, bool credited) {
    // Purchases come from this player only: the recorded one at the cursor.
    const ReplayEntry* e = next(ReplayEntry::Kind::Purchase, purchaseCursor_);
    // The frame is not compared, because step() completes a purchase only in its recorded frame.
    if (!e || e->name != productId || e->yes != credited) {
        diverged("the purchase of " + productId + (credited ? " was" : " was not") +
                 " credited, the recording says otherwise");
    }
}

void ReplayPlayer::videoEnded(int coins) {
    const ReplayEntry* e = next(ReplayEntry::Kind::Video, videoCursor_);
    if (!e || e->coins != coins || e->frame != currentFrame()) {
        diverged("a video ended with " +
                 (coins < 0 ? std::string("a failure") : std::to_string(coins) + " coins") +
                 (e ? ", the recording's ended at frame " + std::to_string(e->frame)
                    : ", the recording has none"));
    }
}

std::string ReplayPlayer::compareEnd(const std::string& result, const std::string& profile,
                                     const std::string& board) const {
    std::string differences;
    if (!divergence_.empty()) {
        differences += "diverged at " + divergence_ + "\n";
    }
    // Without the end lines there is nothing to compare with, so only a divergence met on the way
    // is reported.
    if (!replay_.finished) {
        return differences;
    }
    if (result != replay_.result) {
        differences += "result " + result + "\n  recorded " + replay_.result + "\n";
    }
    if (profile != replay_.endProfile) {
        differences += "profile digest " + profile + ", recorded " + replay_.endProfile + "\n";
    }
    if (board != replay_.endBoard) {
        differences += "board digest " + board + ", recorded " + replay_.endBoard + "\n";
    }
    return differences;
}
