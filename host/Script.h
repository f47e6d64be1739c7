#pragma once
// Script files: timed commands that drive the game as a person would, one a line:
//   at SECONDS tap X Y | press X Y | move X Y | release X Y   (design units)
//   at SECONDS tap-widget NAME | tap-node TAG | back | screenshot PATH
//   at SECONDS expect-scene menu|loading|level | quit
// "#" starts a comment; blank lines are ignored. Times are seconds since launch and never go back.

#include "stage/Geometry.h"

#include <string>
#include <vector>

/// One command of a script.
struct ScriptCommand {
    enum class Kind { Tap, Press, Move, Release, TapWidget, TapNode, Back, Screenshot, ExpectScene, Quit };
    double at = 0.0;   ///< seconds since launch
    Kind kind = Kind::Quit;
    stage::Vec2 point; ///< Tap, Press, Move, Release: design units
    std::string text;  ///< TapWidget: the widget name; Screenshot: the path; ExpectScene: the scene
    int tag = 0;       ///< TapNode
    int line = 0;      ///< where it was written, for messages
};

/// Reads a whole script; false with "line N: what is wrong" in error at the first bad line (out
/// then holds the commands before it).
[[nodiscard]] bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

/// Reads the script file at path; false with a message naming the file when it cannot be read or
/// has a bad line.
[[nodiscard]] bool loadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);
