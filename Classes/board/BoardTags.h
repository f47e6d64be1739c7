#pragma once
// Node tags and action tags the board's parts recognise each other by. The contact routing and the
// rules look at nothing else to tell a bubble from a jar, a furball or the top bar.

/// A bubble's display node; its parent is the Bubble, and it is the user data of the bubble's body.
constexpr int kBubbleDisplayTag = 8888;
/// The cloud cover inside a bubble's display node.
constexpr int kCloudCoverTag = 1;
/// A Bubble whose removal animation is playing; the end-of-level wait holds while one exists.
constexpr int kRemovingBubbleTag = 75687;
/// The top bar's picture, user data of the top bar's body.
constexpr int kTopBarTag = 9999;
/// The side-wall markers, user data of the side walls.
constexpr int kWallMarkerTag = 65824;
/// A furball's holder sprite, user data of the furball's body.
constexpr int kFurballHolderTag = 75682;
/// The five jar mouths: 50001 gold, 50002/50005 green, 50003/50004 purple.
constexpr int kJarMouthFirstTag = 50001;
constexpr int kJarMouthLastTag = 50005;
/// The five jar rims, left to right.
constexpr int kJarRimFirstTag = 50011;
constexpr int kJarRimLastTag = 50015;
/// The glow shown under the launcher while the remaining shots are thrown as a bonus.
constexpr int kBonusGlowTag = 76532;
/// Action tag of a launcher move (and the short wait after it); the body pass leaves such nodes alone.
constexpr int kLauncherMoveActionTag = 999999;
/// The burst a popping bubble leaves on the board (a picture only; nothing waits for it).
constexpr int kPopBurstTag = 75690;
