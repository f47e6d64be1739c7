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
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& path);
    virtual bool initWithFile(const std::string& path, const Rect& rect);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    /// Shows the whole of texture (null shows nothing); the content size follows.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    /// Shows rect of the texture (texture pixels, y down); the content size follows.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    /// Mirrors the picture without moving the node.
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace stage
