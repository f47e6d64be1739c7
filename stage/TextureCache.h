#pragma once
// Pictures by path: each is decoded (stage/PictureDecoder.h) and uploaded once and shared by every
// sprite that shows it.

#include "stage/RefPtr.h"
#include "stage/Texture.h"

#include <string>
#include <unordered_map>

namespace stage {

/// The director's texture cache.
class TextureCache {
public:
    /// The texture of the picture at path (found through FileUtils), loaded on first use; null (and
    /// one log line naming the file read) when the file is missing or is not a readable picture.
    [[nodiscard]] Texture* addImage(const std::string& path);
    /// The cached texture for key, or null.
    [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;
    /// Caches a texture made elsewhere (a text label's picture, say) under key.
    void addTexture(const std::string& key, Texture* texture);
    /// Drops the cache's reference to every texture; sprites keep theirs.
    void removeAllTextures() { textures_.clear(); }
    /// Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

} // namespace stage
