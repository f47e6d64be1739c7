/*
 * Prepares a level attempt: it shows the chosen level's number, stars and goal, and lets the
 * player switch up to three skills on before starting. The skill slots share one index, 0 to 2,
 * across skills_, iconScales_, owned_, selected_ and whirls_, and a button's tag minus its base
 * gives the same index. init() reads the skills first, because the icons' press looks and
 * selection rings need their scales. A release flips selected_ and refreshes the view, leaves for
 * the skill purchase, or closes the dialog; starting hands the selection to GlobalData and then
 * posts a notification.
 */
#include "ui/LevelBubbleeSelected.h"

#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/Scenes.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureDataManager.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/TextLabel.h"
#include "ui/LevelShooterLayer.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLayoutFile = "UI/LevelSelectUi_1.json";
constexpr int kLayoutZOrder = 18;
constexpr const char* kWhirlFile = "UI/GoalPic/UILevel_whirl/UILevel_whirl.ExportJson";
constexpr const char* kWhirlArmature = "UILevel_whirl";
constexpr const char* kWhirlMovement = "UILevel_whirl_add";
constexpr float kPressTime = 0.1f;
constexpr float kPressFactor = 0.8f;
constexpr float kClosePressShrink = 0.2f;

// The button, icon, panel and label tables are indexed by skill slot, so their entries must stay
// in the same order; kStars is indexed by star instead.
const char* const kBuyButtons[] = {"skill1_bt", "skill2_bt", "skill3_bt"};
const char* const kSkillIcons[] = {"selected_skill1_pic", "selected_skill2_pic", "selected_skill3_pic"};
const char* const kCountPanels[] = {"skill1_bt_pannel", "skill2_bt_pannel", "skill3_bt_pannel"};
const char* const kCountLabels[] = {"skill1_data", "skill2_data", "skill3_data"};
const char* const kStars[] = {"level_start_star1_2", "level_start_star2_2", "level_start_star3_2"};

void setText(stage::Widget* widget, const std::string& text) {
    if (auto* atlas = dynamic_cast<stage::AtlasLabel*>(widget)) {
        atlas->setString(text);
    } else if (auto* label = dynamic_cast<stage::TextLabel*>(widget)) {
        label->setText(text);
    }
}

void show(stage::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

DialogDef levelStartDef() {
    DialogDef def;
    def.layoutFile = kLayoutFile;
    def.layoutZOrder = kLayoutZOrder;
    def.backdrop = false;
    def.openingSound = false;
    def.pressTime = kPressTime;
    def.releaseSound.clear(); // each handler plays its own
    return def;
}

// The menu scene's level map, or null when the running scene shows none.
LevelShooterLayer* levelMapOf(stage::Node* menu) {
    return menu ? dynamic_cast<LevelShooterLayer*>(menu->getChildByTag(kLevelMapTag)) : nullptr;
}

} // namespace

LevelBubbleeSelected* LevelBubbleeSelected::create() {
    return stage::createAutoreleased<LevelBubbleeSelected>();
}

bool LevelBubbleeSelected::init() {
    if (!initDialog(levelStartDef())) {
        return false;
    }
    readSkills();
    for (int k = 0; k < 3; ++k) {
        bindButton(kBuyButtons[k], kBuyTag + k);
    }
    bindButton("level_start_bt", kStartTag);
    if (stage::Widget* closeButton = widget("level_start_close_bt")) {
        const float scale = closeButton->getScale();
        bindButton("level_start_close_bt", kCloseTag, ButtonLook{scale, scale - kClosePressShrink});
    }
    for (std::size_t k = 0; k < 3; ++k) {
        const float scale = iconScales_[k];
        bindButton(kSkillIcons[k], kSkillTag + static_cast<int>(k), ButtonLook{scale, scale * kPressFactor});
    }
    attachWhirls();
    // The level the map has chosen: its goal and the dialog's goal text and picture.
    if (!LevelData::getInstance()->InitLveleData(UserData::sharedUserData()->getCurrentLevel())) {
        STAGE_LOG_WARN("ui", "%s: level %d did not load; its goal is shown as laid out", kLayoutFile,
                       UserData::sharedUserData()->getCurrentLevel());
    }
    // Reads the shared LevelData filled just above, so it has to come after the load. A failed
    // load is logged and the dialog opens all the same.
    showGoal();
    finishSetUp();
    return true;
}

void LevelBubbleeSelected::readSkills() {
    const UiConfig& config = *UiConfig::getInstance();
    const SKILLTRIPLE& triple = config.getSelectedSkill();
    skills_ = {triple.first, triple.second, triple.three};
    iconScales_ = {triple.fscal, triple.sscal, triple.tscal};
    const std::vector<SKILLITEMS>& items = config.getSkillItems();
    for (std::size_t k = 0; k < 3; ++k) {
        // A negative stock counts as 0. The count is taken once here and refreshShow() does not
        // read the stock again, so a change made while the dialog is open does not show.
        owned_[k] = std::max(0, GlobalData::sharedGlobalData()->GetXXSkillNum(skills_[k]));
        auto* icon = dynamic_cast<stage::ImageView*>(widget(kSkillIcons[k]));
        if (!icon) {
            continue;
        }
        const int skill = skills_[k];
        // The sign is tested before the cast, since -1 as std::size_t would become a huge index.
        if (skill >= 0 && static_cast<std::size_t>(skill) < items.size()) {
            // The texture cache names a picture that fails; the icon then shows nothing.
            static_cast<void>(icon->loadPicture(items[static_cast<std::size_t>(skill)].param[0].picpath));
        } else {
            STAGE_LOG_WARN("ui", "ui_cfg.json: skill %d of slot %zu has no skillitems entry", skill, k + 1);
        }
        icon->setScale(iconScales_[k]);
    }
}

void LevelBubbleeSelected::attachWhirls() {
    if (!stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kWhirlFile)) {
        return; // the manager has said why; the icons show no selection ring
    }
    for (std::size_t k = 0; k < 3; ++k) {
        stage::Widget* icon = widget(kSkillIcons[k]);
        stage::Armature* whirl = stage::Armature::create(kWhirlArmature);
        if (!icon || !whirl) {
            continue;
        }
        const stage::Size size = icon->getContentSize();
        whirl->setPosition({size.width / 2, size.height / 2});
        // The ring keeps its own size whatever the icon's scale.
        whirl->setScale(iconScales_[k] != 0.0f ? 1.0f / iconScales_[k] : 1.0f);
        // As a child the ring is scaled by the icon as well: an icon at 0.5 gets a ring at 2.0,
        // and 0.5 * 2.0 leaves it at full size. A zero scale has no inverse, so the ring then gets
        // 1.0.
        icon->addChild(whirl);
        whirl->getAnimation()->play(kWhirlMovement);
        whirls_[k] = whirl;
    }
}

void LevelBubbleeSelected::showGoal() {
    const LevelData& level = *LevelData::getInstance();
    const UiConfig& config = *UiConfig::getInstance();
    auto* text = dynamic_cast<stage::TextLabel*>(widget("clear_label"));
    // The text is matched by goal type and the loop does not stop at a match, so the last matching
    // notice wins. Without a match the laid-out text stays.
    for (const SELECTEDNOTICE& notice : config.getSelectedNotices()) {
        if (text && notice.leveltype == level.getGoalType()) {
            text->setText(notice.noticestr);
            text->setFontSize(static_cast<float>(notice.fontsize));
        }
    }
    auto* picture = dynamic_cast<stage::ImageView*>(widget("selected_pic"));
    if (!picture) {
        return;
    }
    // The picture is matched by goal key, and here the first row wins. An unknown key leaves the
    // laid-out picture.
    const auto row = std::find_if(config.getGoalMaps().begin(), config.getGoalMaps().end(),
                                  [&](const GOALMAP& goal) { return goal.key == level.getGoalKey(); });
    if (row == config.getGoalMaps().end()) {
        return;
    }
    static_cast<void>(picture->loadPicture(row->picpath)); // the texture cache names a failure
    picture->setScale(row->scal);
    if (!row->armpath.empty()) {
        (void)stage::ArmatureDataManager::getInstance().addArmatureFileInfo(row->armpath); // logs a failure
    }
    // Tried even when armpath is empty, so a row can name an armature that is already loaded. As
    // the picture's child it takes both scales: 0.5 for scal and 2.0 for armscal show it at full
    // size.
    if (stage::Armature* armature = stage::Armature::create(row->name)) {
        const stage::Size size = picture->getContentSize();
        armature->setPosition({size.width / 2, size.height / 2});
        armature->setScale(row->armscal);
        picture->addChild(armature);
        armature->getAnimation()->play(row->static_);
    }
}

void LevelBubbleeSelected::refreshShow() {
    UserData& profile = *UserData::sharedUserData();
    const int level = profile.getCurrentLevel();
    setText(widget("level_data"), std::to_string(std::max(0, level)));
    const int stars = profile.GetLevelStarNum(level);
    // A level with 2 stars gives true, true, false. The stars are looked up with the level as it
    // is; the printed number alone is raised to at least 0.
    setStarVisible(stars >= 1, stars > 1, stars > 2);
    for (std::size_t k = 0; k < 3; ++k) {
        const int count = owned_[k];
        if (stage::Widget* buy = widget(kBuyButtons[k])) {
            // The buy button and the count exclude each other: at 0 the button shows and can be
            // pressed, from 1 on it is hidden and disabled and the panel with the number shows
            // instead.
            buy->setVisible(count < 1);
            buy->setEnabled(count < 1);
        }
        show(widget(kCountPanels[k]), count >= 1);
        stage::Widget* label = widget(kCountLabels[k]);
        show(label, count >= 1);
        setText(label, std::to_string(count));
        show(whirls_[k], selected_[k]);
    }
}

void LevelBubbleeSelected::setStarVisible(bool first, bool second, bool third) {
    show(widget(kStars[0]), first);
    show(widget(kStars[1]), second);
    show(widget(kStars[2]), third);
}

void LevelBubbleeSelected::handData() {
    // Nothing is spent here: the level takes the skills from the stock when it starts, so every
    // way between this dialog and the level that does not start it leaves the stock as it is.
    GlobalData::sharedGlobalData()->setSlectedUiSkill(selected_[0], selected_[1], selected_[2]);
}

void LevelBubbleeSelected::closelayer(stage::Ref*) {
    removeFromParent();
}

void LevelBubbleeSelected::onEnter() {
    DialogLayer::onEnter();
    // Registered on entering, not in init(), so a dialog that was made but not shown does not
    // answer the message.
    stage::NotificationCenter::getInstance().addObserver(this, "close_selected_layer",
                                                         [this](stage::Ref*) { closelayer(this); });
}

void LevelBubbleeSelected::onButtonEvent(stage::Widget* button, stage::WidgetTouchEvent event) {
    const int k = button->getTag() - kSkillTag;
    if (k < 0 || k > 2 ||
        (event != stage::WidgetTouchEvent::Ended && event != stage::WidgetTouchEvent::Cancelled)) {
        return;
    }
    const auto index = static_cast<std::size_t>(k);
    if (whirls_[index] && iconScales_[index] != 0.0f) {
        // Puts back the scale attachWhirls() chose, once the press has ended or been cancelled.
        whirls_[index]->setScale(1.0f / iconScales_[index]);
    }
}

void LevelBubbleeSelected::onButtonReleased(stage::Widget*, int tag) {
    SoundControl& sound = *SoundControl::sharedSoundControl();
    if (tag >= kSkillTag && tag < kSkillTag + 3) {
        const auto index = static_cast<std::size_t>(tag - kSkillTag);
        if (owned_[index] > 0) {
            selected_[index] = !selected_[index];
            sound.playEffect("selectprop");
            refreshShow();
            setBusy(false); // the player may go on switching skills
        } else {
            sound.playEffect("btn");
            askToBuy(index);
        }
        return;
    }
    sound.playEffect("btn");
    if (tag >= kBuyTag && tag < kBuyTag + 3) {
        askToBuy(static_cast<std::size_t>(tag - kBuyTag));
    } else if (tag == kStartTag) {
        // Handed over only once "Remove" is over: a dialog taken away while it plays (the back
        // key) starts nothing and hands nothing over.
        close([this] {
            // The selection has to be in GlobalData before the message goes out, so that whoever
            // answers it finds this dialog's choice.
            handData();
            stage::NotificationCenter::getInstance().postNotification("selected_play_msg");
        });
    } else if (tag == kCloseTag) {
        closeThroughMap();
    }
}

void LevelBubbleeSelected::askToBuy(std::size_t slotIndex) {
    // Set before the message, so that its receiver can read which skill is wanted. The selection
    // is not handed over on this path.
    GlobalData::sharedGlobalData()->setBuySkillType(skills_[slotIndex]);
    stage::NotificationCenter::getInstance().postNotification("selected_addskill_msg");
    // Comes last: leaving the parent may destroy the dialog, so no member may be touched after it,
    // here or in the caller.
    removeFromParent();
}

void LevelBubbleeSelected::closeThroughMap() {
    // The map keeps a pointer to its level start dialog: it closes the dialog itself.
    stage::Node* menu = mainScene_;
    if (!menu) {
        stage::Scene* running = stage::Director::getInstance().getRunningScene();
        menu = running ? running->getChildByTag(kMainBubbleSceneTag) : nullptr;
    }
    LevelShooterLayer* map = levelMapOf(menu);
    // A true result means the map has taken the closing over. With no map, or one that returns
    // false, the dialog closes itself.
    if (map && map->closelayer(this)) {
        return;
    }
    close();
}
