// The tutorial overlay over a real level: its text pages keep every finger from the board and are
// turned by the skip button, its finger pages let the player aim and shoot through them, and the
// first shot closes it and ends the tutorial.

#include "level/GuidUi.h"

#include "data/UiConfig.h"
#include "stage/ColorLayer.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Panel.h"
#include "stage/ui/TextLabel.h"
#include "support/LevelHarness.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

using board_test::LevelBuilder;
using board_test::LevelHarness;

namespace {

// The guide written by useGuide and the level opened below must carry the same number, or the
// overlay would not find its pages.
constexpr int kLevel = 901;
const char* const kBlueRow = "lan lan lan lan lan lan lan lan lan lan lan";
// Each page is one JSON object. Tests join them with commas to form the guide's page array, and
// the guid_finger picture makes a page a finger page.
const char* const kFinger = R"({"picname": "guid_finger", "fontsize": 28, "noticestr": "Drag to aim"})";
const char* const kStars = R"({"picname": "guid_pic2", "fontsize": 26, "noticestr": "Uncover the stars"})";

// useGuide has to run before the level is opened, because the controller adds the overlay while
// the level starts.
class GuidUiTest : public ::testing::Test {
protected:
    // The game's configuration with pages as the guide of the test level; level 1 keeps its own
    // guide, whose pictures a text page of another level must hide.
    void useGuide(const std::string& pages) {
        // Starts from the configuration in the resources directory, appends one guide and writes
        // the result through the harness, so the rest of the settings stay as they are. A failed
        // ASSERT in here leaves this helper but not the calling test.
        std::ifstream in(LevelHarness::resourcesDir() + "/UI/ui_cfg.json", std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        rapidjson::Document config;
        config.Parse(text.c_str(), text.size());
        ASSERT_TRUE(config.IsObject());
        rapidjson::Document guide(&config.GetAllocator());
        // An empty pages string gives an empty array, which is still a valid guide.
        guide.Parse(("{\"level\": " + std::to_string(kLevel) + ", \"picarray\": [" + pages + "]}").c_str());
        ASSERT_TRUE(guide.IsObject()) << pages;
        rapidjson::Value& guides = config["guid_param"];
        // The deep copy takes its memory from config's allocator, so the array element lives as
        // long as config does.
        guides.PushBack(rapidjson::Value(guide, config.GetAllocator()), config.GetAllocator());
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        config.Accept(writer);
        h.writeFile("UI/ui_cfg.json", out.GetString());
        // The configuration is kept in a singleton, so the new file has no effect until it is
        // loaded again.
        ASSERT_TRUE(UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json"));
    }

    // Opens the test level and returns the overlay its level controller added once it was playable.
    GuidUi* openWithGuide() {
        EXPECT_TRUE(h.open(LevelBuilder().row(0, kBlueRow).ballNumber(10).shots({"hong"}), kLevel));
        EXPECT_TRUE(h.untilPlayable());
        // Gives the controller one more frame to add the overlay after the level became playable.
        h.frames(1);
        // Null when there is no child with this tag or it is not a GuidUi, so callers assert the
        // result.
        return dynamic_cast<GuidUi*>(h.controller->getChildByTag(kGuidUiTag));
    }
    // Opens the test level and puts a new overlay in place of the controller's, to watch it from
    // its first frame.
    GuidUi* openWithNewGuide() {
        openWithGuide();
        // The controller's overlay has already run for some frames. Removing it first also keeps
        // two nodes from sharing the tag.
        h.controller->removeChildByTag(kGuidUiTag);
        GuidUi* guide = GuidUi::create();
        if (guide) {
            h.controller->addChild(guide, 100, kGuidUiTag);
        }
        h.frames(1);
        return guide;
    }

    // Looks the overlay up by tag because a pointer kept by a test may dangle once the overlay has
    // been removed.
    bool overlayUp() const { return h.controller->getChildByTag(kGuidUiTag) != nullptr; }
    static bool ended() { return UserData::sharedUserData()->getIsYingdaoEnd(); }
    static bool playing(const char* action) {
        return stage::LayoutActionManager::getInstance().isActionPlaying("guidUi_1.json", action);
    }
    // A missing node counts as hidden, so an EXPECT_FALSE on this also passes when the widget does
    // not exist.
    static bool shown(const stage::Node* node) { return node && node->isVisible(); }
    // Turns the middle of the node's own box into world coordinates, the space in which h.tap is
    // given its point. The node must not be null.
    static stage::Vec2 centreOf(const stage::Node* node) {
        const stage::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // A finger aiming at the field over the launcher and let go.
    void shoot() { h.tap({h.board->getReadyPos(1).x, 900.0f}); }
    void pressSkip(GuidUi& guide) { h.tap(centreOf(guide.widget("guid_skip_pic"))); }
    // Counts button sounds since the harness started, so a press that is ignored shows as an
    // unchanged number.
    int btnPlays() {
        int n = 0;
        for (const std::string& call : h.backend().nullAudio().calls()) {
            n += call.find("playEffect") == 0 && call.find("/btn.") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    LevelHarness h;
};

TEST_F(GuidUiTest, AGuideOfOnlyAFingerPageKeepsItsBackdropAndLetsTheFirstShotThroughToCloseIt) {
    useGuide(kFinger);
    GuidUi* guide = openWithGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLevel(), kLevel);
    EXPECT_FALSE(ended()) << "building the guide starts the tutorial";
    EXPECT_TRUE(shown(guide->getChildByTag(kGuidBackdropTag)));
    EXPECT_FALSE(shown(guide->widget("guid_skip_pic")));
    EXPECT_FALSE(shown(guide->widget("guid_main_pannel_pic")));
    EXPECT_FALSE(shown(guide->widget("guid_finger_flag")));
    auto* panel = dynamic_cast<stage::Panel*>(guide->widget("guid_main_pannel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->hasBackgroundColor());
    ASSERT_NE(guide->getFinger(), nullptr);
    EXPECT_EQ(guide->getFinger()->getAnimation()->getCurrentMovementID(), "add");
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    EXPECT_EQ(guide->getFinger()->getPosition(), (stage::Vec2{visible.width / 2, visible.height / 2}));

    // 120 frames without a touch must not close the guide.
    h.frames(120); // the guide waits for the shot, however long it takes
    EXPECT_TRUE(overlayUp());
    shoot();
    // The ball number falls from 10 to 9 by the same touch that closes the guide, so the touch
    // served both. The guide pointer must not be used after this.
    EXPECT_EQ(h.controller->getBallNumber(), 9) << "the finger page let the shot through";
    EXPECT_FALSE(overlayUp());
    EXPECT_TRUE(ended());
}

TEST_F(GuidUiTest, ATextPageKeepsTapsFromTheBoardAndItsSkipButtonTurnsToTheFingerPage) {
    useGuide(std::string(kStars) + "," + kFinger);
    GuidUi* guide = openWithGuide();
    ASSERT_NE(guide, nullptr);
    auto* notice = dynamic_cast<stage::TextLabel*>(guide->widget("guid_notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "Uncover the stars");
    EXPECT_FLOAT_EQ(notice->getFontSize(), 26.0f);
    EXPECT_TRUE(shown(guide->widget("guid_pic2")));
    EXPECT_FALSE(shown(guide->widget("guid_pic1"))) << "level 1's picture stays hidden on another level";
    EXPECT_EQ(guide->getFinger(), nullptr);

    // The same tap that shoots on a finger page must leave the ball number at 10 here.
    shoot();
    EXPECT_EQ(h.controller->getBallNumber(), 10) << "a tap on a text page is the guide's";
    EXPECT_TRUE(overlayUp());

    pressSkip(*guide);
    EXPECT_EQ(h.controller->getBallNumber(), 10) << "the skip press must not shoot";
    EXPECT_EQ(btnPlays(), 1);
    // Pages count from 0, so 1 is the finger page that follows the text page.
    EXPECT_EQ(guide->getPage(), 1);
    // Unlike a guide that begins with its finger page, one that turns to it loses the backdrop.
    EXPECT_FALSE(shown(guide->getChildByTag(kGuidBackdropTag)));
    EXPECT_NE(guide->getFinger(), nullptr);
    // Turning a page does not end the tutorial. That waits for the overlay to close.
    EXPECT_FALSE(ended());

    shoot();
    EXPECT_EQ(h.controller->getBallNumber(), 9);
    EXPECT_FALSE(overlayUp());
    EXPECT_TRUE(ended()) << "pause and back work again";
}

TEST_F(GuidUiTest, AShotWhileTheLastPageClosesStopsTheOpeningOnlyAndTheClosingActionStillRemovesIt) {
    useGuide(kStars);
    GuidUi* guide = openWithNewGuide();
    ASSERT_NE(guide, nullptr);
    h.frames(16); // the panel has grown in; the pointing glove is still coming
    // The guide has a single page, so this press moves the page to 1, past the last, and starts
    // the closing.
    pressSkip(*guide);
    EXPECT_TRUE(guide->getIsFinishing());
    // Both actions must run at once here, or the check that the shot stops just one of them would
    // be empty.
    ASSERT_TRUE(playing("Add")) << "the test needs the opening still running";
    ASSERT_TRUE(playing("Remove"));

    pressSkip(*guide); // a second press while closing changes nothing
    EXPECT_EQ(guide->getPage(), 1);
    EXPECT_EQ(btnPlays(), 1);

    // Posting the notification directly tells the guide of a shot without a touch that the overlay
    // might take.
    stage::NotificationCenter::getInstance().postNotification("shoot_the_first_bubble");
    EXPECT_FALSE(playing("Add"));
    EXPECT_TRUE(playing("Remove"));
    EXPECT_TRUE(overlayUp());
    // The tutorial stays open until the closing action has removed the overlay.
    EXPECT_FALSE(ended());

    ASSERT_TRUE(h.runUntil([this] { return !overlayUp(); }, 120));
    EXPECT_TRUE(ended());
}

TEST_F(GuidUiTest, AGuideWithoutPagesClosesAtOnce) {
    useGuide("");
    GuidUi* guide = openWithNewGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->getIsFinishing());
    // With no page to show, the guide goes straight to closing and the opening is not playing.
    EXPECT_FALSE(playing("Add"));
    ASSERT_TRUE(h.runUntil([this] { return !overlayUp(); }, 120));
    EXPECT_TRUE(ended());
    shoot();
    EXPECT_EQ(h.controller->getBallNumber(), 9) << "nothing is left over the board";
}

TEST_F(GuidUiTest, ALayoutThatCannotBeLoadedBuildsNoOverlay) {
    // The guide itself is valid, so a null from create can be blamed on the layout.
    useGuide(kStars);
    // The first layout has neither version nor root. The second has both, but its root panel has
    // no children.
    for (const char* layout : {"{\"format\": \"quellmoor-layout\"}",
                               R"({"format": "quellmoor-layout", "version": 1,
                                   "root": {"type": "panel", "name": "guid_root"}})"}) {
        SCOPED_TRACE(layout);
        // Drops cached layouts, so the file written next is really read.
        stage::LayoutReader::getInstance().purge();
        h.writeFile("UI/guidUi_1.json", layout);
        // Building a guide normally sets this flag to false. Setting it to true beforehand shows
        // that a failed create leaves the tutorial ended.
        UserData::sharedUserData()->setIsYingdaoEnd(true);
        EXPECT_EQ(GuidUi::create(), nullptr);
        EXPECT_TRUE(ended()) << "a guide that cannot be shown keeps nothing from the pause button";
    }
}

} // namespace
