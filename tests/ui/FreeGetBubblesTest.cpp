/*
 * Puts the offer into a real level and checks the ways out of it: a video, a purchase with coins,
 * the free coins dialog and giving up. open() scripts the host, starts the level on its first
 * call, sets the coins and adds the offer to the level controller under its tag. The tests then
 * send touches through the backend and read the results from GlobalData, the host's call counts,
 * the log of sounds and the children of the controller or the scene.
 */
#include "ui/FreeGetBubbles.h"

#include "bridge/OpJni.h"
#include "bridge/RecordingBridge.h"
#include "data/GlobalData.h"
#include "stage/NotificationCenter.h"
#include "stage/ui/AtlasLabel.h"
#include "support/LevelHarness.h"
#include "support/ScreenHarness.h"
#include "ui/FreeCoinsBubbleLayer.h"
#include "ui/GameBubbleResult.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using board_test::LevelBuilder;

const char* const kBlueRow = "lan lan lan lan lan lan lan lan lan lan lan";

// The offer inside a real level, opened as the level controller opens it, with a recording host.
class FreeGetBubblesTest : public ::testing::Test {
protected:
    FreeGetBubblesTest() {
        // OpJni takes ownership of the bridge, so the plain pointer is fetched before the move. It
        // stays usable until the destructor sets the bridge to null.
        auto bridge = std::make_unique<RecordingBridge>();
        host = bridge.get();
        OpJni::setBridge(std::move(bridge));
        // This flag is static and would otherwise carry its value from one test into the next.
        OpJni::_isVideoReady = false;
    }
    ~FreeGetBubblesTest() override { OpJni::setBridge(nullptr); }

    FreeGetBubbles* open(int coins, bool video, bool offers) {
        host->setAnswer("callIsVideoReady", video);
        host->setAnswer("hasOffer", offers);
        // The level is started once per test, so a test can open several offers in the same level.
        if (!h.controller) {
            EXPECT_TRUE(
                h.open(LevelBuilder().row(0, kBlueRow).goal(1, 12, "hong").ballNumber(25).shots({"hong"})));
            EXPECT_TRUE(h.untilPlayable());
        }
        // The coins are set before create(), so the offer is built with this balance. A test that
        // wants the balance to change behind the offer's back sets it again after open().
        GlobalData::sharedGlobalData()->SetUserGold(coins);
        FreeGetBubbles* offer = FreeGetBubbles::create();
        EXPECT_NE(offer, nullptr);
        if (offer) {
            h.controller->addChild(offer, 34, kOutOfShotsOfferTag);
            h.frames(1);
        }
        return offer;
    }
    stage::Widget* widget(FreeGetBubbles* offer, const char* name) {
        stage::Widget* found = offer->widget(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Sends a press and a release at the centre of the widget, with one frame for each so that
    // they are handled apart. A null button ends this helper with a failure, but the calling test
    // goes on.
    void tap(const stage::Widget* button) {
        ASSERT_NE(button, nullptr);
        const stage::Vec2 p = screen_test::ScreenHarness::centreOf(*button);
        for (auto type : {stage::InputEvent::Type::TouchBegan, stage::InputEvent::Type::TouchEnded}) {
            stage::InputEvent event;
            event.type = type;
            // centreOf() gives stage coordinates, while the backend's events carry window points,
            // hence the content scale.
            event.windowPoint = p * stage::Director::getInstance().getContentScale();
            h.backend().queueEvent(event);
            h.frames(1);
        }
    }
    // Counts the log entries that begin with "playEffect " and hold the name between a slash and a
    // dot. For "btn" that matches a path with "/btn." in it but not one with "/btn2.". Each match
    // is a bool and adds 1.
    int played(const std::string& name) {
        int n = 0;
        for (const std::string& call : h.backend().nullAudio().calls()) {
            n += call.rfind("playEffect ", 0) == 0 && call.find("/" + name + ".") != std::string::npos;
        }
        return n;
    }
    stage::Node* offerInLevel() { return h.controller->getChildByTag(kOutOfShotsOfferTag); }

    board_test::LevelHarness h;
    RecordingBridge* host = nullptr;
};

TEST_F(FreeGetBubblesTest, WithoutVideoOrOffersThereIsNoWayToFreeCoins) {
    FreeGetBubbles* offer = open(-4, false, false);
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(widget(offer, "btn_add")->isVisible());
    EXPECT_FALSE(widget(offer, "btn_coins")->isEnabled());
    EXPECT_FALSE(widget(offer, "btn_free")->isEnabled());
    auto* balance = dynamic_cast<stage::AtlasLabel*>(widget(offer, "AtlasLabel_coins"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->getString(), "0"); // never below 0
}

TEST_F(FreeGetBubblesTest, WithAVideoTheFreeButtonPlaysItForAResurrection) {
    FreeGetBubbles* offer = open(0, true, false);
    ASSERT_NE(offer, nullptr);
    stage::Widget* free = widget(offer, "btn_free");
    EXPECT_TRUE(free->isVisible() && free->isEnabled());
    EXPECT_FLOAT_EQ(free->getScale(), 0.75f);
    EXPECT_TRUE(widget(offer, "btn_add")->isVisible());
    tap(free);
    // The flag goes up with the tap, before the host has answered, and has to come down again when
    // the offer leaves.
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(host->callCount("callVideoPlay"), 1);
    EXPECT_EQ(offerInLevel(), offer); // it waits for the host's answer

    // Once the offer has gone, a late reward must not resurrect a level that no longer asks.
    offer->removeFromParent();
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
}

TEST_F(FreeGetBubblesTest, TenCoinsBuyTheShotsAndNineDoNot) {
    // The two balances lie on either side of the price: 10 is enough and 9 is one short.
    for (const auto& [coins, enabled] : {std::pair{10, true}, std::pair{9, false}}) {
        FreeGetBubbles* offer = open(coins, false, false);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(widget(offer, "reborn_btn_buy")->isEnabled(), enabled) << coins;
        // The old offer has to go before the next one comes, because offerInLevel() searches by
        // tag and the last check expects to find nothing under it.
        offer->removeFromParent();
        h.frames(1);
    }
    FreeGetBubbles* offer = open(10, false, false);
    ASSERT_NE(offer, nullptr);
    tap(widget(offer, "reborn_btn_buy"));
    EXPECT_EQ(offerInLevel(), nullptr);
    EXPECT_EQ(played("buy"), 1);
}

TEST_F(FreeGetBubblesTest, BuyingWithTooFewCoinsOpensFreeCoinsUntilAShopMessage) {
    FreeGetBubbles* offer = open(10, true, false);
    ASSERT_NE(offer, nullptr);
    // The buy button was enabled at 10 coins, so the tap still gets through. The balance must
    // therefore be checked again at the moment of the tap.
    GlobalData::sharedGlobalData()->SetUserGold(9); // spent elsewhere since the offer was drawn
    const std::vector<std::string> shopMessages{"shop_close_msg", "shop_999_msg", "shop_499_msg",
                                                "shop_1999_msg",  "shop_099_msg", "shop_4999_msg"};
    std::map<std::string, std::size_t> othersObserving; // the level controller hears some of them too
    for (const std::string& message : shopMessages) {
        // Counted before the tap, as a baseline. Equal counts at the end show that the offer has
        // given up its own subscriptions to the six messages, although just one of them was
        // posted.
        othersObserving[message] = stage::NotificationCenter::getInstance().observerCount(message);
    }
    tap(widget(offer, "reborn_btn_buy"));
    EXPECT_EQ(played("buy"), 0);
    EXPECT_EQ(played("btn"), 1);
    EXPECT_FALSE(offer->isVisible());
    stage::Node* freeCoins = h.controller->getChildByTag(kOfferFreeCoinsTag);
    ASSERT_NE(dynamic_cast<FreeCoinsBubbleLayer*>(freeCoins), nullptr);
    // The free coins dialog is a child of the controller like the offer, but at 23 it lies below
    // the offer's 34. The offer is hidden meanwhile.
    EXPECT_EQ(freeCoins->getZOrder(), 23);

    // With 60 coins the price of 10 is covered, so the returning offer must read the balance anew
    // to enable its button.
    GlobalData::sharedGlobalData()->SetUserGold(60);
    stage::NotificationCenter::getInstance().postNotification("shop_499_msg");
    EXPECT_TRUE(offer->isVisible());
    EXPECT_TRUE(widget(offer, "reborn_btn_buy")->isEnabled());
    for (const std::string& message : shopMessages) {
        EXPECT_EQ(stage::NotificationCenter::getInstance().observerCount(message), othersObserving[message])
            << message;
    }
}

TEST_F(FreeGetBubblesTest, WithNothingToGetCoinsFromTheOfferStaysInView) {
    FreeGetBubbles* offer = open(10, false, false);
    ASSERT_NE(offer, nullptr);
    // Again the balance drops after the offer is built, so the tap reaches the check. With neither
    // a video nor offers there is no dialog to open, and the offer just turns its buy button off.
    GlobalData::sharedGlobalData()->SetUserGold(9);
    tap(widget(offer, "reborn_btn_buy"));
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(h.controller->getChildByTag(kOfferFreeCoinsTag), nullptr);
    EXPECT_FALSE(widget(offer, "reborn_btn_buy")->isEnabled());
    tap(widget(offer, "btn_close")); // the player can still give up
    EXPECT_EQ(offerInLevel(), nullptr);
}

TEST_F(FreeGetBubblesTest, GivingUpOpensOneResultDialogOnTheScene) {
    FreeGetBubbles* offer = open(0, false, false);
    ASSERT_NE(offer, nullptr);
    tap(widget(offer, "btn_close"));
    EXPECT_EQ(offerInLevel(), nullptr);
    // The result dialog is looked for on the running scene, not under the controller, where the
    // offer was.
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    // The children are counted because a lookup by tag would return one dialog even if two had
    // been opened.
    int results = 0;
    for (stage::Node* child : scene->getChildren()) {
        if (child->getTag() == kResultDialogTag) {
            ++results;
            EXPECT_NE(dynamic_cast<GameBubbleResult*>(child), nullptr);
            EXPECT_EQ(child->getZOrder(), 34);
        }
    }
    EXPECT_EQ(results, 1);
}

} // namespace
