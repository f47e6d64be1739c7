#pragma once
// What a screen of the game lets go of as it leaves: the parsed layout files and the textures that
// nothing shows any more. The next screen reads its files again; what is still on stage keeps
// its textures, which are counted.

namespace stage {

/// Forgets the parsed layout files, then every texture cached and no longer used.
void purgeCachedAssets();

} // namespace stage
