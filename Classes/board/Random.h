#pragma once
// The game's random numbers come from lrand48, so a seed (srand48) replays a game exactly. A replay
// and the bot's seed table hold only while the draws come in the same order, so every draw names
// the place in the game it is made for: a recorder lists them, and a changed order shows where.

#include <vector>

/// The places in the game that draw a random number, each with a name of its own.
enum class DrawSite {
    LauncherColour,  ///< the type a new launcher bubble is loaded with
    FallPushLeft,    ///< a falling bubble's push to the left
    FallPushRight,   ///< a falling bubble's push to the right
    FallDrop,        ///< a falling bubble's push downwards
    FallSpin,        ///< a falling bubble's spin
    FurballNewSlot,  ///< the empty slot a new furball takes
    FurballGrown,    ///< the furball that grows when every slot is taken
    FurballGrowth,   ///< how a furball grows (a blue one may turn red at once)
    FurballRemoved,  ///< the furball a removal takes
    ThrownPushLeft,  ///< a shot thrown after the level is won: its push to the left
    ThrownPushRight, ///< the same shot's push to the right
    GiftShots,       ///< the shots the gift box gives
    OutOfShotsPrompt ///< whether the out-of-shots dialog asks for a rating instead
};

/// The site's name as the draw lists write it, e.g. "fall-push-left".
[[nodiscard]] const char* drawSiteName(DrawSite site);

/// A uniform number in [0, 1) from lrand48 for site, in single precision (it may round up to 1).
[[nodiscard]] float uniformRandom(DrawSite site);

/// A uniform number in [0, 1) from lrand48 for site, in double precision (exactly below 1).
[[nodiscard]] double uniformRandomDouble(DrawSite site);

/// The index ⌊u x count⌋ of a list of count elements for site, 0 when u rounded up to 1.
[[nodiscard]] int randomIndex(int count, DrawSite site);

/// Lists the site of every draw made while it lives, in order. One recorder at a time.
class DrawRecorder {
public:
    DrawRecorder();
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    /// The sites drawn for so far, first draw first.
    const std::vector<DrawSite>& sites() const { return sites_; }

private:
    friend long drawFor(DrawSite site);
    std::vector<DrawSite> sites_;
};
