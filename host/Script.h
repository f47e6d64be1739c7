#pragma once
// Script files: timed commands that drive the game as a person would, one a line:
//   at SECONDS tap X Y | press X Y | move X Y | release X Y   (design units)
//   at SECONDS tap-widget NAME | tap-node TAG | back | screenshot PATH
//   at SECONDS expect-scene menu|loading|level | quit | pay PRODUCT_ID
//   at SECONDS expect-widget NAME | expect-no-widget NAME | expect-text NAME TEXT...
//   at SECONDS expect-profile unlocked N | expect-profile stars LEVEL N | expect-profile score LEVEL MIN
//   at SECONDS expect-profile skill NUMBER N | expect-shots N
// "#" starts a comment; blank lines are ignored. Times are seconds since launch and never go back.

#include "stage/Geometry.h"

#include <string>
#include <vector>

/// The latest time a command may have: the hour any unattended run of the host lasts at most.
constexpr double kScriptTimeCap = 60.0 * 60.0;

/// One command of a script.
struct ScriptCommand {
    enum class Kind {
        Tap,
        Press,
        Move,
        Release,
        TapWidget,
        TapNode,
        Back,
        Screenshot,
        ExpectScene,
        ExpectWidget,
        ExpectNoWidget,
        ExpectText,
        ExpectProfile,
        ExpectShots,
        Pay,
        Quit
    };
    /// What expect-profile looks at.
    enum class Profile { Unlocked, Stars, Score, Skill };
    double at = 0.0; ///< seconds since launch
    Kind kind = Kind::Quit;
    stage::Vec2 point; ///< Tap, Press, Move, Release: design units
    /// TapWidget, ExpectWidget, ExpectNoWidget, ExpectText: the widget name; Screenshot: the path;
    /// ExpectScene: the scene; Pay: the product id
    std::string text;
    std::string shown;                   ///< ExpectText: the text the widget must show
    int tag = 0;                         ///< TapNode
    Profile profile = Profile::Unlocked; ///< ExpectProfile
    int level = 0;  ///< ExpectProfile stars and score: the level; skill: the skill number
    int number = 0; ///< ExpectProfile: the unlocked level, the stars, the least score or the skill count;
                    ///< ExpectShots: the shots left
    int line = 0;   ///< where it was written, for messages
};

/// Reads a whole script; false with "line N: what is wrong" in error at the first bad line (out
/// then holds the commands before it); a time beyond kScriptTimeCap is wrong.
[[nodiscard]] bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

/// Reads the script file at path; false with a message naming the file when it cannot be read or
/// has a bad line.
[[nodiscard]] bool loadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);
