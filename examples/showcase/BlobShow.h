#pragma once
// The showcase's armature: a blob that idles (a looping movement with a blink on one of its frames)
// and, every few passes, jumps (a movement played once, with take-off and landing frame events).
// Its movement events decide what it plays next, and a label under it tells the latest events.

#include "stage/Label.h"
#include "stage/Node.h"
#include "stage/armature/Armature.h"

#include <deque>
#include <string>

namespace showcase {

/// The animation file the blob is defined in.
extern const char* const kBlobFile;

/// The blob and its event label; its position is the blob's feet.
class BlobShow : public stage::Node {
public:
    /// The blob, idling; null when its animation file or the font cannot be loaded.
    static BlobShow* create();
    /// Builds the blob; false when its animation file or the font cannot be loaded.
    bool init() override;
    /// Multiplies the blob's speed (1 plays as the file says, 0 freezes it).
    void setSpeed(float scale);
    /// The animated blob.
    stage::Armature* getArmature() const { return armature_; }

private:
    void onMovementEvent(stage::MovementEventType type, const std::string& movement);
    void tell(const std::string& line);

    stage::Armature* armature_ = nullptr; // a child: owned by the scene graph
    stage::Label* events_ = nullptr;      // a child
    std::deque<std::string> lines_;       // newest first
    int idlePasses_ = 0;
};

} // namespace showcase
