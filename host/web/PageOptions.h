#pragma once
// The page's query string as the game's options. The names are the desktop host's options
// without their dashes (README): ?level=3&video=ready&video-reward=50&offers=1&size=1080x1920.
// A flag is on when present with no value or any value but 0; test=1 opens the page's test hooks.

#include "host/DesktopBridge.h"
#include "stage/backend/sdl/HostOptions.h"

#include <optional>
#include <string>

/// What the query string asked for.
struct PageOptions {
    stage::HostOptions host; ///< the screen size and the random seed
    DesktopServices services;
    std::optional<int> level;
    bool testHooks = false;
};

/// Reads query (with or without its leading '?'; %-escapes decoded) into out; false with a
/// message in error when a name is unknown or a value malformed.
[[nodiscard]] bool parsePageOptions(const std::string& query, PageOptions& out, std::string& error);
