#pragma once
// The browser's persistent storage for the user-data folder: each of its files is one entry of the
// page's localStorage, read into the folder once at start. localStorage is the only storage a page
// writes synchronously, so the rename by which the settings store commits writes the renamed file
// there before the rename returns: a tab closed right after a commit finds the committed value on
// its next load. Files written in place, without a rename, are stored when the tab is hidden or
// closed.

#include <string>

namespace stage {

/// Fills folder (created when missing) from the browser's storage and keeps the storage up to
/// date from then on. False when the page has no storage (logged on the page's console): the
/// folder then lasts only as long as the tab.
[[nodiscard]] bool mountPersistentFolder(const std::string& folder);

} // namespace stage
