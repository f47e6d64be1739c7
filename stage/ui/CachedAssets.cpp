/*
 * Purges the layout reader before clearing the texture cache, which it gets from the Director.
 */
#include "stage/ui/CachedAssets.h"

#include "stage/Director.h"
#include "stage/TextureCache.h"
#include "stage/ui/LayoutReader.h"

namespace stage {

void purgeCachedAssets() {
    LayoutReader::getInstance().purge();
    TextureCache& textures = Director::getInstance().getTextureCache();
    textures.removeAllTextures();
    textures.removeUnusedTextures();
}

} // namespace stage
