#pragma once
// The game's scenes as the screens and the level know them: by the tags of their layers in the
// running scene, and through two makers that the application shell, which owns the scenes, defines
// (Classes/app/Scenes.cpp). A screen moves to another scene without naming the shell's classes.

namespace stage {
class Scene;
}

/// Node tag of the level scene's layer in the running scene.
constexpr int kGameBubbleSceneTag = 41;
/// Tag of the menu scene's layer in the running scene.
constexpr int kMainBubbleSceneTag = 42;
/// The first screen: the start screen.
constexpr int kFirstScreenWelcome = 0;
/// The first screen: the level map.
constexpr int kFirstScreenLevelMap = 1;

/// A new loading scene, bound for what the gift-or-game flag says; null when it cannot be built.
[[nodiscard]] stage::Scene* makeLoadingScene();
/// A new menu scene that shows firstScreen (kFirstScreenWelcome or kFirstScreenLevelMap) after its
/// loading; null when it cannot be built.
[[nodiscard]] stage::Scene* makeMenuScene(int firstScreen);
