#include "level/GuidUi.h"

#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "profile/UserData.h"
#include "stage/ColorLayer.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ScaleActions.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/armature/ArmatureDataManager.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Panel.h"
#include "stage/ui/TextLabel.h"
#include "stage/ui/TouchGroup.h"

#include <algorithm>

namespace {

constexpr const char* kLayoutFile = "UI/guidUi_1.json";
constexpr const char* kLayoutKey = "guidUi_1.json";
constexpr const char* kFingerFile = "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson";
constexpr const char* kFingerPage = "guid_finger";
constexpr const char* kShotNotice = "shoot_the_first_bubble";
constexpr std::uint8_t kBackdropOpacity = 200;
constexpr float kPressTime = 0.03f;
constexpr float kPressedFactor = 0.8f;
constexpr int kPressActionTag = 0x6D1D;

void setShown(stage::Widget* widget, bool shown) {
    if (widget) {
        widget->setVisible(shown);
    }
}

void setTouchable(stage::Widget* widget, bool touchable) {
    if (widget) {
        widget->setTouchEnabled(touchable);
    }
}

} // namespace

GuidUi* GuidUi::create() {
    return stage::createAutoreleased<GuidUi>();
}

GuidUi::~GuidUi() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
}

bool GuidUi::init() {
    if (!Layer::init()) {
        return false;
    }
    stage::ColorLayer* backdrop = stage::ColorLayer::create(stage::Color4B{0, 0, 0, kBackdropOpacity});
    addChild(backdrop, 0, kGuidBackdropTag);

    stage::Widget* layout = stage::LayoutReader::getInstance().widgetFromFile(kLayoutFile);
    if (!layout) {
        return false; // the layout reader has said why
    }
    group_ = stage::TouchGroup::create();
    group_->addWidget(layout);
    // The guide is drawn for the playing area, which side bars push to the middle of wide screens;
    // on tall screens it stays in the middle of the height.
    const stage::Director& director = stage::Director::getInstance();
    const stage::Size visible = director.getVisibleSize();
    GlobalData* global = GlobalData::sharedGlobalData();
    group_->setPosition(global->getIsSideBar() ? (visible.width - global->getPlayAreaWidth()) / 2 : 0.0f,
                        std::max(0.0f, (visible.height - director.getDesignResolutionSize().height) / 2));
    addChild(group_);

    notice_ = dynamic_cast<stage::TextLabel*>(widget("guid_notice"));
    skip_ = widget("guid_skip_pic");
    if (!notice_ || !skip_) {
        STAGE_LOG_WARN("level", "%s: no %s; the guide cannot show its pages", kLayoutFile,
                       notice_ ? "widget guid_skip_pic" : "text label guid_notice");
        return false;
    }
    skip_->setTouchEnabled(true);
    skip_->setTouchEventCallback(
        [this](stage::Widget*, stage::WidgetTouchEvent event) { pannelTouchEvent(event); });
    skipScale_ = skip_->getScale();

    // Only a guide that can be shown holds the pause button and the back key: one that failed to
    // build would leave them dead for the whole attempt.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    level_ = UserData::sharedUserData()->getCurrentLevel();
    if (!stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kFingerFile)) {
        STAGE_LOG_WARN("level", "%s: not loaded; finger pages show no finger", kFingerFile);
    }
    refreshShow();
    return true;
}

stage::Widget* GuidUi::widget(const char* name) const {
    return group_ ? group_->findWidgetByName(name) : nullptr;
}

void GuidUi::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    stage::NotificationCenter::getInstance().addObserver(this, kShotNotice,
                                                         [this](stage::Ref*) { closeGuidCallback(); });
    // A guide without pages is already closing; opening it over its closing action would fight it.
    stage::LayoutActionManager& actions = stage::LayoutActionManager::getInstance();
    if (!finishing_) {
        // Without its opening action the guide simply shows at once (the manager has said why).
        (void)actions.playAction(kLayoutKey, "Add");
    } else if (!actions.isActionPlaying(kLayoutKey, "Remove")) {
        close(); // it ran out of pages before it had a parent and could not play its closing action
    }
}

void GuidUi::onExit() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    Layer::onExit();
}

void GuidUi::refreshShow() {
    const std::vector<GUIDITEM>& pages = UiConfig::getInstance()->getGuidPicArray(level_).picarray;
    if (page_ < 0 || static_cast<std::size_t>(page_) >= pages.size()) {
        finishing_ = true;
        const bool playing =
            stage::LayoutActionManager::getInstance().playAction(kLayoutKey, "Remove", [this] { close(); });
        if (!playing) {
            close(); // the manager has said what is missing; the guide must not stay up
        }
        return;
    }
    const GUIDITEM& page = pages[static_cast<std::size_t>(page_)];
    if (page.picname == kFingerPage) {
        showFingerPage();
    } else {
        showTextPage(page);
    }
}

void GuidUi::showFingerPage() {
    setShown(widget("guid_main_pannel_pic"), false);
    setShown(skip_, false);
    setShown(widget("guid_finger_flag"), false);
    setTouchable(widget("guid_main_pannel"), false);
    setTouchable(widget("guid_pannal_root"), false);
    if (auto* panel = dynamic_cast<stage::Panel*>(widget("guid_main_pannel"))) {
        panel->removeBackgroundColor();
    }
    if (finger_) {
        return; // two finger pages in a row keep the finger that is already pointing
    }
    finger_ = stage::Armature::create("tutorialFinger");
    if (!finger_) {
        return; // the armature manager has said why; the page still lets the shot through
    }
    const stage::Director& director = stage::Director::getInstance();
    const stage::Size visible = director.getVisibleSize();
    finger_->setPosition(director.getVisibleOrigin() + stage::Vec2{visible.width / 2, visible.height / 2});
    addChild(finger_);
    finger_->getAnimation()->play("add");
}

void GuidUi::showTextPage(const GUIDITEM& page) {
    notice_->setText(page.noticestr);
    if (page.fontsize > 0) { // a page without a size keeps the layout's
        notice_->setFontSize(static_cast<float>(page.fontsize));
    }
    for (const GUIDPARAM& guide : UiConfig::getInstance()->getGuidParams()) {
        for (const GUIDITEM& other : guide.picarray) {
            if (other.picname != kFingerPage) {
                setShown(widget(other.picname.c_str()), false);
            }
        }
    }
    stage::Widget* picture = widget(page.picname.c_str());
    if (!picture) {
        STAGE_LOG_WARN("level", "%s: no widget %s for a page of level %d", kLayoutFile, page.picname.c_str(),
                       level_);
    }
    setShown(picture, true);
}

void GuidUi::closeGuidCallback() {
    stage::LayoutActionManager::getInstance().stopAction(kLayoutKey, "Add");
    if (finishing_) {
        return; // the closing action is running and closes the overlay when it ends
    }
    if (finger_) {
        finger_->getAnimation()->stop();
        finger_->stopAllActions();
        finger_->removeFromParent();
        finger_ = nullptr;
    }
    close();
}

void GuidUi::close() {
    // Removal releases through the release pool, so this overlay lives to the end of the frame.
    removeFromParent();
    UserData::sharedUserData()->setIsYingdaoEnd(true);
}

void GuidUi::scaleSkip(float scale) {
    skip_->stopActionByTag(kPressActionTag);
    stage::Action* action = stage::ScaleTo::create(kPressTime, scale);
    action->setTag(kPressActionTag);
    skip_->runAction(action);
}

void GuidUi::pannelTouchEvent(stage::WidgetTouchEvent event) {
    switch (event) {
    case stage::WidgetTouchEvent::Began:
        scaleSkip(skipScale_ * kPressedFactor);
        break;
    case stage::WidgetTouchEvent::Moved:
        break;
    case stage::WidgetTouchEvent::Cancelled:
        scaleSkip(skipScale_);
        break;
    case stage::WidgetTouchEvent::Ended:
        scaleSkip(skipScale_);
        if (finishing_) {
            break; // a second press on the last page would start the closing action over
        }
        SoundControl::sharedSoundControl()->playEffect("btn");
        ++page_;
        refreshShow();
        if (stage::Node* backdrop = getChildByTag(kGuidBackdropTag)) {
            backdrop->setVisible(false);
        }
        break;
    }
}
