/*
 * Runs one attempt at a level around the board it owns as a child. The board reports shots, scores
 * and removals to this layer as its delegate; the layer turns them into a shot stock, a score and
 * three goal tallies: removed, in flight and gained. Changes to these are announced through
 * advance, which asks nextStep what follows, enters the matching phase and then completes, wins or
 * offers more shots. Each frame update runs the board first and then redraws the HUD from the
 * counters. init must create the board before the HUD, which takes its placement from it.
 */
#include "level/GameBubbleshooterLayer.h"

#include "board/Bubble.h"
#include "board/BubbleKind.h"
#include "board/MapLayer.h"
#include "bridge/OpJni.h"
#include "data/BubbleData.h"
#include "data/DownData.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "field/BubbleDown.h"
#include "field/DownBubbleLayer.h"
#include "level/FlightPaths.h"
#include "level/GuidUi.h"
#include "level/LevelDialogs.h"
#include "level/LevelHud.h"
#include "level/LevelScene.h"
#include "level/ScoreLabel.h"
#include "level/StarProgress.h"
#include "profile/UserData.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/BezierActions.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/Director.h"
#include "stage/EaseActions.h"
#include "stage/LabelAtlas.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"
#include "stage/Spawn.h"
#include "stage/UserDefault.h"
#include "stage/armature/Armature.h"
#include "stage/ui/Button.h"
#include "stage/ui/CachedAssets.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/TextLabel.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kGoalStarFile = "UI/GoalPic/GoalStar/GoalStar.ExportJson";
constexpr int kHudZOrder = 11;
constexpr int kFlightZOrder = 33;
constexpr int kExtraShotsSkill = 5;

// Clamping comes before the narrowing cast, which would otherwise wrap: 300 becomes 255 here, not
// 44.
std::uint8_t channel(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

stage::Color3B colour(int r, int g, int b) {
    return stage::Color3B{channel(r), channel(g), channel(b)};
}

// The score label styles of a table of either kind of score row.
template <class Row> std::vector<const SCOREPARAM*> scoreStyles(const std::vector<Row>& rows) {
    // The pointers lead into rows itself, so the list is usable only while that table stays alive
    // and unchanged.
    std::vector<const SCOREPARAM*> styles;
    for (const Row& row : rows) {
        styles.push_back(&row);
    }
    return styles;
}

// The armature of the last type of table whose key is key (repeated keys: the last wins), or "".
template <class Type> std::string armatureOfKey(const std::vector<Type>& table, const std::string& key) {
    std::string armature;
    for (const Type& type : table) {
        if (type.key == key) {
            armature = type.armature;
        }
    }
    return armature;
}

float visibleHeight() {
    return stage::Director::getInstance().getVisibleSize().height;
}

} // namespace

GameBubbleshooterLayer* GameBubbleshooterLayer::create(int level, LevelScene* scene,
                                                       std::unique_ptr<b2World> world) {
    // Logged before the move below, after which world is null.
    STAGE_LOG_DEBUG("level", "level %d: controller created on world %p", level,
                    static_cast<void*>(world.get()));
    return stage::createAutoreleased<GameBubbleshooterLayer>(level, scene, std::move(world));
}

GameBubbleshooterLayer::GameBubbleshooterLayer() {
    // The pre-level skills apply to this attempt only: reading them clears the choice.
    preLevelSkills_ = GlobalData::sharedGlobalData()->getSlectedUiSkill();
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
}

GameBubbleshooterLayer::~GameBubbleshooterLayer() {
    // Repeats the removal of onExit for a layer that is destroyed without ever having entered a
    // scene.
    stage::NotificationCenter::getInstance().removeAllObservers(this);
}

bool GameBubbleshooterLayer::init(int level, LevelScene* scene, std::unique_ptr<b2World> world) {
    if (!Layer::init()) {
        return false;
    }
    scene_ = scene;
    // Taken before ownership moves on to the board; world_ is only a borrowed pointer and must not
    // be deleted here.
    world_ = world.get();
    board_ = MapLayer::create(level, scene, std::move(world));
    if (!board_) {
        return false;
    }
    // The board reports to this layer from here on, and buildHud below reads board_, so neither
    // can come before the null check.
    board_->setDelegate(this);
    addChild(board_, 0);
    setTag(kLevelControllerTag);
    existsFreeGetBubbles_ = false;
    stage::UserDefault::getInstance().setIntegerForKey("GAME_RESURRECTION", 0);
    buildHud();
    refreshShow();
    return true;
}

stage::Widget* GameBubbleshooterLayer::widget(const char* name) const {
    return hud_.widget(name);
}

stage::Vec2 GameBubbleshooterLayer::sideBarShift() const {
    return {board_->getSideBarShift(), 0.0f};
}

// The HUD has to be built first, since the stars, the level label, the price and the skill
// pictures are all looked up in it. A missing widget or label is skipped, and the rest is still
// set up.
void GameBubbleshooterLayer::buildHud() {
    OpJni::hiddenBanner();
    // On wide screens the HUD sits over the playing area between the side bars, as the board does.
    hud_.build(this, kHudZOrder, sideBarShift());
    placeStars();

    const UiConfig& config = *UiConfig::getInstance();
    preloadScoreLabelPictures(scoreStyles(config.getScoreParams()));
    preloadScoreLabelPictures(scoreStyles(config.getBigScoreParams()));
    const LAVEBUBBLEPARAM& shots = config.getLaveBubbleParam();
    // The text is only a placeholder: refreshShow writes the real stock at the end of init. The
    // label is a child of the board, so its position is in board coordinates.
    shotsLabel_ = stage::LabelAtlas::create("0 ", shots.atlaspng, shots.width, shots.height, '0');
    if (shotsLabel_) {
        shotsLabel_->setAnchorPoint({0.5f, 0.5f});
        shotsLabel_->setPosition(board_->getReadyPos(10));
        shotsLabel_->setScale(shots.scal);
        board_->addChild(shotsLabel_);
    }
    if (auto* levelLabel = dynamic_cast<stage::TextLabel*>(widget("main_level_l"))) {
        const MAINLVPARAM& style = config.getMainLvParam();
        levelLabel->setFontName(style.fonttype);
        levelLabel->setFontSize(static_cast<float>(style.fontsize));
        levelLabel->setColor(colour(style.colorr, style.colorg, style.colorb));
        char text[64];
        std::snprintf(text, sizeof text, "LV.%d", UserData::sharedUserData()->getCurrentLevel());
        levelLabel->setText(text);
    }
    if (stage::Widget* price = widget("add5_cornnumber")) {
        setWidgetText(price, std::to_string(config.getAdd5GoldNumber()));
    }
    // A lowered board has a negative origin, while build expects the drop as a positive number: an
    // origin y of -40 is passed as 40.
    combo_.build(this, scene_ ? scene_->getEffectsNode() : nullptr, -board_->getBoardOrigin().y);
    readLevelParameters();
    // Read after readLevelParameters, which passes the configured scales to the HUD, so that these
    // are the sizes in use; a missing picture counts as 1.
    for (std::size_t k = 0; k < 3; ++k) {
        const stage::Widget* picture = hud_.getSkillPicture(k);
        skillPictureScales_[k] = picture ? picture->getScale() : 1.0f;
    }
    hud_.bindButtons(
        [this](stage::Widget* sender, stage::WidgetTouchEvent event) { mainUseSkillCallback(sender, event); },
        [this](stage::Widget* sender, stage::WidgetTouchEvent event) { mainBtCallback(sender, event); });
    observeNotifications();
}

void GameBubbleshooterLayer::placeStars() {
    if (!stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kGoalStarFile)) {
        // Reported by the manager; the stars are then not animated.
    }
    for (int n = 1; n <= 3; ++n) {
        // A star is kept only once its slot holds it: without a slot (the HUD has named the missing
        // widget) nothing would keep it past this frame, and the star is shown lit instead.
        stage::Widget* slot = hud_.getStarSlot(n);
        stage::Armature* star = slot ? stage::Armature::create("GoalStar") : nullptr;
        starArmatures_[static_cast<std::size_t>(n - 1)] = star;
        if (star) {
            // The star is placed in its slot's own space and stays hidden until launchStar, while
            // the lit picture below is switched off as well.
            star->setPosition(getStarPosition(n));
            slot->addChild(star);
            star->setVisible(false);
        }
        hud_.showLitStar(n, false);
    }
}

void GameBubbleshooterLayer::readLevelParameters() {
    const UiConfig& config = *UiConfig::getInstance();
    const LevelData& level = *LevelData::getInstance();
    const SKILLTRIPLE& skills = config.getMainSkill();
    mainSkillIds_ = {skills.first, skills.second, skills.three};
    const std::array<float, 3> scales{skills.fscal, skills.sscal, skills.tscal};
    for (std::size_t k = 0; k < 3; ++k) {
        const int id = mainSkillIds_[k];
        // Ids come from the configuration and index the item table directly, so one outside it
        // leaves that skill without a picture set here.
        if (id >= 0 && static_cast<std::size_t>(id) < config.getSkillItems().size()) {
            hud_.showSkillPicture(k, config.getSkillItems()[static_cast<std::size_t>(id)].param[0].picpath,
                                  scales[k]);
        }
    }
    // The first matching row wins here, while armatureOfKey takes the last. Without a match the
    // picture, scales and movement names keep the values they had.
    for (const GOALMAP& row : config.getGoalMaps()) {
        if (row.key == level.getGoalKey()) {
            goalPicture_ = row.picpath;
            goalPictureScale_ = row.scal;
            goalArmatureScale_ = row.armscal;
            goalFly_ = row.fly;
            goalCollect_ = row.collect;
            break;
        }
    }
    // Kind 0 finds its flying armature among the tiles and kinds 1 and 2 among the bubbles. For
    // other kinds the name stays empty, which makes showRemoveBubble start no flight.
    goalKind_ = level.getGoalType();
    goalArmature_.clear();
    if (goalKind_ == 0) {
        goalArmature_ = armatureOfKey(DownData::SharedDownDate()->GetDownDate(), level.getGoalKey());
    } else if (goalKind_ == 1 || goalKind_ == 2) {
        goalArmature_ = armatureOfKey(BubbleData::SharedBubbleDate()->GetBubbleDate(), level.getGoalKey());
    }
    goalNumber_ = level.getGoalNumber();
    starThresholds_ = {level.getStar1(), level.getStar2(), level.getStar3()};
    // The gift box's shots belong to the attempt it opened for: taken here, they cannot follow
    // the player into later levels that show no gift box.
    GlobalData& global = *GlobalData::sharedGlobalData();
    // A level of 30 shots with 3 from the gift box and the second pre-level skill chosen starts
    // with 38.
    ballNumber_ =
        level.getBallNumber() + global.getGiftBubbleNum() + (preLevelSkills_[1] ? kExtraShotsSkill : 0);
    global.setGiftBubbleNum(0);
}

// ---------------------------------------------------------------------------------------------
// The frame and the touches

void GameBubbleshooterLayer::update(float dt) {
    // The board moves first, so the end of its set-up is noticed in the same frame and refreshShow
    // at the end draws what that frame changed.
    board_->update(dt);
    // Entering Playing makes this condition false, so the guide is not opened again on later
    // frames.
    if (phase_ == LevelPhase::SettingUp && board_->getIsSetUpFinished()) {
        allInitedStep();
        enterPhase(LevelPhase::Playing);
    }
    // Giving up in the out-of-shots offer opens the result there, not here.
    if (phase_ == LevelPhase::Offering && hasChildOrSceneChild(kResultDialogTag)) {
        enterPhase(LevelPhase::Over);
    }
    refreshShow();
}

void GameBubbleshooterLayer::allInitedStep() {
    if (!UiConfig::getInstance()->getHaveGuid(UserData::sharedUserData()->getCurrentLevel())) {
        return;
    }
    // An overlay that cannot be built has said why; the level is played without it.
    if (GuidUi* guide = GuidUi::create()) {
        addChild(guide, kGuidUiZOrder, kGuidUiTag);
    }
}

bool GameBubbleshooterLayer::onTouchBegan(stage::Touch* touch) {
    return board_->onTouchBegan(touch);
}

void GameBubbleshooterLayer::onTouchMoved(stage::Touch* touch) {
    board_->onTouchMoved(touch);
}

void GameBubbleshooterLayer::onTouchEnded(stage::Touch* touch) {
    board_->onTouchEnded(touch);
}

void GameBubbleshooterLayer::onExit() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    stage::purgeCachedAssets();
    Layer::onExit();
}

// ---------------------------------------------------------------------------------------------
// Shots

void GameBubbleshooterLayer::reduceBubble(int n) {
    // A tile goal is recounted before the shot is charged. ShotSpent is raised last, so that
    // nextStep judges the reduced stock.
    checkGameCollect();
    cleanUseSkillFlag();
    stage::NotificationCenter::getInstance().postNotification("shoot_the_first_bubble");
    playEffect("shoot");
    ballNumber_ -= n;
    if (shotsLabel_) {
        shotsLabel_->setString(std::to_string(ballNumber_));
    }
    colourShotsLabel();
    advance(LevelMoment::ShotSpent);
}

void GameBubbleshooterLayer::colourShotsLabel() {
    if (!shotsLabel_) {
        return;
    }
    // The first row whose num exceeds the stock applies, so the rows must ascend: with rows 5, 10
    // and 99, a stock of 7 or of exactly 5 uses row 10. A stock no row exceeds keeps the style it
    // had.
    for (const LAVEBUBBLECOLOR& row : UiConfig::getInstance()->getLaveBubbleColors()) {
        if (ballNumber_ < row.num) {
            shotsLabel_->setColor(colour(row.colorr, row.colorg, row.colorb));
            shotsLabel_->setScaleX(row.scalx);
            shotsLabel_->setScaleY(row.scaly);
            return;
        }
    }
}

stage::Size GameBubbleshooterLayer::getUpPannelSize() const {
    const stage::Widget* panel = hud_.getGoalPanel();
    // Without the panel the size is zero, so callers must be ready for an empty area.
    return panel ? panel->getContentSize() : stage::Size{};
}

// ---------------------------------------------------------------------------------------------
// Scores

void GameBubbleshooterLayer::addBubbleScore(int points, const stage::Vec2& position, Bubble*) {
    // Ten points at combo 3 with the third pre-level skill give 10 * 3 * 2 = 60; a combo of 0
    // leaves the points as they are instead of wiping them out.
    int p = points;
    if (comboCount_ > 0) {
        p *= comboCount_;
    }
    if (preLevelSkills_[2]) {
        p *= 2;
    }
    score_ += p;
    // The position arrives in board coordinates, and the label belongs to this layer, so the
    // board's origin is added.
    showScoreLabel(this, p, position + board_->getBoardOrigin(),
                   scoreStyles(UiConfig::getInstance()->getScoreParams()));
}

void GameBubbleshooterLayer::addBigBubbleScore(int points, const stage::Vec2& position) {
    // Neither the combo nor the doubling skill applies to these points.
    score_ += points;
    showScoreLabel(this, points, position + board_->getBoardOrigin(),
                   scoreStyles(UiConfig::getInstance()->getBigScoreParams()));
}

int GameBubbleshooterLayer::getStarNum() const {
    return starsForScore(score_, starThresholds_[0], starThresholds_[1], starThresholds_[2]);
}

// Runs every frame; the starShown_ flags let each star start only once. If one shot lifts the
// score past all three thresholds, stars 3 and 2 start on this refresh and star 1 on the next.
void GameBubbleshooterLayer::refreshStars() {
    // The stars that rise are the stars earned: a threshold no score earns never shows one.
    const int earned = getStarNum();
    if (earned >= 3 && !starShown_[2]) {
        starShown_[2] = true;
        launchStar(3);
    }
    // At most one of the lower two starts per refresh: star 1 follows on the next one.
    if (earned >= 2 && !starShown_[1]) {
        starShown_[1] = true;
        launchStar(2);
    } else if (earned >= 1 && !starShown_[0]) {
        starShown_[0] = true;
        launchStar(1);
    }
    hud_.showBarPercent(progressPercent(score_, starThresholds_[0], starThresholds_[1], starThresholds_[2]));
}

// Expects n from 1 to 3. A star without an armature has nothing to fly, so its lit picture is
// shown at once.
void GameBubbleshooterLayer::launchStar(int n) {
    musicStarBegin();
    stage::Armature* star = starArmatures_[static_cast<std::size_t>(n - 1)];
    if (!star) {
        hud_.showLitStar(n, true);
        return;
    }
    const FlightPath flight = starFlight(star->getPosition(), visibleHeight());
    star->setVisible(true);
    // Set before the first movement plays, so that its "to_fly" event cannot be missed; that event
    // switches the star from appearing to flying.
    star->getAnimation()->setFrameEventCallFunc([star](stage::Bone*, const std::string& event, int, int) {
        if (event == "to_fly") {
            star->getAnimation()->play("goalStar_fly");
        }
    });
    star->getAnimation()->play("goalStar_add");
    // The star keeps the size it grew to while it flies to its slot.
    star->runAction(stage::Sequence::create({
        stage::EaseSineOut::create(stage::ScaleBy::create(1.0f, 1.5f)),
        stage::Spawn::create(stage::BezierTo::create(flight.duration, flight.path),
                             stage::ScaleBy::create(flight.duration, 1.0f)),
        stage::CallFunc::create([this, star] {
            playEffect("star_lighten");
            star->getAnimation()->play("goalStar_get");
        }),
    }));
}

// Everything shown is written anew from the counters, so code that changes a counter needs no HUD
// call of its own for the change to appear by the next frame.
void GameBubbleshooterLayer::refreshShow() {
    hud_.showScore(score_);
    refreshStars();
    hud_.showGoal(gainGoalNum_, goalNumber_);
    hud_.showGoalPicture(goalPicture_, goalPictureScale_);
    refreshSkills();
    if (shotsLabel_) {
        shotsLabel_->setString(std::to_string(ballNumber_));
    }
}

void GameBubbleshooterLayer::refreshSkills() {
    for (std::size_t k = 0; k < 3; ++k) {
        // A negative stock is treated as none, both on the HUD and in the stored count.
        const int count = std::max(0, GlobalData::sharedGlobalData()->GetXXSkillNum(mainSkillIds_[k]));
        mainSkillCounts_[k] = count;
        hud_.showSkillCount(k, count);
    }
}

// ---------------------------------------------------------------------------------------------
// Goals

bool GameBubbleshooterLayer::isGoalObject(const Bubble& bubble, bool gemCoresOnly) const {
    // A tile goal asks whether the grid has an item at the bubble's cell, whatever the bubble is.
    // An armature goal compares names. A gem goal takes every gem piece, or only the piece with
    // cellI 0 when gemCoresOnly is set.
    switch (goalKind_) {
    case 0:
        return board_->grid().itemAt(bubble.getRowIndex(), bubble.getColumnIndex()) != nullptr;
    case 1:
        return bubble.getData().armature == goalArmature_;
    case 2:
        return bubble.getData().kind == kKindGem && (!gemCoresOnly || bubble.getData().cellI == 0);
    default:
        return false;
    }
}

void GameBubbleshooterLayer::sureRemoveBubble(Bubble* bubble) {
    // An index of -1 means the bubble has no cell in the grid, so it can neither cover a tile nor
    // count here.
    if (!bubble || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1) {
        return;
    }
    // Only a gem's core counts towards the win; every gem flies (below).
    if (isGoalObject(*bubble, true)) {
        ++signGainGoal_;
    }
    // Raised for ordinary bubbles too, not only for goal objects.
    advance(LevelMoment::Removed);
}

// Has to be called while the bubble still carries its cell, because both the goal test and the
// start of the flight are worked out from its row and column.
void GameBubbleshooterLayer::showRemoveBubble(Bubble* bubble) {
    if (!bubble || goalArmature_.empty() || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1 ||
        board_->getIsLevelCompleted() || !isGoalObject(*bubble, false)) {
        return;
    }
    if (goalKind_ == 2) {
        playEffect("catsave");
    }
    startGoalFlight(board_->getPosByRowAndCol(bubble->getRowIndex(), bubble->getColumnIndex()));
}

void GameBubbleshooterLayer::startGoalFlight(const stage::Vec2& start) {
    // Counted before the armature is tried, so the tally of started flights also includes one that
    // lands at once for want of a picture.
    ++startedGoalNum_;
    stage::Armature* flight = stage::Armature::create(goalArmature_);
    if (!flight) {
        // Without its picture the goal object arrives at once, so the goal still counts.
        landGoalFlight(nullptr);
        return;
    }
    // start is in board coordinates, but the flight is a child of this layer and is aimed at a
    // target outside the board.
    const stage::Vec2 s = start + board_->getBoardOrigin();
    flight->setPosition(s);
    addChild(flight, kFlightZOrder);
    // The goal picture's world position already carries the HUD's side-bar shift.
    const FlightPath way = goalFlight(s, getTargetPosition(), visibleHeight());
    // The two scale steps fill exactly this time, d/3 + d/1.5 = d: a flight of 1.5 seconds keeps
    // its size for 0.5 and then takes 1.0 to reach half the goal scale.
    const float d = way.duration;
    // The wait comes on top of the flight: a "zuanshi" with d = 1.5 lands after 1.8 seconds.
    const float wait = goalArmature_ == "star" ? 1.0f : (goalArmature_ == "zuanshi" ? 0.3f : 0.0f);
    flight->getAnimation()->play(goalFly_);
    flight->runAction(stage::Sequence::create({
        stage::DelayTime::create(wait),
        stage::Spawn::create(
            stage::EaseSineOut::create(stage::BezierTo::create(d, way.path)),
            stage::Sequence::create(stage::ScaleTo::create(d / 3.0f, flight->getScale()),
                                    stage::ScaleTo::create(d / 1.5f, goalArmatureScale_ * 0.5f))),
        stage::CallFunc::create([this, flight] { landGoalFlight(flight); }),
    }));
}

// Accepts null for a goal object that had no armature; the sound and the counting still happen.
void GameBubbleshooterLayer::landGoalFlight(stage::Armature* flight) {
    playEffect("collect");
    // Tile goals are not added up by landings: the delayed recount below reads their number from
    // the grid.
    if (goalKind_ != 0) {
        addGainGoalNumber(1);
    }
    scheduleOnce([this](float) { checkGameCollect(); }, "checkGameCollect", 0.1f);
    if (!flight) {
        return;
    }
    // The armature stays on screen until its collect movement raises "end". This handler replaces
    // any earlier one and is set before that movement starts.
    flight->getAnimation()->setFrameEventCallFunc([flight](stage::Bone*, const std::string& event, int, int) {
        if (event == "end") {
            flight->stopAllActions();
            flight->removeFromParent();
        }
    });
    flight->getAnimation()->play(goalCollect_);
}

void GameBubbleshooterLayer::checkGameCollect() {
    if (goalKind_ != 0) {
        return;
    }
    // The count is replaced, not increased, so repeated calls do no harm. Adding 0 afterwards
    // serves only to raise Landed with the new number.
    gainGoalNum_ = countUncoveredTiles();
    addGainGoalNumber(0);
}

int GameBubbleshooterLayer::countUncoveredTiles() const {
    int uncovered = 0;
    // With 10 tiles on valid cells and bubbles over 4 of them the result is 6. The position is
    // checked first, so that the grid is never asked about a cell outside it.
    for (const DOWNDATA& tile : LevelData::getInstance()->getTiles()) {
        if (IsValidPos(tile.x, tile.y) && !board_->grid().bubbleAt(tile.x, tile.y)) {
            ++uncovered;
        }
    }
    return uncovered;
}

void GameBubbleshooterLayer::popStarNumber() {
    if (goalKind_ != 0) {
        return;
    }
    // Takes one tile back out of all three tallies, which have to fall together or nextStep would
    // compare numbers that no longer match. None of them drops below zero.
    if (signGainGoal_ > 0) {
        --signGainGoal_;
    }
    if (startedGoalNum_ > 0) {
        --startedGoalNum_;
    }
    addGainGoalNumber(-1);
}

// The sum is floored at zero, so -1 on a count of 0 leaves 0. Landed is raised even when the
// number did not change.
void GameBubbleshooterLayer::addGainGoalNumber(int n) {
    gainGoalNum_ = std::max(0, gainGoalNum_ + n);
    advance(LevelMoment::Landed);
}

stage::Vec2 GameBubbleshooterLayer::getTargetPosition() const {
    const stage::Widget* picture = hud_.getGoalPicture();
    const stage::Widget* panel = hud_.getGoalPanel();
    // Without the picture, the panel or two levels of parents there is nothing to convert from,
    // and flights are aimed at the zero point.
    if (!picture || !panel || !picture->getParent() || !picture->getParent()->getParent()) {
        return {};
    }
    const stage::Vec2 world = picture->getParent()->getParent()->convertToWorldSpace(picture->getPosition());
    const stage::Size size = panel->getContentSize();
    // With a visible height of 960 and a panel of 200 by 100, this adds (100, 910) to the
    // converted point.
    return world + stage::Vec2{size.width / 2, visibleHeight() - size.height / 2};
}

// The result is an offset in the slot's space, whose origin is where the flight ends. With a
// visible height of 960 and a converted point of (300, 900) it is (-300, -1380); if an ancestor is
// missing, it is (0, -480).
stage::Vec2 GameBubbleshooterLayer::getStarPosition(int n) const {
    const stage::Widget* slot = hud_.getStarSlot(n);
    stage::Node* parent = slot ? slot->getParent() : nullptr;
    stage::Node* grand = parent ? parent->getParent() : nullptr;
    stage::Node* great = grand ? grand->getParent() : nullptr;
    const stage::Vec2 world = great ? great->convertToWorldSpace(slot->getPosition()) : stage::Vec2{};
    return stage::Vec2{0.0f, -visibleHeight() / 2} - world;
}

// ---------------------------------------------------------------------------------------------
// The end

void GameBubbleshooterLayer::gameOver() {
    // Bubbles that fall lay tiles bare without a flight and so without a recount: a tile goal met by
    // the last shot's fall is counted here, or it would end as lost.
    if (goalKind_ == 0) {
        // Assigned directly, because checkGameCollect would also raise Landed and have the level
        // judged before AtRest.
        gainGoalNum_ = countUncoveredTiles();
    }
    advance(LevelMoment::AtRest);
}

GoalTally GameBubbleshooterLayer::tally() const {
    // Filled by position: removed, started, gained, needed. Reordering the members of GoalTally
    // would mix up the counts without an error.
    return GoalTally{signGainGoal_, startedGoalNum_, gainGoalNum_, goalNumber_};
}

void GameBubbleshooterLayer::advance(LevelMoment moment) {
    const LevelStep step = nextStep(moment, tally(), ballNumber_, phase_);
    if (step == LevelStep::None) {
        return;
    }
    // The phase changes before the step is carried out, so that a call that comes back into
    // advance during the action is judged in the new phase.
    enterPhase(phaseAfter(step, phase_));
    GlobalData& global = *GlobalData::sharedGlobalData();
    switch (step) {
    case LevelStep::None:
    // Locking needs no action of its own: enterPhase has already closed the dialogs and returned
    // the armed skills.
    case LevelStep::Lock:
        return;
    case LevelStep::Complete:
        board_->getRuleLogic()->completiong();
        return;
    case LevelStep::Win:
        showWin();
        return;
    case LevelStep::OfferShots:
        // Stored before the offer opens, because giving up there leads straight to the result.
        global.setCurrentGainScoreandStar(score_, getStarNum());
        global.setGameWin(false);
        setAddBubblePannelVisible(true);
        return;
    }
}

void GameBubbleshooterLayer::enterPhase(LevelPhase phase) {
    // Entering the current phase again does nothing, so the clean-up below runs only on a real
    // change.
    if (phase == phase_) {
        return;
    }
    STAGE_LOG_DEBUG("level", "the attempt is %s", phaseName(phase));
    phase_ = phase;
    if (isEndLocked(phase)) {
        closePlayDialogs();
        // No shot will carry a skill armed now: it goes back to stock.
        returnArmedSkills();
    }
}

void GameBubbleshooterLayer::closePlayDialogs() {
    // The end has the screen: a pause dialog left open would offer "menu" over a won level, and
    // the result must not open over a dialog.
    if (stage::Layer* pause = getPauseLayer()) {
        OpJni::hiddenNativeAd();
        pause->removeFromParent();
    }
    // Cleared whether or not a dialog was found, so that no pointer to a removed one is kept.
    pauseLayer_ = nullptr;
    if (stage::Layer* buy = getBuyLayer()) {
        buy->removeFromParent();
    }
    buyLayer_ = nullptr;
}

void GameBubbleshooterLayer::showWin() {
    const int stars = getStarNum();
    GlobalData& global = *GlobalData::sharedGlobalData();
    global.setCurrentGainScoreandStar(score_, stars);
    // A met goal with a score below every star threshold saves nothing and is passed on as not
    // won.
    if (stars >= 1) {
        saveData(stars);
    }
    global.setGameWin(stars > 0);
    const int level = UserData::sharedUserData()->getCurrentLevel();
    // While the key is unset it reads as 5, so level 5 goes straight to the result and level 6 is
    // the first to show the prompt.
    if (stage::UserDefault::getInstance().getIntegerForKey("HAVE_RATE_LEVEL", 5) < level) {
        openEndDialog(makeRatingPrompt(), "rating prompt");
    } else {
        openResultDialog();
    }
}

// Score and stars are kept as separate bests, so a replay can raise one and leave the other: a
// score of 700 does not replace a stored 900, yet more stars are still saved.
void GameBubbleshooterLayer::saveData(int stars) {
    UserData& profile = *UserData::sharedUserData();
    const int level = profile.getCurrentLevel();
    if (profile.GetLevelScore(level) < score_) {
        profile.SetLevelScore(level, score_);
    }
    if (profile.GetLevelStarNum(level) < stars) {
        profile.SetLevelStarNum(level, stars);
    }
    // Only winning the newest open level opens another: with 12 unlocked, level 12 opens 13 and a
    // replay of level 5 opens nothing. The last configured level has no successor.
    if (level == profile.GetUnlockLevel() && level < UiConfig::getInstance()->getMaxConfigLevel()) {
        profile.SetUnlockLevel(level + 1, false);
        profile.SetUnlockLevel(level + 1, true);
    }
}

bool GameBubbleshooterLayer::useMaoQiuBubbleTool() {
    if (preLevelSkills_[0] && board_->getDownLayer()) {
        board_->getDownLayer()->addMaoQiu();
        board_->getDownLayer()->addMaoQiu();
    }
    // Reports whether the skill was chosen, even if there was no down layer to add anything to.
    return preLevelSkills_[0];
}

// ---------------------------------------------------------------------------------------------
// Combos and sounds

void GameBubbleshooterLayer::gameComb(int combo) {
    // Kept as the multiplier that addBubbleScore applies until the next report. The sound belongs
    // to a combo of exactly 5, so longer combos do not repeat it.
    comboCount_ = combo;
    if (combo == 5) {
        playEffect("5combo");
    }
    combo_.show(combo);
}

void GameBubbleshooterLayer::playEffect(const char* name) {
    SoundControl::sharedSoundControl()->playEffect(name);
}

void GameBubbleshooterLayer::musicComplete() {
    playEffect("complete");
}
void GameBubbleshooterLayer::musicBubbleRemove() {
    playEffect("eliminate");
}
void GameBubbleshooterLayer::musicShotNotRemove() {
    playEffect("noeliminate");
}
void GameBubbleshooterLayer::musicBubbleDownToBucket() {
    playEffect("b_drop_green");
}
void GameBubbleshooterLayer::musicShotLaveBubble() {
    playEffect("bonus");
}
void GameBubbleshooterLayer::musicGemBreak() {
    playEffect("gembreak");
}
void GameBubbleshooterLayer::musicRockRemove() {
    playEffect("rock");
}
void GameBubbleshooterLayer::musicLightBubbleSpark() {
    playEffect("lightning");
}
void GameBubbleshooterLayer::musicFireEndBubbleSpark() {
    playEffect("fire_end");
}
void GameBubbleshooterLayer::musicBlackHoleBlast() {
    playEffect("blackhole");
}
void GameBubbleshooterLayer::musicCollideMao(MaoQiu*) {
    playEffect("b_hit_maoqiu1");
}
void GameBubbleshooterLayer::musicCollodeBucket() {
    playEffect("canhit");
}
void GameBubbleshooterLayer::musicBubbleHitWall() {
    playEffect("wallhit");
}
void GameBubbleshooterLayer::musicSwitchBubble() {
    playEffect("switch");
}
void GameBubbleshooterLayer::musicStarBegin() {
    playEffect("starbegin");
}
// This notice and the next are accepted without playing a sound.
void GameBubbleshooterLayer::musicMaoRemove() {}
void GameBubbleshooterLayer::musicBubbleDropInBlackHole() {}

void GameBubbleshooterLayer::musicBombExplode() {
    playEffect("bomb");
    // Bombs and flames are also reported as events with a count of 1, unlike the other sounds
    // here.
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}

void GameBubbleshooterLayer::musicFlameBubble() {
    playEffect("fire");
    OpJni::onEvent("prop_fire", "prop_fire", 1);
}
