#pragma once
// A picture uploaded to the backend. The texture cache owns textures by path; sprites retain the
// texture they show.

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stage {

/// The backend's side of a texture; destroyed with the texture.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

/// A picture of width x height pixels.
class Texture : public Ref {
public:
    /// A new autoreleased texture from straight (not premultiplied) RGBA pixels, row 0 at the top.
    /// Null when the backend cannot take it.
    static Texture* createWithPixels(int width, int height, const std::uint8_t* rgba,
                                     const std::string& name);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The picture's size in design units (one pixel is one unit).
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// Where the texture came from (its path, or a made-up name for generated pictures).
    const std::string& getName() const { return name_; }
    TextureHandle* getHandle() const { return handle_.get(); }

    bool init(int width, int height, const std::uint8_t* rgba, const std::string& name);

private:
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::unique_ptr<TextureHandle> handle_;
};

} // namespace stage
