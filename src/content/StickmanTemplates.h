#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "round/Stick.h"

namespace hm {

class World;

/// Which stickman a template is.
enum class StickmanKind { ordinary, ghost, blue, rain };

/// What the stickman templates need from the rest of the content.
struct StickmanTemplatesDef {
  /// Called once per part after it is built (colliders, body, joint and
  /// StickPart in place), to add its sprite and the sprite of its "Sliced"
  /// child; the head's face overlay is its child 0. May be empty.
  std::function<void(Object& part, Stick kind, StickmanKind who)> dress;
  /// Blood splash templates, one per blood colour.
  std::vector<Handle<Object>> bloodHit;
  /// Big-head faces.
  std::vector<std::shared_ptr<const Sprite>> ebals;
};

/// The four stickman templates, as engine templates named
/// "Stickman", "StickmanGhost", "StickmanBlue" and "StickmanRain".
class StickmanTemplates {
 public:
  /// The figure's scale. The view is 16 units high on every screen, so a stickman kHeight tall
  /// stands kHeight / 16 of the screen's height: at 1.35 about 72 CSS px on a phone held
  /// sideways (844 x 390), more than a thumb's width, where the figure 2.2 units tall stood 54
  /// and showed less than that in flight, turned and folded. Each part keeps its own mass
  /// (kPartMass), not one drawn from its area, and the kicks aim the parts' centres: a bigger
  /// figure rises as high, stays in view as long and lands where the smaller one did. It spins
  /// a little slower (a larger body of the same mass turns harder) and reaches kSize units
  /// from where it is made.
  static constexpr float kSize = 1.35f;
  /// Body, kHeight from foot to crown; the root sits at the hips.
  static constexpr float kHeight = 2.2f * kSize;
  static constexpr float kHeadRadius = 0.2f * kSize;
  static constexpr float kTorsoWidth = 0.16f * kSize;
  static constexpr float kTorsoSegment = 0.45f * kSize;  ///< length of each of the two torso parts
  static constexpr float kLimbWidth = 0.1f * kSize;
  static constexpr float kArmSegment = 0.4f * kSize;
  static constexpr float kLegSegment = 0.45f * kSize;
  static constexpr float kShoulderDrop = 0.05f * kSize;  ///< shoulders sit this far below the neck
  static constexpr float kArmOffsetX = 0.16f * kSize;    ///< arms hang just clear of the torso
  static constexpr float kLegOffsetX = 0.06f * kSize;

  // Play feel.
  /// Every part weighs the same, so each part's kick gives it the same speed
  /// and the body flies as one; heavier parts fly lower.
  static constexpr float kPartMass = 1.5f;
  /// Blue kicks are 2.1x stronger; a body 2.1x heavier takes that back, so
  /// from its start 1.8 higher it tops out about as high as the ordinary ones.
  static constexpr float kBlueMassFactor = 2.1f;
  /// Linear drag: higher floats more and keeps the sideways travel short.
  static constexpr float kDrag = 1.0f;
  static constexpr float kGhostDrag = 1.0f;
  static constexpr float kBlueDrag = 1.0f;
  /// Rain stickmen fall in from above with no kick worth the name: more drag lets them drift down.
  static constexpr float kRainDrag = 1.6f;
  static constexpr float kAngularDrag = 0.5f;  ///< lets the ragdoll spin a little after a kick

  /// Layer of whole stickmen; cut ones move to "SLICED".
  static constexpr const char* kLayer = "STICKMAN";
  static constexpr const char* kOrdinaryName = "Stickman";
  static constexpr const char* kGhostName = "StickmanGhost";
  static constexpr const char* kBlueName = "StickmanBlue";
  static constexpr const char* kRainName = "StickmanRain";

  struct Set {
    Object* ordinary = nullptr;
    Object* ghost = nullptr;
    Object* blue = nullptr;
    Object* rain = nullptr;
  };

  /// Builds the four templates in the world (once per world), and makes
  /// stickmen on kLayer and "SLICED" pass through each other.
  static Set Build(World& world, const StickmanTemplatesDef& def = {});
  /// One template of that kind with that name.
  static Object* BuildOne(World& world, const char* name, StickmanKind kind,
                          const StickmanTemplatesDef& def);
};

}  // namespace hm
