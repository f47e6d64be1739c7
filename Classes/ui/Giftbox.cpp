#include "ui/Giftbox.h"

#include "board/Random.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/Scenes.h"
#include "data/SoundControl.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Menu.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/armature/Armature.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/TouchGroup.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

const char* const kLayoutFile = "UI/Play_UI.ExportJson";
const char* const kArmatureFile = "UI/UI/ADplay/gift/libaohe1.ExportJson";
const char* const kArmature = "libaohe1";
const char* const kIdle = "libaohe_Static";
const char* const kBurst = "Lizi";
const char* const kSparkle = "Shuaxin";
constexpr int kLayoutZOrder = 23;
constexpr int kTouchPriority = -1260;
constexpr int kHolderZOrder = kLayoutZOrder + 1; // the chest stands on the panel
constexpr int kPrizeZOrder = 500;
constexpr int kSparkleZOrder = 501;
constexpr int kBurstZOrder = 600;
constexpr float kChestScale = 0.7f;
constexpr float kSparkleScale = 1.5f;

// The gift table: r runs over 0..98; each gift drawn before lowers both thresholds by 5, and
// once the single shot is gone the three-shot threshold stays at 60.
constexpr int kDrawRange = 99;
constexpr int kOneShotBelow = 20;
constexpr int kThreeShotsBelow = 80;
constexpr int kThreeShotsBelowLater = 60;
constexpr int kStepPerGift = 5;

DialogDef giftboxDef() {
    DialogDef def;
    def.layoutFile = kLayoutFile;
    def.layoutZOrder = kLayoutZOrder;
    def.touchPriority = kTouchPriority;
    return def;
}

std::string prizePicture(int shots) {
    return "UI/UI/ADplay/" + std::to_string(shots) + ".png";
}

// Plays movement on a new chest armature centred in holder, removed when a movement that does not
// loop ends (after calling then); null when the armature cannot be made (it has said why).
stage::Armature* playChestEffect(stage::Node* holder, const char* movement, int zOrder, float scale,
                                 std::function<void()> then = {}) {
    stage::Armature* effect = stage::Armature::create(kArmature);
    if (!effect) {
        return nullptr;
    }
    const stage::Size size = holder->getContentSize();
    effect->setPosition(size.width / 2, size.height / 2);
    effect->setScale(scale);
    effect->getAnimation()->setMovementEventCallFunc([then = std::move(then)](stage::Armature* armature,
                                                                              stage::MovementEventType type,
                                                                              const std::string&) {
        if (type != stage::MovementEventType::Complete) {
            return;
        }
        armature->getAnimation()->setMovementEventCallFunc({});
        armature->removeFromParent();
        if (then) {
            then();
        }
    });
    effect->getAnimation()->play(movement);
    holder->addChild(effect, zOrder);
    return effect;
}

} // namespace

int Giftbox::click_time = 0;
bool Giftbox::Can_click_refresh = true;

int drawGiftShots(double u, int giftsBefore) {
    const int r = static_cast<int>(std::floor(u * kDrawRange));
    const int oneShotBelow = kOneShotBelow - kStepPerGift * giftsBefore;
    const int threeShotsBelow =
        oneShotBelow > 0 ? kThreeShotsBelow - kStepPerGift * giftsBefore : kThreeShotsBelowLater;
    if (r < oneShotBelow) {
        return 1;
    }
    return r < threeShotsBelow ? 3 : 5;
}

Giftbox* Giftbox::create() {
    return stage::createAutoreleased<Giftbox>();
}

bool Giftbox::init() {
    // A missing file is logged by the manager; the box then opens without its chest.
    (void)stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile);
    GlobalData::sharedGlobalData()->setGiftBubbleNum(0);
    GlobalData::sharedGlobalData()->setGiftShow(false);
    if (!initDialog(giftboxDef())) {
        return false;
    }
    if (auto* level = dynamic_cast<stage::AtlasLabel*>(widget("AtlasLabel_level"))) {
        level->setString(std::to_string(UserData::sharedUserData()->getCurrentLevel()));
    } else {
        STAGE_LOG_WARN("ui", "%s: no atlas label AtlasLabel_level; the level is not shown", kLayoutFile);
    }
    bindButton("btn_close", kGiftboxCloseTag);
    bindButton("btn_ADplay", kGiftboxPlayTag);
    addChest();
    finishSetUp();
    return true;
}

void Giftbox::addChest() {
    const stage::Widget* panel = widget("play_panel");
    if (!panel) {
        STAGE_LOG_WARN("ui", "%s: no widget play_panel; the box has no chest", kLayoutFile);
        return;
    }
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    holder_ = stage::Node::create();
    holder_->setTag(kGiftboxGiftTag);
    holder_->setContentSize({visible.width * 2 / 3, panel->getContentSize().height * 5 / 12});
    holder_->setAnchorPoint({0.5f, 0.5f});
    holder_->setPosition(visible.width / 2, panelScreenY(*panel));
    holder_->setVisible(false); // until the panel has come in
    addChild(holder_, kHolderZOrder);

    const stage::Size size = holder_->getContentSize();
    if (stage::Armature* chest = stage::Armature::create(kArmature)) {
        chest->setPosition(size.width / 2, size.height / 2);
        chest->setScale(kChestScale);
        chest->getAnimation()->play(kIdle);
        holder_->addChild(chest);
    }
    stage::MenuItem* cover = stage::MenuItem::create([this](stage::Node*) { openChest(); });
    cover->setContentSize(size);
    cover->setAnchorPoint({0, 0});
    cover->setPosition(0, 0);
    stage::Menu* menu = stage::Menu::createWithItem(cover);
    menu->setTouchPriority(kTouchPriority);
    holder_->addChild(menu);
}

void Giftbox::openChest() {
    if (!Can_click_refresh || !getIsOpened() || getIsBusy() || !holder_) {
        return;
    }
    holder_->removeChildByTag(kGiftboxGiftTag);
    Can_click_refresh = false;
    giftRunning_ = true;
    SoundControl::sharedSoundControl()->playEffect("ui_open_chest");
    playChestEffect(holder_, kBurst, kBurstZOrder, 1.0f);
    OpJni::showGiftAd();

    const double u = uniformRandomDouble(DrawSite::GiftShots);
    const int shots = drawGiftShots(u, click_time);
    GlobalData::sharedGlobalData()->setGiftBubbleNum(shots);
    showGift(shots);
}

void Giftbox::showGift(int shots) {
    const stage::Size size = holder_->getContentSize();
    if (stage::Sprite* prize = stage::Sprite::create(prizePicture(shots))) {
        prize->setTag(kGiftboxGiftTag);
        prize->setPosition(size.width / 2, size.height / 2);
        holder_->addChild(prize, kPrizeZOrder);
    }
    // The chest opens again once the sparkle is over.
    if (!playChestEffect(holder_, kSparkle, kSparkleZOrder, kSparkleScale, [this] { finishGift(); })) {
        finishGift();
    }
}

void Giftbox::finishGift() {
    if (!giftRunning_) {
        return;
    }
    giftRunning_ = false;
    Can_click_refresh = true;
    ++click_time;
}

void Giftbox::onOpened() {
    DialogLayer::onOpened();
    if (holder_) {
        holder_->setVisible(true);
    }
}

void Giftbox::onExit() {
    // The flag is shared by every gift box of the run: one left cleared would keep every later
    // chest shut.
    finishGift();
    if (!levelStarted_) {
        // Closed, or taken away by the back key (during Play's "Remove" too): the level does not
        // start, so the skills chosen for it stay in stock and the shots go with this box.
        GlobalData::sharedGlobalData()->dropLevelStart();
    }
    DialogLayer::onExit();
}

void Giftbox::onButtonReleased(stage::Widget*, int tag) {
    if (holder_) {
        holder_->setVisible(false); // it is not part of the layout that "Remove" takes away
    }
    switch (tag) {
    case kGiftboxPlayTag:
        close([this] {
            // Like every way from the map into a level, through the loading scene (the gift-or-game
            // flag is false here: it goes on to the level).
            levelStarted_ = true;
            if (stage::Scene* scene = makeLoadingScene()) {
                stage::Director::getInstance().replaceScene(scene);
            }
        });
        break;
    case kGiftboxCloseTag:
        close();
        break;
    default:
        break;
    }
}
