#pragma once
// The browser's persistent storage for the user-data folder: the folder is IndexedDB's (IDBFS),
// read in once before the game starts, and written back every time a file is renamed into it,
// which is how the settings store commits. So a tab closed after a commit has the committed value
// on its next load; a tab hidden or closed also writes back what is pending.

#include <string>

namespace stage {

/// Mounts the browser's storage at folder (created when missing) and starts reading it in.
void mountPersistentFolder(const std::string& folder);

/// True once the stored files are in the folder (or the storage failed, which was logged on the
/// page's console: the game then starts with an empty folder that lasts until the tab closes).
[[nodiscard]] bool isPersistentFolderReady();

/// Writes the folder back now (after any write in flight).
void syncPersistentFolder();

} // namespace stage
