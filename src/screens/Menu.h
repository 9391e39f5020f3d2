#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace hm {

/// The main menu (scene 0). It starts games, loads the career and
/// owns the class-wide flags through which the game and the shops steer the
/// next menu start.
class Menu final : public ComponentOf<Menu> {
 public:
  static constexpr int kPlaySceneIndex = 1;

  /// When true at a menu start, the menu opens on its mode-1 panel and clears it.
  static bool showMode_1;
  /// While true the HUD hides its saw button; cleared at the first blue wave.
  static bool hideSaw;
  /// True from a video's close until the reward notice hides again.
  static bool showReward;
  /// True once the promotion frames have been downloaded in this process.
  static bool loaded;
  /// The live menu's reward panel.
  static Handle<Object> reward;
  /// The promotion animation's frames, in the bundle's order.
  static std::vector<std::shared_ptr<const Sprite>> sprites;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  /// Starts a game: loads scene 1, "Mode 1".
  void Mode_1();
  /// Quits the application.
  void Exit();
  /// Shows the mode-1 panel (the menu has no separate panels yet).
  void OpenMode_1() {}

 private:
  void LoadCareer();
};

}  // namespace hm
