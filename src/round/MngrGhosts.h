#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

class UiImage;

/// The HUD's ghost panel: one icon per ghost still to count. Each counted
/// ghost lights the next icon; when all are lit the ghosts rise: spawning
/// pauses, the panel shakes and glows, a warning pops up and as many rain
/// stickmen fall from above. Then the panel starts again with one icon more.
/// Its children are the icons and nothing else.
class MngrGhosts final : public ComponentOf<MngrGhosts> {
 public:
  static constexpr Color kDarkIcon{0, 0, 0, 0.53f};        ///< an icon not yet lit
  static constexpr Color kRisingPanel{0.59f, 0.59f, 0.59f, 1};
  static constexpr Color kWarningText{0.82f, 0.929f, 0.921f, 1};
  static constexpr Color kWarningOutline{1, 0, 0, 1};
  /// The rise warning's largest scale, which the scene sizes it for, and the notice lane it
  /// asks for first (the upper one).
  static constexpr float kWarningLargestScale = 1.25f;
  static constexpr int kWarningLane = 0;
  static constexpr float kRiseGlow = 0.8f;  ///< s into a rise: glow, blinking and warning
  static constexpr float kRainAfter = 1.8f; ///< s after that: the rain falls
  static constexpr float kShakeAfterRain = 3;
  static constexpr float kResetAfterShake = 3.9f;

  Handle<Object> ghost;        ///< icon template: an image whose child 0 is its glow overlay
  int32_t countGhost = 7;      ///< icons, and counted ghosts a rise needs; one more after each rise
  int32_t countSliceGhost = 0; ///< icons lit since the last reset
  Color colorGhost{1, 1, 1, 1};   ///< a lit icon
  Color colorPanel{0, 0, 0, 0.6f};///< the panel's own colour, given back after a rise
  Handle<Object> stickman;     ///< what falls in a rise
  Handle<UiImage> glow;        ///< the panel's glow, shown during a rise
  Handle<Object> txt_Warning;  ///< the rise warning, a text with an outline
  Vec2 anchPos;                ///< anchored position at start: the centre of the shake
  float damp = 18;             ///< how fast the panel follows its shake target
  int32_t timer = 3;           ///< physics steps since the shake target was drawn
  Vec2 newPos;                 ///< the shake target
  bool shake = false;          ///< from the start of a rise until 5.6 s into it
  /// How far the shake takes the panel from anchPos, canvas units.
  float shakeRadius = 3;
  /// Canvas units the rise warning climbs each frame of its fade. Its lane clips what leaves
  /// it, so a scene with narrow lanes keeps the whole climb inside the room the lane has.
  float warningDrift = 3.5f;
  /// Frames the warning's fade lasts: its alpha goes from 1 down by 0.01 a frame.
  static constexpr int kWarningFadeFrames = 99;
  /// How far the glow reaches beyond the panel on each side, canvas units; it is fitted to the
  /// icons shown whenever it lights.
  Vec2 glowMargin{50, 35};
  /// Where the rain falls: from -rainSpread to rainSpread in x, evenly, at rainHeight.
  float rainSpread = 13;
  float rainHeight = 12;

  /// Rises started in this run, for the state account.
  static int32_t rises;

  /// Counts one cut ghost: lights the next icon; the last one starts a rise.
  void AddGhost();

  void Start() override;
  void FixedUpdate() override;

 private:
  Routine GhostsRise();
  Routine GlowBlink();
  Routine Warning();
  Routine GlowIconGhost(Handle<UiImage> image);
  void MakeIcons();
  void FitGlow();
  void SetPanelColour(Color c);
};

}  // namespace hm
