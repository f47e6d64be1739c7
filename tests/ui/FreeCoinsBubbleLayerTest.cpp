/*
 * Checks the free-coins dialog against a scripted host and the notifications it posts. The host's
 * answers decide which buttons are enabled, and taps on them turn into host calls that leave the
 * dialog open. Closing posts messages and hands the removal to a delegate if one is set. The
 * fixture collects the messages in order, so tests can tell who closed and how often.
 */
#include "ui/FreeCoinsBubbleLayer.h"

#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "support/ScreenHarness.h"
#include "ui/UiDelegate.h"

#include <algorithm>
#include <gtest/gtest.h>

using screen_test::findNode;

namespace {

// With a delegate set, the removal is the delegate's job, so this one must take the sender off the
// scene itself.
struct Recorder : UiDelegate {
    void removeThisNode(int tag, stage::Node* sender) override {
        tags.push_back(tag);
        sender->removeFromParent();
    }
    std::vector<int> tags;
};

class FreeCoinsBubbleLayerTest : public ::testing::Test {
protected:
    FreeCoinsBubbleLayerTest() {
        for (const char* message : {"free_coins_close_msg", "shop_close_msg"}) {
            // The callback captures the fixture, and the notification center is shared by all
            // tests. The destructor therefore has to remove these observers, or a later message
            // would reach a dead object.
            stage::NotificationCenter::getInstance().addObserver(
                this, message, [this, message](stage::Ref*) { posted.emplace_back(message); });
        }
    }
    ~FreeCoinsBubbleLayerTest() override {
        stage::NotificationCenter::getInstance().removeAllObservers(this);
    }

    FreeCoinsBubbleLayer* open() {
        dialog = h.show([] { return FreeCoinsBubbleLayer::create(); });
        scene = h.runningScene();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    stage::Widget* w(const char* name) { return dialog->widget(name); }

    screen_test::ScreenHarness h;
    stage::Scene* scene = nullptr;
    FreeCoinsBubbleLayer* dialog = nullptr;
    std::vector<std::string> posted;
};

TEST_F(FreeCoinsBubbleLayerTest, ButtonsFollowWhatTheHostHas) {
    struct Case {
        bool video, offers;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        h.host->setAnswer("callIsVideoReady", c.video);
        h.host->setAnswer("hasOffer", c.offers);
        ASSERT_TRUE(open());
        EXPECT_EQ(dialog->getTag(), kFreeCoinsTag);
        EXPECT_EQ(w("btn_free")->isEnabled(), c.video) << c.video << c.offers;
        EXPECT_EQ(w("btn_offer")->isEnabled(), c.offers) << c.video << c.offers;
        dialog->removeFromParent();
    }
    // One call for each of the four dialogs opened above, whatever the host had to offer.
    EXPECT_EQ(h.host->callCount("hideBanner"), 4);
}

TEST_F(FreeCoinsBubbleLayerTest, VideoAndOfferWallGoToTheHostAndTheDialogStays) {
    h.host->setAnswer("callIsVideoReady", true);
    h.host->setAnswer("hasOffer", true);
    ASSERT_TRUE(open());
    h.tapWidget(w("btn_free"));
    h.tapWidget(w("btn_offer"));
    // The third tap must still work: neither a video nor the offer wall may leave the dialog busy.
    h.tapWidget(w("btn_free"));
    EXPECT_EQ(h.host->callCount("callVideoPlay"), 2);
    EXPECT_EQ(h.host->callCount("callOferrwallPlay"), 1);
    EXPECT_EQ(findNode<FreeCoinsBubbleLayer>(scene), dialog);
}

TEST_F(FreeCoinsBubbleLayerTest, ClosingTellsOnceAndGoesThroughTheDelegate) {
    ASSERT_TRUE(open());
    Recorder menu;
    dialog->setDelegate(&menu);
    h.tapWidget(w("btn_close"));
    h.tapWidget(w("btn_close")); // while "Remove" plays
    h.frames(15);
    EXPECT_EQ(menu.tags, std::vector<int>{3003});
    EXPECT_EQ(posted, (std::vector<std::string>{"free_coins_close_msg", "shop_close_msg"}));
    EXPECT_EQ(findNode<FreeCoinsBubbleLayer>(scene), nullptr);
}

TEST_F(FreeCoinsBubbleLayerTest, AnotherFreeCoinsDialogClosingClosesThisOne) {
    // The second open() overwrites the dialog field, but the first dialog stays open and listens
    // for the message.
    ASSERT_TRUE(open());
    ASSERT_TRUE(open());
    FreeCoinsBubbleLayer* second = dialog;
    h.tapWidget(second->widget("btn_close"));
    h.frames(15);
    EXPECT_EQ(findNode<FreeCoinsBubbleLayer>(scene), nullptr) << "both have gone";
    // The first dialog closes because of this message and must not post it again. Both dialogs do
    // post the shop message, hence one and two.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "free_coins_close_msg"), 1);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "shop_close_msg"), 2);
}

} // namespace
