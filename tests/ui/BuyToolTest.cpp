/*
 * Buys, closes and refreshes the skill purchase dialog in a running scene and checks what it
 * leaves behind. The fixture loads its own price list into UiConfig, and open() sets the owned
 * count, the coins and the chosen skill in GlobalData before it builds the dialog. The tests then
 * tap widgets by name, run frames so that actions can play, and compare the balance, the sounds
 * played and the notifications collected in posted. GlobalData and UiConfig are singletons, so the
 * data has to be in place before the dialog is created.
 */
#include "ui/BuyTool.h"

#include "data/GlobalData.h"
#include "data/UiConfig.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Panel.h"
#include "stage/ui/TextLabel.h"
#include "stage/ui/TouchGroup.h"
#include "support/ScreenHarness.h"
#include "ui/FreeCoinsBubbleLayer.h"

#include <gtest/gtest.h>

using screen_test::findNode;

namespace {

// Skill 1 sells 1 for 100, 3 for 200 and 9 for 500 coins.
constexpr const char* kConfig = R"({
  "skillitems": [
    { "skillth": 0, "param": [
      { "beishustr": "x1", "beishunumber": 1, "goldstr": "90", "goldnumber": 90, "picpath": "UI/UI/skill/skill_maoqiu.png", "scal": 0.8 },
      { "beishustr": "x3", "beishunumber": 3, "goldstr": "250", "goldnumber": 250, "picpath": "UI/UI/skill/skill_maoqiu.png", "scal": 0.9 },
      { "beishustr": "x9", "beishunumber": 9, "goldstr": "700", "goldnumber": 700, "picpath": "UI/UI/skill/skill_maoqiu.png", "scal": 1.0 } ] },
    { "skillth": 1, "param": [
      { "beishustr": "x1", "beishunumber": 1, "goldstr": "100", "goldnumber": 100, "picpath": "UI/UI/skill/skill_add5.png", "scal": 0.8 },
      { "beishustr": "x3", "beishunumber": 3, "goldstr": "200", "goldnumber": 200, "picpath": "UI/UI/skill/skill_add5.png", "scal": 0.9 },
      { "beishustr": "x9", "beishunumber": 9, "goldstr": "500", "goldnumber": 500, "picpath": "UI/UI/skill/skill_add5.png", "scal": 1.0 } ] } ],
  "buy_notice": [
    { "skillth": 0, "fontsize": 20, "noticestr": "Furballs." },
    { "skillth": 1, "fontsize": 24, "noticestr": "Five more shots." } ]
})";

class BuyToolTest : public ::testing::Test {
protected:
    // The harness member exists before this body runs, so the price list can be written and loaded
    // here. Each observer captures its own message name, so posted shows which messages came and
    // in what order.
    BuyToolTest() {
        h.writeFile("UI/ui_cfg.json", kConfig);
        EXPECT_TRUE(UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json"));
        for (const char* message : {"buy_xn_nnn_msg", "buy_close_msg"}) {
            stage::NotificationCenter::getInstance().addObserver(
                this, message, [this, message](stage::Ref*) { posted.emplace_back(message); });
        }
    }
    // This body runs before the members are destroyed. The observers write to posted, which dies
    // before h takes the scenes down, so a message sent during that teardown must no longer reach
    // them.
    ~BuyToolTest() override { stage::NotificationCenter::getInstance().removeAllObservers(this); }

    // A purchase dialog for skill 1, owned `owned` times, with `coins` coins, opened.
    BuyTool* open(int owned, int coins) {
        GlobalData& state = *GlobalData::sharedGlobalData();
        // Count, coins and skill are set first because the dialog is built inside show(), which
        // also runs the 20 opening frames.
        state.SetXXSkillNum(1, owned);
        state.SetUserGold(coins);
        state.setBuySkillType(1);
        dialog = h.show([] { return BuyTool::create(); });
        scene = h.runningScene();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    stage::Widget* w(const char* name) { return dialog->widget(name); }
    // Searches the scene and not the dialog pointer, which may dangle once the dialog has left.
    bool onStage() { return findNode<BuyTool>(scene) != nullptr; }
    std::string coinLabel() {
        auto* label = dynamic_cast<stage::AtlasLabel*>(w("AtlasLabel_coins"));
        return label ? label->getString() : "<none>";
    }
    // Looks at the layout's root, because the dialog node itself stays in the scene while its
    // layout is hidden.
    bool layoutShown() { return dialog->getLayoutGroup()->getRootWidget()->isVisible(); }

    screen_test::ScreenHarness h;
    stage::Scene* scene = nullptr;
    BuyTool* dialog = nullptr;
    std::vector<std::string> posted;
};

TEST_F(BuyToolTest, APackPaidForRaisesTheCountTakesTheCoinsAndCloses) {
    ASSERT_TRUE(open(4, 250));
    EXPECT_EQ(dynamic_cast<stage::AtlasLabel*>(w("AtlasLabel_3"))->getString(), "200");
    EXPECT_EQ(dynamic_cast<stage::TextLabel*>(w("item_text"))->getText(), "Five more shots.");
    // The pack of 3 costs 200: 4 + 3 = 7 owned and 250 - 200 = 50 coins left, both booked before
    // the closing action ends.
    h.tapWidget(w("btn_buy_3"));
    GlobalData& state = *GlobalData::sharedGlobalData();
    EXPECT_EQ(state.GetXXSkillNum(1), 7);
    EXPECT_EQ(state.GetUserGold(), 50);
    EXPECT_EQ(h.effectPlays("buy"), 1);
    EXPECT_TRUE(dialog->getIsBought());

    h.tapWidget(w("btn_buy_1")); // while "Remove" plays
    EXPECT_EQ(state.GetXXSkillNum(1), 7);
    EXPECT_EQ(state.GetUserGold(), 50);
    h.frames(15);
    // One message for the whole purchase, although two buttons were tapped.
    EXPECT_EQ(posted, std::vector<std::string>{"buy_xn_nnn_msg"});
    EXPECT_FALSE(onStage());
}

TEST_F(BuyToolTest, ShortCoinsStepAsideForFreeCoinsAndComeBackRefreshed) {
    h.host->setAnswer("callIsVideoReady", true);
    ASSERT_TRUE(open(4, 150));
    ASSERT_TRUE(w("btn_buy_3")->isEnabled()) << "with a video to earn coins, every pack may be tried";
    // 150 coins do not cover 200, so the tap opens the free coins layer as a child of the dialog
    // and books nothing.
    h.tapWidget(w("btn_buy_3"));
    auto* freeCoins = findNode<FreeCoinsBubbleLayer>(dialog);
    ASSERT_NE(freeCoins, nullptr);
    EXPECT_EQ(freeCoins->getZOrder(), 23);
    h.frames(15);
    EXPECT_TRUE(dialog->getIsStepAside());
    EXPECT_FALSE(layoutShown());
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(1), 4);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150);
    EXPECT_EQ(h.effectPlays("buy"), 0);

    // The balance changes behind the hidden layout with no message posted; the label must show it
    // once the dialog is back.
    GlobalData::sharedGlobalData()->SetUserGold(350); // a video paid out
    h.frames(20);
    h.tapWidget(freeCoins->widget("btn_close"));
    h.frames(20);
    EXPECT_EQ(findNode<FreeCoinsBubbleLayer>(dialog), nullptr);
    EXPECT_FALSE(dialog->getIsStepAside());
    EXPECT_TRUE(layoutShown());
    EXPECT_EQ(coinLabel(), "350");
    // Stepping aside is not closing, so neither closing message may have been sent.
    EXPECT_TRUE(posted.empty());

    h.frames(20); // "Add" again
    // The same pack now goes through: 350 - 200 = 150 coins and 4 + 3 = 7 owned.
    h.tapWidget(w("btn_buy_3"));
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(1), 7);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150);
}

TEST_F(BuyToolTest, WithoutVideoOrOffersOnlyAffordablePacksAndNoCoinsButton) {
    ASSERT_TRUE(open(0, 150));
    EXPECT_FALSE(w("btn_coins")->isEnabled());
    EXPECT_FALSE(w("btn_add")->isVisible());
    // 150 coins cover the pack at 100 but not those at 200 and 500.
    EXPECT_TRUE(w("btn_buy_1")->isEnabled());
    EXPECT_FALSE(w("btn_buy_3")->isEnabled());
    EXPECT_FALSE(w("btn_buy_9")->isEnabled());
    EXPECT_EQ(coinLabel(), "150");
}

TEST_F(BuyToolTest, TheCoinsButtonOpensFreeCoinsOverTheDialog) {
    // An offer alone, with no video answer set, is enough to enable the coins button.
    h.host->setAnswer("hasOffer", true);
    ASSERT_TRUE(open(0, 10));
    EXPECT_TRUE(w("btn_coins")->isEnabled());
    EXPECT_TRUE(w("btn_add")->isVisible());
    h.tapWidget(w("btn_coins"));
    auto* freeCoins = findNode<FreeCoinsBubbleLayer>(dialog);
    ASSERT_NE(freeCoins, nullptr);
    EXPECT_EQ(freeCoins->getZOrder(), 10000);
    // Unlike the detour after a pack that costs too much, this way leaves the layout visible
    // underneath.
    EXPECT_TRUE(layoutShown());
}

TEST_F(BuyToolTest, ClosingSaysSoAndACloseRequestSaysItOtherwise) {
    ASSERT_TRUE(open(0, 0));
    h.tapWidget(w("item_btn_close"));
    EXPECT_EQ(h.effectPlays("btn"), 1);
    h.frames(15);
    EXPECT_EQ(posted, std::vector<std::string>{"buy_xn_nnn_msg"});
    EXPECT_FALSE(onStage());

    // posted keeps growing within a test, so it is emptied before the second dialog, which opens
    // in the same scene.
    posted.clear();
    ASSERT_TRUE(open(0, 0));
    stage::NotificationCenter::getInstance().postNotification("close_buy_layer");
    // No frame runs after the request: the message is sent and the dialog is gone by the time
    // postNotification returns.
    EXPECT_EQ(posted, std::vector<std::string>{"buy_close_msg"});
    EXPECT_FALSE(onStage());
}

TEST_F(BuyToolTest, ACreditedCoinPackShowsTheNewBalance) {
    ASSERT_TRUE(open(0, 100));
    GlobalData::sharedGlobalData()->SetUserGold(600);
    // The coins are set before the message, since the dialog reads the balance when the message
    // arrives. 600 then covers the pack at 500, which 100 did not.
    stage::NotificationCenter::getInstance().postNotification("shop_499_msg");
    EXPECT_EQ(coinLabel(), "600");
    EXPECT_TRUE(w("btn_buy_9")->isEnabled());
}

} // namespace
