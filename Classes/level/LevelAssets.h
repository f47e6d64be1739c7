#pragma once
// What a level needs loaded before its board is built: the three item tables and every animation
// file the tables and the board name. The menu scene's loading step does this once per process; a
// launch straight into a level (the desktop host, the tests) does it through here.

/// Loads the bubble, tile and cover tables (once) and registers their animation files and the
/// board's own ones (furballs, boosters, tubes, effects). False when any file did not load (each is
/// reported by the loader); what did load is usable.
[[nodiscard]] bool preloadLevelAssets();
