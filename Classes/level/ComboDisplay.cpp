/*
 * Turns the combo rows of the UI configuration into armatures once and replays them as the combo
 * count changes. build makes one entry per row in configuration order, and show passes each count
 * to showFont, which picks a single number banner, and to showArms, which switches effects between
 * their idle and combo movements. Both walk the entries from the front and take the first that
 * fits, so the rows must stand in ascending threshold order. The entries hold plain pointers to
 * armatures that are children of the layer or effects node, so show needs those nodes alive.
 */
#include "level/ComboDisplay.h"

#include "data/UiConfig.h"
#include "stage/Director.h"
#include "stage/LabelAtlas.h"
#include "stage/Log.h"
#include "stage/armature/Armature.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPopEffectZOrder = 50000;

// A count of 7 with the suffix "x" gives "7x"; text beyond 63 characters is cut off by the buffer
// size.
std::string countText(int count, const std::string& suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%d%s", count, suffix.c_str());
    return text;
}

// With a visible height of 1000, y = 0.6 and a drop of 50, the display stands at height 550.
stage::Vec2 placeOnScreen(float x, float y, float drop) {
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    return {visible.width * x, visible.height * y - drop};
}

// The first digit atlas of the configuration numbered th, or null.
const COMBOFONT* atlasOf(const UiConfig& config, int th) {
    for (const COMBOFONT& atlas : config.getComboFonts()) {
        if (atlas.th == th) {
            return &atlas;
        }
    }
    return nullptr;
}

// Puts a number label of the row's count in atlas into the armature's bone the row names, as its
// first display; null (and nothing put) without that bone or when the label cannot be made.
stage::LabelAtlas* putCountLabel(stage::Armature& armature, const COMBOFONTPARAM& row,
                                 const COMBOFONT& atlas) {
    stage::Bone* bone = armature.getBone(row.exchangebone);
    stage::LabelAtlas* label = stage::LabelAtlas::create(countText(row.num, row.addstr), atlas.picpath,
                                                         atlas.width, atlas.heigh, '0');
    if (!label || !bone) {
        return nullptr;
    }
    label->setScaleX(row.scalx);
    label->setScaleY(row.scaly);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setRotation(90.0f);
    const float w = bone->getContentSize().width;
    label->setPosition(w / 2, w / 2);
    bone->addDisplay(label, 0);
    bone->changeDisplayByIndex(0, true);
    return label;
}

// Needs a non-null armature, which the callers check. Clearing shown is what lets showArms start
// the combo movement again later.
void playIdle(COMBOARMWITHHIT& arm) {
    arm.armature->getAnimation()->stop();
    arm.shown = false;
    arm.armature->getAnimation()->play("add");
    arm.idle = true;
}

} // namespace

// With first = 3, count 5 gives 1.2 and count 11 reaches 1.8, where it stays; a count below first
// is held at 1 by the inner max.
float comboBannerScale(int c, int first) {
    // A long combo is felt before its number is read: the banner swells with every pop of it.
    constexpr float kGrowth = 0.1f;
    constexpr float kLargest = 1.8f;
    return std::min(kLargest, 1.0f + kGrowth * static_cast<float>(std::max(0, c - first)));
}

void ComboDisplay::build(stage::Node* layer, stage::Node* effects, float boardDrop) {
    // Only the entries are dropped here: armatures added by an earlier call remain children of
    // their nodes.
    fonts_.clear();
    arms_.clear();
    const UiConfig& config = *UiConfig::getInstance();
    // The armature files are registered first, because the rows below create their armatures by
    // name.
    for (const COMBOARM& file : config.getComboArms()) {
        if (!stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file.armpath)) {
            // Reported by the manager; the rows naming its armatures stay empty.
        }
    }
    for (const COMBOFONTPARAM& row : config.getComboFontParams()) {
        COMBOFONTWITHHIT font;
        font.threshold = row.num;
        font.animationName = row.displayname;
        font.suffix = row.addstr;
        font.armature = stage::Armature::create(row.armname);
        if (font.armature) {
            if (const COMBOFONT* atlas = atlasOf(config, row.th)) {
                font.label = putCountLabel(*font.armature, row, *atlas);
            }
            font.armature->setPosition(placeOnScreen(row.persetx, row.persety, boardDrop));
            layer->addChild(font.armature);
        }
        // Stored even without an armature, so that the row's threshold still takes part in
        // choosing the banner.
        fonts_.push_back(font);
    }
    for (const COMBOARMPARAM& row : config.getComboArmParams()) {
        COMBOARMWITHHIT arm;
        arm.threshold = row.num;
        arm.current = row.current;
        arm.animationName = row.displayname;
        arm.armature = stage::Armature::create(row.armname);
        if (arm.armature) {
            arm.armature->setPosition(placeOnScreen(row.persetx, row.persety, boardDrop));
            // Exact-count effects go to the effects node, except "comboFX_pop", which goes into
            // the layer at a very high order, as do the others when there is no effects node.
            if (row.current && row.armname != "comboFX_pop" && effects) {
                effects->addChild(arm.armature);
            } else if (row.current) {
                layer->addChild(arm.armature, kPopEffectZOrder);
            } else {
                layer->addChild(arm.armature);
            }
            arm.armature->getAnimation()->play("add");
            arm.idle = true;
        }
        arms_.push_back(arm);
    }
}

void ComboDisplay::show(int c) {
    showFont(c);
    showArms(c);
}

void ComboDisplay::showFont(int c) {
    // Below the first threshold nothing is touched, so a banner already playing is left to run on.
    if (fonts_.empty() || c < fonts_.front().threshold) {
        return;
    }
    // Takes the first threshold not below c, or the last row when c is past them all: with
    // thresholds 3, 5 and 8, count 4 picks 5 and count 9 picks 8.
    const COMBOFONTWITHHIT* chosen = &fonts_.back();
    for (const COMBOFONTWITHHIT& font : fonts_) {
        if (font.threshold >= c) {
            chosen = &font;
            break;
        }
    }
    if (!chosen->armature) {
        return;
    }
    if (chosen->label) {
        chosen->label->setString(countText(c, chosen->suffix));
    }
    chosen->armature->setScale(comboBannerScale(c, fonts_.front().threshold));
    chosen->armature->getAnimation()->stop();
    chosen->armature->getAnimation()->play(chosen->animationName);
}

void ComboDisplay::showArms(int c) {
    for (std::size_t i = 0; i < arms_.size(); ++i) {
        COMBOARMWITHHIT& arm = arms_[i];
        // The first row's threshold is the gate for the whole list: under it, as after a broken
        // combo, every shown effect goes back to idle.
        if (i == 0 && c < arm.threshold) {
            for (COMBOARMWITHHIT& other : arms_) {
                if (other.shown && other.armature) {
                    playIdle(other);
                }
            }
            return;
        }
        if (!arm.current) {
            // With lasting rows at 3, 6 and 9, count 5 passes the first, returning it to idle if
            // shown, and plays the second. The return leaves later rows as they are; the last row
            // also takes counts above its threshold.
            if (c <= arm.threshold || i + 1 == arms_.size()) {
                // An effect already shown is not restarted, so it runs on unbroken while the count
                // stays within its range.
                if (arm.armature && !arm.shown) {
                    arm.armature->getAnimation()->stop();
                    arm.idle = false;
                    arm.armature->getAnimation()->play(arm.animationName);
                    arm.shown = true;
                }
                return;
            }
            if (arm.shown && arm.armature) {
                playIdle(arm);
            }
            continue;
        }
        if (c == arm.threshold && !arm.shown && arm.armature) {
            // Its shown flag stays clear, so it plays again each time the combo equals its threshold.
            arm.armature->getAnimation()->stop();
            arm.idle = false;
            arm.armature->getAnimation()->play(arm.animationName);
        } else if (arm.shown && arm.armature) {
            playIdle(arm);
        }
    }
}
