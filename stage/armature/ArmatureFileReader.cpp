/*
 * Turns the JSON text of an animation file into checked armature definitions with bone names
 * resolved to indexes. For each armature the bones are read first, because the movements' tracks
 * and events look them up by name and take rest poses and display counts from them. All the
 * readers share one error string, and a message in it rejects the whole file. The definitions grow
 * in a local list that reaches the caller only when no message was left.
 */
#include "stage/armature/ArmatureFileReader.h"

#include "stage/JsonFields.h"

#include <algorithm>

namespace stage {
namespace {

// Values the file leaves out stay as the caller set them: the defaults of BonePose for a bone's
// rest pose, the rest pose for a keyframe.
void readPose(JsonFields& f, BonePose& pose) {
    f.optional("x", pose.x);
    f.optional("y", pose.y);
    f.optional("scaleX", pose.scaleX);
    f.optional("scaleY", pose.scaleY);
    f.optional("rotation", pose.rotation);
    f.optional("opacity", pose.opacity);
    if (f.ok() && (pose.opacity < 0.0f || pose.opacity > 255.0f)) {
        f.fail("\"opacity\" must be 0..255");
    }
}

// A bone with two displays takes -1, 0 and 1; one without displays takes only -1. The size is cast
// to int because -1 compared with an unsigned size would count as a huge number.
bool displayIndexFits(int index, const BoneData& bone) {
    return index >= -1 && index < static_cast<int>(bone.displays.size());
}

void readDisplays(JsonFields& f, BoneData& bone, std::string& error) {
    const rapidjson::Value* displays = f.array("displays");
    if (!displays) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < displays->Size() && f.ok(); ++i) {
        JsonFields d((*displays)[i], f.where() + ", display " + std::to_string(i), error);
        DisplayData display;
        d.optional("picture", display.picture);
        d.optional("offset", display.offset);
        d.optional("anchor", display.anchor);
        d.rejectUnknownMembers();
        // A display without a picture is valid and remains as an empty slot, so the indexes of
        // later slots match the file.
        bone.displays.push_back(std::move(display));
    }
}

void readBones(JsonFields& armatureFields, ArmatureData& armature, std::string& error) {
    const rapidjson::Value* bones = armatureFields.array("bones");
    if (!bones || bones->Empty()) {
        armatureFields.fail("\"bones\" must list at least one bone");
        return;
    }
    for (rapidjson::SizeType i = 0; i < bones->Size() && armatureFields.ok(); ++i) {
        BoneData bone;
        JsonFields f((*bones)[i], armatureFields.where() + ", bone " + std::to_string(i), error);
        f.required("name", bone.name);
        if (!f.ok()) {
            return;
        }
        f.setWhere(armatureFields.where() + ", bone " + JsonFields::quoted(bone.name));
        // The search covers the bones added so far, so of two equal names the second is refused.
        if (bone.name.empty() || armature.findBone(bone.name) >= 0) {
            f.fail("bone names must be non-empty and unique");
            return;
        }
        std::string parent;
        f.optional("parent", parent);
        if (!parent.empty()) {
            // This bone is not in the list yet, so a parent must come earlier, and neither a bone
            // that is its own parent nor a circle of parents can pass.
            bone.parent = armature.findBone(parent);
            if (bone.parent < 0) {
                f.fail("parent " + JsonFields::quoted(parent) + " must be a bone listed before this one");
                return;
            }
        }
        f.optional("z", bone.zOrder);
        readPose(f, bone.rest);
        readDisplays(f, bone, error);
        // Needs the displays read above: the default is the first slot, or none when there are no
        // slots.
        bone.displayIndex = bone.displays.empty() ? -1 : 0;
        f.optional("display", bone.displayIndex);
        if (f.ok() && !displayIndexFits(bone.displayIndex, bone)) {
            f.fail("\"display\" must be -1 or the index of one of its displays");
        }
        f.rejectUnknownMembers();
        armature.bones.push_back(std::move(bone));
    }
}

void readKeyframes(JsonFields& trackFields, const MovementData& movement, const BoneData& bone,
                   BoneTrack& track, std::string& error) {
    const rapidjson::Value* keyframes = trackFields.array("keyframes");
    if (!keyframes || keyframes->Empty()) {
        trackFields.fail("\"keyframes\" must list at least one keyframe");
        return;
    }
    for (rapidjson::SizeType i = 0; i < keyframes->Size() && trackFields.ok(); ++i) {
        JsonFields f((*keyframes)[i], trackFields.where() + ", keyframe " + std::to_string(i), error);
        BoneKeyframe key;
        // A keyframe that gives only "x" thereby keeps the bone's own scale, rotation and opacity
        // rather than the general defaults.
        key.pose = bone.rest;
        f.required("frame", key.frame);
        readPose(f, key.pose);
        f.optional("display", key.displayIndex);
        std::string tween = "linear";
        f.optional("tween", tween);
        f.rejectUnknownMembers();
        if (!f.ok()) {
            return;
        }
        // The duration itself is a valid frame: a 10-frame movement takes keyframes from 0 to 10,
        // as the player shows frame 10 at the end of each pass.
        if (key.frame < 0 || key.frame > movement.durationFrames) {
            f.fail("\"frame\" must lie within 0.." + std::to_string(movement.durationFrames));
        } else if (!track.keyframes.empty() && key.frame <= track.keyframes.back().frame) {
            // Equal frames are refused too, since poseAt() divides by the distance between
            // neighbours and keyframeAtOrBefore() stops at the first later one.
            f.fail("keyframes must be listed by increasing frame");
        } else if (key.displayIndex && !displayIndexFits(*key.displayIndex, bone)) {
            f.fail("\"display\" must be -1 or the index of one of the bone's displays");
        } else if (!parseTweenEasing(tween, key.tween)) {
            f.fail("\"tween\" must be hold, linear, sineIn, sineOut or sineInOut");
        }
        // A keyframe that failed a check is added as well; its message ends the loop and makes
        // readArmatureFile() drop everything read.
        track.keyframes.push_back(key);
    }
}

void readTracks(JsonFields& movementFields, const ArmatureData& armature, MovementData& movement,
                std::string& error) {
    // Comes before the early return: the player indexes this list by bone without a range check,
    // so a movement without tracks needs its entries too.
    movement.trackOfBone.assign(armature.bones.size(), -1);
    const rapidjson::Value* tracks = movementFields.array("tracks");
    if (!tracks) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < tracks->Size() && movementFields.ok(); ++i) {
        JsonFields f((*tracks)[i], movementFields.where() + ", track " + std::to_string(i), error);
        std::string boneName;
        f.required("bone", boneName);
        if (!f.ok()) {
            return;
        }
        BoneTrack track;
        track.bone = armature.findBone(boneName);
        if (track.bone < 0) {
            f.fail("there is no bone " + JsonFields::quoted(boneName));
            return;
        }
        // trackOfBone has room for one track per bone, so a second one would hide the first.
        if (movement.trackOfBone[static_cast<std::size_t>(track.bone)] >= 0) {
            f.fail("bone " + JsonFields::quoted(boneName) + " has a track already");
            return;
        }
        f.setWhere(movementFields.where() + ", track " + JsonFields::quoted(boneName));
        readKeyframes(f, movement, armature.bones[static_cast<std::size_t>(track.bone)], track, error);
        f.rejectUnknownMembers();
        // The size before push_back() is the place the track is about to take: 0 for the first.
        movement.trackOfBone[static_cast<std::size_t>(track.bone)] = static_cast<int>(movement.tracks.size());
        movement.tracks.push_back(std::move(track));
    }
}

void readEvents(JsonFields& movementFields, const ArmatureData& armature, MovementData& movement,
                std::string& error) {
    const rapidjson::Value* events = movementFields.array("events");
    if (!events) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < events->Size() && movementFields.ok(); ++i) {
        JsonFields f((*events)[i], movementFields.where() + ", event " + std::to_string(i), error);
        FrameEventData event;
        std::string boneName;
        f.required("frame", event.frame);
        f.required("bone", boneName);
        f.required("name", event.name);
        f.rejectUnknownMembers();
        if (!f.ok()) {
            return;
        }
        event.bone = armature.findBone(boneName);
        if (event.bone < 0) {
            f.fail("there is no bone " + JsonFields::quoted(boneName));
        } else if (event.frame < 0 || event.frame > movement.durationFrames) {
            // An event on the last frame is allowed and fires as the pass ends, before Complete or
            // LoopComplete is reported.
            f.fail("\"frame\" must lie within 0.." + std::to_string(movement.durationFrames));
        } else if (event.name.empty()) {
            f.fail("\"name\" must not be empty");
        }
        movement.events.push_back(std::move(event));
    }
    // The player stops at the first event still ahead, so the list must ascend; unlike keyframes,
    // events may stand in any order in the file. Events a at 5, b at 2 and c at 5 become b, a, c,
    // with equal frames in file order.
    std::stable_sort(movement.events.begin(), movement.events.end(),
                     [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
}

void readMovements(JsonFields& armatureFields, ArmatureData& armature, std::string& error) {
    const rapidjson::Value* movements = armatureFields.array("movements");
    if (!movements) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < movements->Size() && armatureFields.ok(); ++i) {
        MovementData movement;
        JsonFields f((*movements)[i], armatureFields.where() + ", movement " + std::to_string(i), error);
        f.required("name", movement.name);
        if (!f.ok()) {
            return;
        }
        f.setWhere(armatureFields.where() + ", movement " + JsonFields::quoted(movement.name));
        // findMovement() returns the first match, so a second movement of the same name could not
        // be played by name.
        if (movement.name.empty() || armature.findMovement(movement.name)) {
            f.fail("movement names must be non-empty and unique");
            return;
        }
        f.required("duration", movement.durationFrames);
        f.optional("frameRate", movement.frameRate);
        f.optional("loop", movement.loop);
        f.optional("blendFrames", movement.blendFrames);
        if (!f.ok()) {
            return;
        }
        // With a duration of 0, a looping pass in advance() would end where it begins and the loop
        // would not finish. The negated frame rate test refuses NaN along with 0 and negative
        // values.
        if (movement.durationFrames < 1) {
            f.fail("\"duration\" must be at least 1 frame");
        } else if (!(movement.frameRate > 0.0f)) {
            f.fail("\"frameRate\" must be above 0");
        } else if (movement.blendFrames < 0) {
            f.fail("\"blendFrames\" must not be negative");
        }
        // Tracks and events check their frames against the duration, so they are read after it.
        readTracks(f, armature, movement, error);
        readEvents(f, armature, movement, error);
        f.rejectUnknownMembers();
        armature.movements.push_back(std::move(movement));
    }
}

} // namespace

// Clears out and error first, so after a failure the caller has an empty list and a message, not
// the results of an earlier call.
bool readArmatureFile(const std::string& text, std::vector<ArmatureData>& out, std::string& error) {
    out.clear();
    error.clear();
    rapidjson::Document document;
    if (!parseJsonText(text, document, error)) {
        return false;
    }
    JsonFields file(document, "", error);
    file.requireFileHeader(kArmatureFileFormat, 1);
    const rapidjson::Value* armatures = file.array("armatures");
    // A missing list is reported here, and the loop below tests file.ok() before it looks at
    // armatures, so it does not touch a null pointer.
    if (file.ok() && (!armatures || armatures->Empty())) {
        file.fail("\"armatures\" must list at least one armature");
    }
    file.rejectUnknownMembers();
    std::vector<ArmatureData> result;
    for (rapidjson::SizeType i = 0; file.ok() && i < armatures->Size(); ++i) {
        ArmatureData armature;
        JsonFields f((*armatures)[i], "armature " + std::to_string(i), error);
        f.required("name", armature.name);
        if (!f.ok()) {
            break;
        }
        f.setWhere("armature " + JsonFields::quoted(armature.name));
        // Looks only at this file's armatures; the same name in another file is accepted here and
        // left to ArmatureDataManager.
        bool duplicate = std::any_of(result.begin(), result.end(),
                                     [&](const ArmatureData& a) { return a.name == armature.name; });
        if (armature.name.empty() || duplicate) {
            f.fail("armature names must be non-empty and unique within a file");
            break;
        }
        readBones(f, armature, error);
        readMovements(f, armature, error);
        f.rejectUnknownMembers();
        result.push_back(std::move(armature));
    }
    // Reached by break as well as by the normal end of the loop, so a message from any level is
    // caught in this one place.
    if (!error.empty()) {
        return false;
    }
    out = std::move(result);
    return true;
}

} // namespace stage
