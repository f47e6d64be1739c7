/*
 * Loads each picture once and shares it by path, remembering unreadable paths so that later
 * requests return null without touching the file.
 */
#include "stage/TextureCache.h"

#include "stage/Log.h"
#include "stage/PictureDecoder.h"

namespace stage {

Texture* TextureCache::addImage(const std::string& path) {
    // Checked first, so a texture added by hand under an unreadable path is still found.
    if (Texture* cached = getTextureForKey(path)) {
        return cached;
    }
    // A screen may name a damaged picture once a row: it is read, and reported, once.
    if (unreadable_.count(path) != 0) {
        return nullptr;
    }
    DecodedPicture picture;
    std::string file;
    std::string why;
    if (!readPicture(path, picture, file, why)) {
        STAGE_LOG_WARN("texture", "%s: %s", file.c_str(), why.c_str());
        unreadable_.insert(path);
        return nullptr;
    }
    Texture* texture = Texture::createWithPixels(picture.width, picture.height, picture.rgba.get(), path);
    // A failed upload is not remembered: the next request decodes the picture again.
    if (texture) {
        textures_[path].reset(texture);
    }
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    // find() adds no null entry for a missing key, as operator[] would.
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    textures_[key].reset(texture);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace stage
