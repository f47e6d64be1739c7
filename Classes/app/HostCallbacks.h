#pragma once
// What the host reports back to the game: a rewarded video's coins, a video that brought nothing,
// and a completed store purchase. Every host (the JNI exports inside a JVM, the desktop host's
// simulated phone) reports through these, on the thread that runs the frames.

#include <string>

/// A rewarded video ended with coins. With a free resurrection pending it resurrects the running
/// level instead (and clears the mark; with no level running nothing happens and the mark stays);
/// otherwise coins above 0 are shown and credited by the coin reward overlay.
void hostCoinsReward(int coins);
/// A rewarded video brought nothing: the pending reward is forgotten and the failure overlay shown.
void hostCoinsRewardFail();
/// The store completed the purchase of productId; true when it named one of the game's coin packs.
[[nodiscard]] bool hostPaySucc(const std::string& productId);
