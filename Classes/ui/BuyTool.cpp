/*
 * Builds the purchase dialog from a UI layout, fills it with the packs of the skill on sale and
 * carries out a purchase. A refresh copies the skill type and owned count from GlobalData into
 * skill_ and owned_, and sureBuy works from those copies, so a refresh has to come before a
 * purchase. Button releases arrive by tag, while notifications subscribed to in onEnter make the
 * dialog step aside, come back or close. stepAside_ links the two halves of that hiding, because
 * the layout goes only once the "Remove" animation has run.
 */
#include "ui/BuyTool.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "stage/ColorLayer.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Panel.h"
#include "stage/ui/TextLabel.h"
#include "stage/ui/TouchGroup.h"
#include "ui/FreeCoinsBubbleLayer.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kLayoutFile = "UI/Item_UI.ExportJson";
constexpr int kLayoutZOrder = 20;
constexpr int kShortCoinsZOrder = 23;
constexpr int kCoinsButtonZOrder = 10000;
constexpr float kNoticeWidth = 520.0f; // inside the panel's inner plate

// This table and the next two run in parallel: index n stands for pack n + 1, for tag kBuyTag + n
// and for entry n of the skill's param.
const char* const kBuyButtons[] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};
const char* const kPackPictures[] = {"item_a", "item_b", "item_c"};
const char* const kPriceLabels[] = {"AtlasLabel_1", "AtlasLabel_3", "AtlasLabel_9"};
const char* const kShowAgainMessages[] = {"release_shop_layer", "shop_close_msg", "shop_099_msg",
                                          "shop_499_msg",       "shop_999_msg",   "shop_1999_msg",
                                          "shop_4999_msg"};

DialogDef buyDef() {
    DialogDef def;
    def.layoutFile = kLayoutFile;
    def.layoutZOrder = kLayoutZOrder;
    def.releaseSound.clear(); // only the close button clicks; a purchase plays "buy"
    return def;
}

bool hostHasCoinOffers() {
    return OpJni::callIsVideoReady() || OpJni::hasOffer();
}

// The leading number of a price as shown ("270" or "270 coins"); 0 when it starts with none.
int leadingNumber(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// The "skillitems" entry of skill, or null (logged) when the configuration has none.
const SKILLITEMS* itemsOf(int skill) {
    // The result points into the configuration's own list, so use it at once and do not store it.
    const std::vector<SKILLITEMS>& items = UiConfig::getInstance()->getSkillItems();
    if (skill < 0 || static_cast<std::size_t>(skill) >= items.size()) {
        STAGE_LOG_WARN("ui", "ui_cfg.json: no skillitems entry for skill %d; nothing to sell", skill);
        return nullptr;
    }
    return &items[static_cast<std::size_t>(skill)];
}

// Sets text on label, broken at spaces into lines no wider than width where the words allow.
void setWrappedText(stage::TextLabel& label, const std::string& text, float width) {
    // The label itself is the ruler: each candidate line is set on it and measured, so the font
    // size must be set beforehand. With width 520, if "a b" measures 500 and "a b c" 540, "a b"
    // goes to done and "c" starts the next line. A single word wider than the limit keeps a line
    // of its own.
    std::string done;
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        label.setText(longer);
        if (!line.empty() && label.getContentSize().width > width) {
            done += line + "\n";
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    label.setText(done + line);
}

void postClosed() {
    stage::NotificationCenter::getInstance().postNotification("buy_xn_nnn_msg");
}

} // namespace

BuyTool* BuyTool::create() {
    return stage::createAutoreleased<BuyTool>();
}

bool BuyTool::init() {
    if (!initDialog(buyDef())) {
        return false;
    }
    bindButton("item_btn_close", kCloseTag);
    for (int n = 0; n < 3; ++n) {
        bindButton(kBuyButtons[n], kBuyTag + n);
    }
    stage::Widget* coins = bindButton("btn_coins", kCoinsTag);
    if (!hostHasCoinOffers()) {
        if (coins) {
            coins->setEnabled(false);
        }
        if (stage::Widget* add = widget("btn_add")) {
            add->setVisible(false);
        }
    }
    finishSetUp();
    return true;
}

void BuyTool::refreshBubbleShow() {
    GlobalData& state = *GlobalData::sharedGlobalData();
    skill_ = state.getBuySkillType();
    // A negative stored count is taken as 0. sureBuy later writes back this copy plus the pack's
    // amount, so a count changed elsewhere needs a refresh first or it is overwritten.
    owned_ = std::max(0, state.GetXXSkillNum(skill_));
    const int coins = state.GetUserGold();
    const SKILLITEMS* items = itemsOf(skill_);
    const bool offers = hostHasCoinOffers();
    for (std::size_t n = 0; n < 3; ++n) {
        const SKILLIT* pack = items ? &items->param[n] : nullptr;
        if (auto* picture = dynamic_cast<stage::ImageView*>(widget(kPackPictures[n])); picture && pack) {
            static_cast<void>(picture->loadPicture(pack->picpath)); // the texture cache names a failure
            picture->setScale(pack->scal);
        }
        if (auto* price = dynamic_cast<stage::AtlasLabel*>(widget(kPriceLabels[n])); price && pack) {
            price->setString(pack->goldstr);
        }
        stage::Widget* buy = widget(kBuyButtons[n]);
        if (!buy) {
            continue;
        }
        // Without offers a pack is switched off first and back on only if affordable: with 100
        // coins, a price of 90 is on and 250 is off. With offers a dear pack is left as it was,
        // since tapping it can lead to the free-coins dialog.
        if (!offers) {
            buy->setEnabled(false);
        }
        // This goes by the displayed goldstr, whereas sureBuy compares and charges goldnumber, so
        // the two configuration fields must agree.
        if (pack && coins >= leadingNumber(pack->goldstr)) {
            buy->setEnabled(true);
        }
    }
    if (auto* label = dynamic_cast<stage::AtlasLabel*>(widget("AtlasLabel_coins"))) {
        label->setString(std::to_string(coins));
    }
    if (auto* notice = dynamic_cast<stage::TextLabel*>(widget("item_text"))) {
        // The loop does not stop at a match, so the last row for the skill wins.
        for (const BUYNOTICE& row : UiConfig::getInstance()->getBuyNotices()) {
            if (row.skillth == skill_) {
                notice->setFontSize(static_cast<float>(row.fontsize));
                setWrappedText(*notice, row.noticestr, kNoticeWidth);
            }
        }
    }
}

bool BuyTool::sureBuy(int pack) {
    assert(pack <= 3 && "a purchase dialog sells three packs");
    if (pack < 1) {
        return true;
    }
    const SKILLITEMS* items = itemsOf(skill_);
    // With nothing to sell the answer is still true, which makes onButtonReleased close the dialog
    // without charging coins.
    if (!items) {
        return true;
    }
    const SKILLIT& bought = items->param[static_cast<std::size_t>(pack - 1)];
    GlobalData& state = *GlobalData::sharedGlobalData();
    const int coins = state.GetUserGold();
    if (coins < bought.goldnumber) {
        // The dialog observes this message itself: it triggers setLayerHade, which takes touches
        // off the buttons and starts the hiding.
        stage::NotificationCenter::getInstance().postNotification("create_shop_layer");
        addFreeCoins(kShortCoinsZOrder);
        return false;
    }
    bought_ = true;
    SoundControl::sharedSoundControl()->playEffect("buy");
    owned_ += bought.beishunumber;
    state.SetXXSkillNum(skill_, owned_);
    state.SetUserGold(coins - bought.goldnumber);
    return true;
}

void BuyTool::addFreeCoins(int zOrder) {
    if (FreeCoinsBubbleLayer* freeCoins = FreeCoinsBubbleLayer::create()) {
        addChild(freeCoins, zOrder);
    }
}

// Hides the layout and backdrop rather than the dialog node, because the free-coins dialog is a
// child of that node and would vanish with it.
void BuyTool::showLayout(bool shown) {
    if (getLayoutGroup() && getLayoutGroup()->getRootWidget()) {
        getLayoutGroup()->getRootWidget()->setVisible(shown);
    }
    // The dialog over this one brings its own backdrop; two would darken the screen twice.
    if (getBackdrop()) {
        getBackdrop()->setVisible(shown);
    }
}

void BuyTool::setLayerHade() {
    stepAside_ = true;
    setButtonsTouchable(false);
    auto hide = [this] {
        // setLayerShow may have run while "Remove" was still playing; the flag then keeps this
        // late callback from hiding a dialog that is back.
        if (stepAside_) {
            showLayout(false);
            refreshBubbleShow();
        }
    };
    playAction("Remove", hide);
}

void BuyTool::setLayerShow() {
    stepAside_ = false;
    showLayout(true);
    refreshBubbleShow();
    playAction("Add", [this] { onOpened(); });
}

// Leaves at once, without going through close or posting the message that postClosed sends.
void BuyTool::closelayer(stage::Ref*) {
    removeFromParent();
}

void BuyTool::onEnter() {
    DialogLayer::onEnter();
    stage::NotificationCenter& centre = stage::NotificationCenter::getInstance();
    centre.addObserver(this, "create_shop_layer", [this](stage::Ref*) { setLayerHade(); });
    for (const char* message : kShowAgainMessages) {
        centre.addObserver(this, message, [this](stage::Ref*) { setLayerShow(); });
    }
    centre.addObserver(this, "close_buy_layer", [this](stage::Ref*) {
        // Posted before the removal, since removing the dialog from its parent may destroy it.
        stage::NotificationCenter::getInstance().postNotification("buy_close_msg");
        closelayer(this);
    });
}

void BuyTool::onEnterTransitionDidFinish() {
    showLayout(true);
    refreshBubbleShow();
    DialogLayer::onEnterTransitionDidFinish();
}

void BuyTool::onButtonReleased(stage::Widget*, int tag) {
    if (tag == kCoinsTag) {
        addFreeCoins(kCoinsButtonZOrder);
        // Branches that leave the dialog open clear the busy state; those that call close do not.
        setBusy(false);
    } else if (tag == kCloseTag) {
        SoundControl::sharedSoundControl()->playEffect("btn");
        close(postClosed);
    } else if (tag >= kBuyTag && tag < kBuyTag + 3) {
        // Turns the tag back into a pack number from 1 to 3: 20013 - 20012 + 1 is pack 2.
        if (sureBuy(tag - kBuyTag + 1)) {
            close(postClosed);
        } else {
            setBusy(false);
        }
    }
}
