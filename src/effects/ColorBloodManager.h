#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace hm {

class UiImage;

/// The blood-colour panel. Its children by index: 1 the option for colour 0, 2 the option
/// for colour 1, each with its selection mark as child 1. The HUD shows it with time stopped;
/// a choice or Cancel hides it and gives back normal time.
class ColorBloodManager final : public ComponentOf<ColorBloodManager> {
 public:
  /// Time while the panel closes after a choice, so the change is seen settling in.
  static constexpr float kCloseTimeScale = 0.1f;
  static constexpr float kCloseFixedStep = 0.002f;
  /// Scaled seconds of the close (0.3 s of real time at kCloseTimeScale).
  static constexpr float kCloseTime = 0.03f;

  /// The drop icon that shows the current colour. Set in the scene.
  Handle<UiImage> iconDrop;
  /// Icon colour for blood colour 0, and for any other.
  Color blue{0.15f, 0.35f, 0.95f, 1};
  Color red{0.75f, 0.03f, 0.03f, 1};

  /// Chooses colour id (0 or 1): saves it, closes the panel, moves the mark, tints the icon,
  /// refills the decals and recolours every spray. Any other id logs and changes nothing.
  void SetColorBlood(int32_t id);
  /// Normal time and the panel hidden; the colour stays.
  void Cancel();
  /// The icon colour for a blood colour.
  Color IconColor(int32_t colour) const { return colour == 0 ? blue : red; }

  void Start() override;

 private:
  Routine Close();
  void ShowMark(int32_t colour);
};

}  // namespace hm
