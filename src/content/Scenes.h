#pragma once

namespace hm {
class World;
class Renderer;
}  // namespace hm

namespace hm::content {

/// The scene the game starts in.
int FirstSceneIndex();
/// Draws every picture (uploading them when there is a renderer) and registers
/// every scene and template.
void RegisterScenes(World& world, Renderer* renderer);
/// A few lines about the run, printed at the end of a headless run.
void PrintRunAccount(World& world);

/// The engine demo: ragdolls falling onto a floor, a label and a button.
inline constexpr int kDemoSceneIndex = 9;
void BuildDemoScene(World& world);

}  // namespace hm::content
