/*
 * Loads pictures by path and shares the result: addImage looks in the map, then reads the file,
 * decodes it with stb_image and uploads it through Texture. Failures are not stored, so a later
 * call for the same path tries again. addTexture uses the same keys, so addImage returns a texture
 * stored under its path without reading a file.
 */
#include "stage/TextureCache.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <stb_image.h>

namespace stage {

Texture* TextureCache::addImage(const std::string& path) {
    if (Texture* cached = getTextureForKey(path)) {
        return cached;
    }
    std::string bytes;
    std::string why;
    if (!FileUtils::getInstance().readFileQuietly(path, bytes, why)) {
        STAGE_LOG_WARN("texture", "%s: picture %s", path.c_str(), why.c_str());
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, as Texture expects; channels receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        STAGE_LOG_WARN("texture", "%s: not a readable picture (%s)", path.c_str(), stbi_failure_reason());
        return nullptr;
    }
    Texture* texture = Texture::createWithPixels(width, height, pixels, path);
    stbi_image_free(pixels);
    if (texture) {
        textures_[path].reset(texture);
    }
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    textures_[key].reset(texture);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace stage
