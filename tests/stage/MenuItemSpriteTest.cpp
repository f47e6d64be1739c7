/*
 * Checks a menu item that shows one of up to three child images depending on whether it is enabled
 * and selected. Plain sized nodes serve as images, and visibility is read back as a short string.
 * The tests follow the fallback to the normal image, the replacement of images and the conditions
 * under which the callback runs. The normal image is mandatory and also gives the item its size.
 */
#include "stage/MenuItemSprite.h"

#include "stage/Director.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A node with nothing but a size is enough, because the item is judged by size, parent and
// visibility, never by pixels.
stage::Node* image(float width, float height) {
    stage::Node* node = stage::Node::create();
    node->setContentSize({width, height});
    return node;
}

class MenuItemSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
    }
    void TearDown() override { stage::Director::getInstance().reset(); }

    // Which of normal, selected, disabled is visible, as a three-letter string like "N--".
    static std::string shown(const stage::MenuItemSprite* item) {
        // The normal image is used without a check because an item cannot exist without one. The
        // other two may be null and then count as hidden.
        std::string s;
        s += item->getNormalImage()->isVisible() ? 'N' : '-';
        s += item->getSelectedImage() && item->getSelectedImage()->isVisible() ? 'S' : '-';
        s += item->getDisabledImage() && item->getDisabledImage()->isVisible() ? 'D' : '-';
        return s;
    }
};

TEST_F(MenuItemSpriteTest, ShowsTheImageOfItsState) {
    auto* full = stage::MenuItemSprite::create(image(100, 40), image(90, 36), image(100, 40), nullptr);
    // The shorter create() takes no disabled image; its last argument is the callback.
    auto* twoImages = stage::MenuItemSprite::create(image(100, 40), image(90, 36), nullptr);
    auto* oneImage = stage::MenuItemSprite::create(image(100, 40), nullptr, nullptr);
    struct Step {
        const char* what;
        bool enabled;
        bool selected;
        const char* full;
        const char* twoImages;
        const char* oneImage;
    };
    // The steps run in order on the same three items, so each row also tests the change from the
    // row before. For example, "enabled while pressed" starts from a disabled item.
    const Step steps[] = {
        {"at rest", true, false, "N--", "N--", "N--"},
        {"pressed", true, true, "-S-", "-S-", "N--"},
        {"released", true, false, "N--", "N--", "N--"},
        {"disabled", false, false, "--D", "N--", "N--"},
        {"disabled and pressed", false, true, "--D", "N--", "N--"},
        {"enabled while pressed", true, true, "-S-", "-S-", "N--"},
    };
    for (const Step& step : steps) {
        for (stage::MenuItemSprite* item : {full, twoImages, oneImage}) {
            // The enabled state is set first, so in "disabled and pressed" the selection reaches
            // an item that is already disabled, and its selected image must stay hidden.
            item->setEnabled(step.enabled);
            if (step.selected) {
                item->selected();
            } else {
                item->unselected();
            }
        }
        EXPECT_EQ(shown(full), step.full) << step.what;
        EXPECT_EQ(shown(twoImages), step.twoImages) << step.what;
        EXPECT_EQ(shown(oneImage), step.oneImage) << step.what;
    }
}

TEST_F(MenuItemSpriteTest, TakesTheNormalImageSizeAndKeepsImagesAsChildrenAtItsCorner) {
    stage::Node* normal = image(120, 60);
    stage::Node* selected = image(120, 60);
    // Set away from the corner on purpose, so the (0, 0) expected below proves that the item
    // resets it.
    normal->setAnchorPoint({0.5f, 0.5f});
    auto* item = stage::MenuItemSprite::create(normal, selected, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), (stage::Size{120, 60}));
    EXPECT_EQ(item->getAnchorPoint(), (stage::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(normal->getParent(), item);
    EXPECT_EQ(normal->getAnchorPoint(), (stage::Vec2{0.0f, 0.0f}));
    // The selected image is a child from the start, although hidden, so the item keeps both images
    // attached in every state.
    EXPECT_EQ(selected->getParent(), item);

    stage::Node* bigger = image(200, 80);
    item->setNormalImage(bigger);
    EXPECT_EQ(normal->getParent(), nullptr);
    // The new normal image and the selected one: the old image was detached, not merely hidden,
    // and the size follows the new one.
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(item->getContentSize(), (stage::Size{200, 80}));
    item->setSelectedImage(nullptr);
    EXPECT_EQ(selected->getParent(), nullptr);
    item->selected();
    EXPECT_TRUE(bigger->isVisible()); // no selected image: the normal one stays
}

TEST_F(MenuItemSpriteTest, NeedsANormalImage) {
    // Creation fails as a whole, even though a selected image was supplied.
    EXPECT_EQ(stage::MenuItemSprite::create(nullptr, image(10, 10), nullptr), nullptr);
    auto* item = stage::MenuItemSprite::create(image(10, 10), nullptr, nullptr);
    stage::Node* kept = item->getNormalImage();
    // Null is ignored here, unlike in setSelectedImage, where it removes the image. This keeps the
    // normal image present for the item's whole life.
    item->setNormalImage(nullptr);
    EXPECT_EQ(item->getNormalImage(), kept);
}

TEST_F(MenuItemSpriteTest, ActivationCallsBackWithTheItemUnlessDisabled) {
    std::vector<stage::Node*> senders;
    auto* item = stage::MenuItemSprite::create(image(10, 10), nullptr,
                                               [&senders](stage::Node* s) { senders.push_back(s); });
    // The sole call that gets through: the second meets a disabled item and the third an item
    // whose callback was cleared.
    item->activate();
    item->setEnabled(false);
    item->activate();
    item->setEnabled(true);
    item->setCallback(nullptr);
    item->activate();
    ASSERT_EQ(senders.size(), 1u);
    // The callback receives the item itself, so one function can serve several items.
    EXPECT_EQ(senders[0], item);
}

} // namespace
