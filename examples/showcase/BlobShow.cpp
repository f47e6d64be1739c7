/*
 * Shows an armature that chooses its own next movement, with a label listing its latest events.
 * init() loads the animation file, builds the armature and labels, hooks up two callbacks and
 * starts the idle. From then on the animation drives everything: movement events come to
 * onMovementEvent(), which writes a line and may start the jump or return to the idle, while frame
 * events just write a line. Both end in tell(), which keeps the short history and redraws the
 * label.
 */
#include "BlobShow.h"

#include <cstdio>

namespace showcase {

const char* const kBlobFile = "blob/blob.ExportJson";

namespace {

const char* const kIdle = "blob_idle";
const char* const kJump = "blob_jump";
// Idle passes between two jumps.
constexpr int kPassesPerJump = 3;
// Event lines the label keeps.
constexpr std::size_t kLines = 4;
// The armature's origin is the middle of its body; its feet are this far below.
constexpr float kFeet = 70;

// The switch has no default, so a compiler that checks switches over enums can point out a newly
// added enumerator; the return after it covers values outside the listed ones.
const char* eventName(stage::MovementEventType type) {
    switch (type) {
    case stage::MovementEventType::Start:
        return "Start";
    case stage::MovementEventType::Complete:
        return "Complete";
    case stage::MovementEventType::LoopComplete:
        return "LoopComplete";
    }
    return "?";
}

} // namespace

BlobShow* BlobShow::create() {
    return stage::createAutoreleased<BlobShow>();
}

bool BlobShow::init() {
    if (!Node::init()) {
        return false;
    }
    // The file has to be registered first, because Armature::create() below finds the armature by
    // its name alone.
    if (!stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kBlobFile)) {
        return false; // the data manager logged the file and what is wrong with it
    }
    armature_ = stage::Armature::create("blob");
    stage::Label* heading = stage::Label::create("armature events", stage::Label::defaultFontFile(), 24);
    events_ = stage::Label::create(" ", stage::Label::defaultFontFile(), 22);
    if (!armature_ || !heading || !events_) {
        return false;
    }
    // This node's origin stands for the feet, so the body's middle is raised by kFeet: the feet
    // come out at y = 0, and whoever places the node places the feet.
    armature_->setPosition(0, kFeet);
    addChild(armature_);
    heading->setColor({255, 220, 120});
    heading->setPosition(0, -40);
    addChild(heading);
    events_->setAlignment(stage::TextAlignment::Center);
    // Anchored at the middle of its top edge, the text keeps its top at y = -60 and grows
    // downwards as lines are added.
    events_->setAnchorPoint({0.5f, 1.0f});
    events_->setOpacity(220);
    events_->setPosition(0, -60);
    addChild(events_);

    stage::ArmatureAnimation* animation = armature_->getAnimation();
    // Both callbacks are set before play() below, so that events of the very first movement can
    // reach them. They hold a plain this, which is valid as long as the armature does not outlive
    // this node.
    animation->setMovementEventCallFunc(
        [this](stage::Armature*, stage::MovementEventType type, const std::string& movement) {
            onMovementEvent(type, movement);
        });
    animation->setFrameEventCallFunc([this](stage::Bone*, const std::string& event, int frame, int) {
        char line[64];
        // snprintf cuts a long event name to fit the 64 bytes, terminator included.
        std::snprintf(line, sizeof line, "frame event %s at %d", event.c_str(), frame);
        tell(line);
    });
    animation->play(kIdle);
    return true;
}

void BlobShow::setSpeed(float scale) {
    armature_->getAnimation()->setSpeedScale(scale);
}

void BlobShow::onMovementEvent(stage::MovementEventType type, const std::string& movement) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %s", eventName(type), movement.c_str());
    tell(line);
    stage::ArmatureAnimation* animation = armature_->getAnimation();
    // The order of the tests matters: && reaches ++idlePasses_ just for a finished idle loop, so
    // other events are not counted. With kPassesPerJump at 3, the count goes 1, 2, 3, and the
    // third loop resets it and starts the jump.
    if (type == stage::MovementEventType::LoopComplete && movement == kIdle &&
        ++idlePasses_ >= kPassesPerJump) {
        idlePasses_ = 0;
        animation->play(kJump);
    } else if (type == stage::MovementEventType::Complete && movement == kJump) {
        // The jump lands in the idle's first pose, turned a full circle: blending would unwind it.
        animation->play(kIdle, 0);
    }
}

void BlobShow::tell(const std::string& line) {
    lines_.push_front(line);
    // One line is added per call, so dropping one is enough to stay within kLines: the fifth line
    // pushes out the oldest. After "a" and then "b", the label reads "b" above "a".
    if (lines_.size() > kLines) {
        lines_.pop_back();
    }
    std::string text;
    for (const std::string& shown : lines_) {
        text += text.empty() ? shown : "\n" + shown;
    }
    events_->setString(text);
}

} // namespace showcase
