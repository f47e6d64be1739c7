#pragma once
// A node that shows a texture, or a rectangle of one. Its content size is the rectangle's size.

#include "stage/Node.h"
#include "stage/RefPtr.h"
#include "stage/Texture.h"

#include <string>

namespace stage {

/// A picture in the scene.
class Sprite : public Node {
public:
    /// An empty sprite: draws nothing, content size zero (a container that can be positioned).
    static Sprite* create();
    /// The sprite of the PNG at path (through the texture cache); null when it cannot be loaded.
    static Sprite* create(const std::string& path);
    /// The sprite of a part of the PNG at path (rect in texture pixels, y down from the top).
    static Sprite* create(const std::string& path, const Rect& rect);
    /// The sprite of the whole texture; a null texture gives an empty sprite.
    static Sprite* createWithTexture(Texture* texture);
    /// The sprite of rect of the texture; a null texture gives an empty sprite.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    /// Sets up an empty sprite, anchored at its centre.
    bool init() override;
    /// Sets up the sprite of the whole PNG at path; false when the picture cannot be loaded.
    virtual bool initWithFile(const std::string& path);
    /// Sets up the sprite of rect of the PNG at path; false when the picture cannot be loaded.
    virtual bool initWithFile(const std::string& path, const Rect& rect);
    /// Sets up the sprite of rect of texture (null: an empty sprite).
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    /// Shows the whole of texture (null shows nothing); the content size follows.
    void setTexture(Texture* texture);
    /// The texture shown, or null.
    Texture* getTexture() const { return texture_.get(); }
    /// Shows rect of the texture (texture pixels, y down), cut to the texture; the content size
    /// follows.
    void setTextureRect(const Rect& rect);
    /// The part of the texture shown, in texture pixels (y down).
    const Rect& getTextureRect() const { return textureRect_; }
    /// Mirrors the picture left to right without moving the node.
    void setFlipX(bool flip) { flipX_ = flip; }
    /// Mirrors the picture top to bottom without moving the node.
    void setFlipY(bool flip) { flipY_ = flip; }
    /// Whether the picture is mirrored left to right.
    bool isFlipX() const { return flipX_; }
    /// Whether the picture is mirrored top to bottom.
    bool isFlipY() const { return flipY_; }

    /// Draws the texture rectangle over the content box, tinted by colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace stage
