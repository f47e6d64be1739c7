/*
 * Hands RGBA pixels to the director's backend and keeps the handle it returns; bad input or a
 * refusal is logged and makes init return false.
 */
#include "stage/Texture.h"

#include "stage/Backend.h"
#include "stage/Director.h"
#include "stage/Log.h"

namespace stage {

Texture* Texture::createWithPixels(int width, int height, const std::uint8_t* rgba, const std::string& name) {
    return createAutoreleased<Texture>(width, height, rgba, name);
}

bool Texture::init(int width, int height, const std::uint8_t* rgba, const std::string& name) {
    // Checked first, so the backend is asked only for pictures of at least one pixel.
    if (width <= 0 || height <= 0 || !rgba) {
        STAGE_LOG_ERROR("texture", "%s: cannot make a texture of %dx%d pixels", name.c_str(), width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    name_ = name;
    handle_ = Director::getInstance().getBackend().createTexture(width, height, rgba);
    if (!handle_) {
        STAGE_LOG_ERROR("texture", "%s: the backend refused the texture", name.c_str());
        return false;
    }
    return true;
}

} // namespace stage
