#pragma once
// Tear-down of the process-wide game data objects, in the order the application destroys them.
// The application calls it from its destructor; tests call it to start each case from fresh objects.

/// Deletes the level data, empties the physics shape cache, then deletes the cover table, the sound control, the profile object, the shared state,
/// the tile table, the bubble table, the level points and the UI configuration, in this order.
void destroySharedGameData();
