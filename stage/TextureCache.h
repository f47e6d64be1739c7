#pragma once
// Pictures by path: each is decoded (stage/PictureDecoder.h) and uploaded once and shared by every
// sprite that shows it.

#include "stage/RefPtr.h"
#include "stage/Texture.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace stage {

/// The director's texture cache.
class TextureCache {
public:
    /// The texture of the picture at path (found through FileUtils), loaded on first use; null when
    /// the file is missing or is not a readable picture, with one log line naming the file the first
    /// time it is asked for after the cache was last emptied.
    [[nodiscard]] Texture* addImage(const std::string& path);
    /// The cached texture for key, or null.
    [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;
    /// Caches a texture made elsewhere (a text label's picture, say) under key.
    void addTexture(const std::string& key, Texture* texture);
    /// Drops the cache's reference to every texture (sprites keep theirs), and forgets which
    /// pictures could not be read, so a screen built after it reads them again.
    void removeAllTextures() {
        textures_.clear();
        unreadable_.clear();
    }
    /// Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> unreadable_;
};

} // namespace stage
