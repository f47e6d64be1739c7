// The level's head-up display, "UI/Game_UI.ExportJson": every widget the level controller looks
// up exists with the kind and tag it expects, every picture and font decodes, the number labels
// can draw what they are given, the positions the controller derives from the layout land on
// the widgets, and the display takes only the touches of its own controls.

#include "LayoutChecks.h"
#include "ResourceFolder.h"
#include "stage/Scene.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/Panel.h"
#include "stage/ui/TextLabel.h"
#include "stage/ui/TouchGroup.h"

#include <functional>
#include <map>

namespace asset_check {
namespace {

const char* const kLayout = "UI/Game_UI.ExportJson";
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;

struct Lookup {
    std::string name;
    Kind kind;
    int tag; ///< -1: the game does not look at it
};

/// The widgets the level controller finds by name, and what it does with them.
std::vector<Lookup> gameLookups() {
    std::vector<Lookup> lookups = {
        {"main_goal", Kind::Panel, -1},           {"main_progress_bar", Kind::LoadingBar, -1},
        {"main_goal_pic", Kind::Image, -1},       {"main_score", Kind::AtlasLabel, -1},
        {"AtlasLabel_num", Kind::AtlasLabel, -1}, {"main_pause_bt", Kind::Button, 2061},
        {"add5_cornnumber", Kind::TextLabel, -1}, {"main_level_l", Kind::TextLabel, -1},
    };
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        lookups.push_back({"main_star" + k + "_1", Kind::AnyWidget, -1}); // holds the flying star
        lookups.push_back({"main_star" + k + "_2", Kind::AnyWidget, -1}); // hidden at set-up
        lookups.push_back({"main_skill" + k + "_pic", Kind::Image, 2066 + n});
        lookups.push_back({"main_skill" + k + "num_pic", Kind::Image, -1});
        lookups.push_back({"main_skill" + k + "_num", Kind::AtlasLabel, -1});
        lookups.push_back({"main_skill" + k + "_bt", Kind::Button, 2061 + n});
    }
    return lookups;
}

/// The widget's rectangle on the screen.
stage::Rect worldRect(const stage::Node* node) {
    const stage::Size size = node->getContentSize();
    const stage::Vec2 a = node->convertToWorldSpace({0.0f, 0.0f});
    const stage::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

class GameLayoutTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        scene_ = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene_);
        group_ = stage::TouchGroup::create();
        root_ = stage::LayoutReader::getInstance().widgetFromFile(kLayout);
        ASSERT_NE(root_, nullptr) << kLayout << " does not load";
        group_->addWidget(root_);
        scene_->addChild(group_, 11);
        stage::Director::getInstance().mainLoopWithDelta(1.0f / 60.0f);
    }
    void TearDown() override {
        stage::LayoutReader::getInstance().purge();
        ResourceTest::TearDown();
    }

    stage::Widget* find(const std::string& name) { return group_->findWidgetByName(name); }

    stage::Scene* scene_ = nullptr;
    stage::TouchGroup* group_ = nullptr;
    stage::Widget* root_ = nullptr;
};

TEST_F(GameLayoutTest, EveryWidgetTheGameLooksUpExistsWithItsKindAndTag) {
    for (const Lookup& lookup : gameLookups()) {
        stage::Widget* widget = find(lookup.name);
        if (!widget) {
            ADD_FAILURE() << "no widget " << lookup.name;
            continue;
        }
        EXPECT_TRUE(isKind(widget, lookup.kind)) << lookup.name << " is not of the kind the game uses";
        if (lookup.tag != -1) {
            EXPECT_EQ(widget->getTag(), lookup.tag) << lookup.name;
            EXPECT_EQ(group_->findWidgetByTag(lookup.tag), widget) << "tag " << lookup.tag << " is taken";
        }
    }
    // The game finds the first widget of a name; a second one would never be reached.
    std::map<std::string, int> names;
    forEachWidget(stage::LayoutReader::getInstance().loadLayout(kLayout)->root,
                  [&names](const stage::WidgetData& w) { ++names[w.name]; });
    for (const Lookup& lookup : gameLookups()) {
        EXPECT_EQ(names[lookup.name], 1) << lookup.name;
    }
    // The skill pictures are touched to arm a skill, so they must take touches of their own.
    for (const char* name : {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic"}) {
        EXPECT_TRUE(find(name)->isTouchEnabled()) << name;
    }
}

TEST_F(GameLayoutTest, EveryPictureAndFontItNamesLoadsAndTheNumberLabelsHaveTheirCharacters) {
    std::shared_ptr<const stage::LayoutData> layout = stage::LayoutReader::getInstance().loadLayout(kLayout);
    ASSERT_NE(layout, nullptr);
    forEachWidget(layout->root, [](const stage::WidgetData& w) {
        for (const std::string* picture : {&w.backgroundPicture, &w.normalPicture, &w.pressedPicture,
                                           &w.disabledPicture, &w.picture, &w.atlasPicture}) {
            if (!picture->empty()) {
                EXPECT_TRUE(pictureLoads(*picture)) << w.name << ": picture " << *picture;
            }
        }
        for (const std::string* font : {&w.font, &w.titleFont}) {
            if (!font->empty()) {
                EXPECT_TRUE(exists(*font)) << w.name << ": font " << *font;
            }
        }
        if (w.kind == stage::WidgetKind::AtlasLabel) {
            // Every label shows decimal numbers; the goal count also writes "%d:%d".
            const char last = w.name == "AtlasLabel_num" ? ':' : '9';
            stage::Texture* atlas = stage::Director::getInstance().getTextureCache().addImage(w.atlasPicture);
            ASSERT_NE(atlas, nullptr) << w.name;
            EXPECT_LE(w.startChar, '0') << w.name;
            EXPECT_GE(atlas->getPixelsWide() / w.cellWidth, last - w.startChar + 1)
                << w.name << ": " << w.atlasPicture << " has no cell for '" << last << "'";
            EXPECT_GE(atlas->getContentSize().height, static_cast<float>(w.cellHeight)) << w.name;
        }
    });
}

TEST_F(GameLayoutTest, TheTopPanelIsFlushWithTheTopAndEveryShownWidgetIsOnTheScreen) {
    const stage::Rect top = worldRect(find("main_goal"));
    // Its height is what the board keeps free at the top of the screen.
    EXPECT_FLOAT_EQ(top.origin.y + top.size.height, kDesignHeight);
    EXPECT_FLOAT_EQ(top.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(top.size.width, kDesignWidth);
    EXPECT_GT(top.size.height, 60.0f);
    EXPECT_LT(top.size.height, 0.2f * kDesignHeight);

    std::function<void(stage::Node*)> check = [&](stage::Node* node) {
        if (!node->isVisible()) {
            return;
        }
        if (auto* widget = dynamic_cast<stage::Widget*>(node)) {
            const stage::Rect r = worldRect(widget);
            EXPECT_TRUE(r.origin.x >= -0.5f && r.origin.y >= -0.5f &&
                        r.origin.x + r.size.width <= kDesignWidth + 0.5f &&
                        r.origin.y + r.size.height <= kDesignHeight + 0.5f)
                << widget->getName() << " leaves the screen";
        }
        for (stage::Node* child : node->getChildren()) {
            check(child);
        }
    };
    check(root_);
}

TEST_F(GameLayoutTest, TheGoalAndStarPositionsTheGameDerivesLandOnTheirWidgets) {
    // Goal objects fly to the goal picture's position as converted by its parent's parent, plus
    // (w/2, H - h/2) of the top panel's size.
    stage::Widget* goal = find("main_goal_pic");
    const stage::Size panel = find("main_goal")->getContentSize();
    const stage::Vec2 target = goal->getParent()->getParent()->convertToWorldSpace(goal->getPosition()) +
                               stage::Vec2(panel.width / 2, kDesignHeight - panel.height / 2);
    const stage::Vec2 centre =
        goal->convertToWorldSpace({goal->getContentSize().width / 2, goal->getContentSize().height / 2});
    EXPECT_NEAR(target.x, centre.x, 0.5f);
    EXPECT_NEAR(target.y, centre.y, 0.5f);

    // A star starts from its widget's position as converted by the widget's great-grandparent and
    // lands on the widget's origin, which must be the centre of its mark on the score bar. The
    // marks sit where the bar stands at each star: 33, 66 and 100 percent.
    const stage::Rect bar = worldRect(find("main_progress_bar"));
    const float shares[] = {0.33f, 0.66f, 1.0f};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("star " + std::to_string(n));
        stage::Widget* star = find("main_star" + std::to_string(n) + "_1");
        const stage::Vec2 start =
            star->getParent()->getParent()->getParent()->convertToWorldSpace(star->getPosition());
        const stage::Vec2 origin = star->convertToWorldSpace({0.0f, 0.0f});
        EXPECT_NEAR(start.x, origin.x, 0.5f);
        EXPECT_NEAR(start.y, origin.y, 0.5f);
        EXPECT_NEAR(origin.x, bar.origin.x + shares[n - 1] * bar.size.width, 1.0f);
        EXPECT_NEAR(origin.y, bar.origin.y + bar.size.height / 2, 1.0f);
        stage::Widget* lit = find("main_star" + std::to_string(n) + "_2");
        EXPECT_NEAR(lit->convertToWorldSpaceAR({0.0f, 0.0f}).x, origin.x, 0.5f) << "lit star off its mark";
    }
}

TEST_F(GameLayoutTest, OnlyTheControlsTakeTouchesAndTheRestReachTheBoard) {
    std::vector<stage::Widget*> controls = {find("main_pause_bt")};
    for (int n = 1; n <= 3; ++n) {
        controls.push_back(find("main_skill" + std::to_string(n) + "_pic"));
        controls.push_back(find("main_skill" + std::to_string(n) + "_bt"));
    }
    stage::Widget* target = nullptr;
    for (stage::Widget* control : controls) {
        ASSERT_NE(control, nullptr);
        const stage::Rect r = worldRect(control);
        target = root_->findTouchTarget({r.midX(), r.midY()});
        EXPECT_EQ(target, control) << "a finger on " << control->getName() << " reaches "
                                   << (target ? target->getName() : std::string("nothing"));
    }
    // Everywhere else the finger aims: the display must leave it to the board.
    for (float x = 10.0f; x < kDesignWidth; x += 20.0f) {
        for (float y = 10.0f; y < kDesignHeight; y += 20.0f) {
            const bool onControl = std::any_of(controls.begin(), controls.end(), [&](stage::Widget* c) {
                return worldRect(c).containsPoint({x, y});
            });
            target = onControl ? nullptr : root_->findTouchTarget({x, y});
            EXPECT_EQ(target, nullptr) << "(" << x << ", " << y << ") is taken by " << target->getName();
        }
    }
}

} // namespace
} // namespace asset_check
