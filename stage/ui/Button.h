#pragma once
// A push button: a normal picture, a pressed picture shown while the finger is on it and a
// disabled picture shown while it is disabled (each falls back to the normal one), with an
// optional title text centred on it. It takes touches by default; its size is the normal picture's.

#include "stage/ui/Widget.h"
#include "stage/ui/WidgetPicture.h"

#include <string>

namespace stage {

class Label;

/// A button of a layout.
class Button : public Widget {
public:
    /// A touchable button with no pictures and no title.
    static Button* create();
    bool init() override;

    /// Loads the three pictures (empty paths: none); the size follows the normal picture. False
    /// when a named picture cannot be loaded.
    [[nodiscard]] bool loadPictures(const std::string& normal, const std::string& pressed,
                                    const std::string& disabled);
    const std::string& getNormalPicture() const { return normal_.getPath(); }
    const std::string& getPressedPicture() const { return pressed_.getPath(); }
    const std::string& getDisabledPicture() const { return disabled_.getPath(); }

    /// Shows text centred on the button (empty: no title).
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    /// The title's TrueType font file and size in design units.
    void setTitleFont(const std::string& fontFile, float size);
    void setTitleColor(const Color3B& color);
    /// The title's label, or null when the button has no title.
    Label* getTitleLabel() const { return title_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    void rebuildTitle();

    WidgetPicture normal_;
    WidgetPicture pressed_;
    WidgetPicture disabled_;
    std::string titleText_;
    std::string titleFont_;
    float titleSize_ = 24.0f;
    Color3B titleColor_;
    Label* title_ = nullptr; // a child
};

} // namespace stage
