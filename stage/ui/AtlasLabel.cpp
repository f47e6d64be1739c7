/*
 * Wraps a LabelAtlas child in a widget and copies the child's size after each change, so layouts
 * see the size of the text.
 */
#include "stage/ui/AtlasLabel.h"

namespace stage {

AtlasLabel* AtlasLabel::create() {
    return createAutoreleased<AtlasLabel>();
}

bool AtlasLabel::setProperty(const std::string& text, const std::string& atlasFile, int cellWidth,
                             int cellHeight, char startChar) {
    // Kept even if the picture fails to load; atlas_ is then null, which setString() checks.
    text_ = text;
    if (atlas_) {
        removeChild(atlas_);
        atlas_ = nullptr;
    }
    atlas_ = LabelAtlas::create(text, atlasFile, cellWidth, cellHeight, startChar);
    if (!atlas_) {
        return false;
    }
    atlas_->setAnchorPoint({0.0f, 0.0f});
    addChild(atlas_);
    setContentSize(atlas_->getContentSize());
    return true;
}

void AtlasLabel::setString(const std::string& text) {
    text_ = text;
    if (atlas_) {
        atlas_->setString(text);
        setContentSize(atlas_->getContentSize());
    }
}

} // namespace stage
