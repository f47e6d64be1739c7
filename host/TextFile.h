#pragma once
// Reading a whole file named on the host's command line (a script, a replay), outside the game's
// resource search paths.

#include <string>

/// Reads the file at path into out; false with error naming the file when it cannot be read.
[[nodiscard]] bool readTextFile(const std::string& path, std::string& out, std::string& error);
