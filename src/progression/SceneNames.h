#pragma once

namespace hm {

// The scenes by index and name: the menu, the shops and the rounds load each other through these.
inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kPlaySceneIndex = 1;
inline constexpr int kBladesSceneIndex = 2;
inline constexpr int kBoardsSceneIndex = 3;
inline constexpr const char* kMenuSceneName = "Menu";
inline constexpr const char* kPlaySceneName = "Mode 1";
inline constexpr const char* kBladesSceneName = "Blades";
inline constexpr const char* kBoardsSceneName = "Boards";

}  // namespace hm
