#pragma once
// A number widget: characters drawn from a picture of fixed-size cells (stage::LabelAtlas); its
// size is the text's.

#include "stage/LabelAtlas.h"
#include "stage/ui/Widget.h"

#include <string>

namespace stage {

/// A number label of a layout.
class AtlasLabel : public Widget {
public:
    /// An atlas label that shows nothing until setProperty() is called.
    static AtlasLabel* create();

    /// Draws text from the PNG at atlasFile with cells of cellWidth x cellHeight starting at
    /// startChar; false (and nothing shown) when the picture cannot be loaded.
    bool setProperty(const std::string& text, const std::string& atlasFile, int cellWidth, int cellHeight,
                     char startChar);
    /// Changes the text; the size follows.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The node that draws the text, or null.
    LabelAtlas* getLabelAtlas() const { return atlas_; }

private:
    std::string text_;
    LabelAtlas* atlas_ = nullptr; // a child
};

} // namespace stage
