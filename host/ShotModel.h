#pragma once
// What every player that aims knows of a shot: the aims the board takes and how far a shot flies in
// a frame. The smart and the human planner, and the human player's aim error, share them.

namespace shot_model {

inline constexpr float kPi = 3.14159265358979f;
/// The flattest aim a player uses, radians from the horizontal: the board refuses aims flatter than
/// about 14 degrees, and the players keep a little inside that.
inline constexpr float kLowestAim = 15.0f * kPi / 180.0f;
/// A shot's flight in one frame, in units: 50 m/s at 32 units a metre and 60 frames a second. It
/// attaches at the empty cell nearest to where it is in the frame its contact begins, so a path
/// walked a frame's flight at a time finds that point, where a finer walk would stop short of it.
inline constexpr float kFrameFlight = 50.0f * 32.0f / 60.0f;

} // namespace shot_model
