#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hm {

class World;

/// Where the pictures and colours of the blade content go in. Every hook may be empty:
/// the templates then work (and cut) but show nothing of their own.
struct BladeTemplatesDef {
  /// Called once per blade template, after its variant, swoosh and ribbon are in place
  /// (the LineRibbon's sprite, the BladeSwoosh's colour). `variant` is "Blade_1", ...
  std::function<void(Object& blade, const std::string& variant)> dressBlade;
  /// Called once for the trail marker template (usually nothing: the ribbon is the look).
  std::function<void(Object& marker)> dressMarker;
  /// Called once per blood-slice template, after its SpriteRenderer is tinted with
  /// kBloodColours[colour] (effects/BloodColours.h): give it its picture.
  std::function<void(Object& bloodSlice, int colour)> dressBloodSlice;
};

/// The blade content: a template per blade variant with its trail marker, pusher and
/// blood slices, and the scene object that plays the swing sounds.
/// Template names: "Blade_1", "Blade_2", "Blade_3", "Blade_4", "Blade_34", "Blade_8", "Circle",
/// "Pusher", "BloodSlice_0", "BloodSlice_1".
class BladeTemplates {
 public:
  // The pusher at a cut. It acts for two frames, about two physics steps, on parts of
  // 1.5 kg: 150 N at the centre gives a part there some 4 m/s, about half its launch
  // speed, so the pieces fly visibly apart but stay on the 10-unit-high field.
  /// Newtons at the centre of the push field.
  static constexpr float kPusherStrength = 150.0f;
  /// Metres: about half a stickman, so the neighbours of the cut part move, not the whole crowd.
  static constexpr float kPusherRadius = 1.2f;
  /// 1: the push fades linearly to nothing at the rim, so nearby parts move most.
  static constexpr float kPusherFalloff = 1.0f;

  /// Drawn above the stickmen so the swoosh is never hidden behind a body.
  static constexpr int kSwooshSortingOrder = 50;
  /// Blood smears sit just under the swoosh, over the bodies.
  static constexpr int kBloodSliceSortingOrder = 40;

  struct Set {
    Object* marker = nullptr;
    Object* pusher = nullptr;
    std::array<Object*, 2> bloodSlice{};
    Object* blade_1 = nullptr;
    Object* blade_2 = nullptr;
    Object* blade_3 = nullptr;
    Object* blade_4 = nullptr;
    Object* blade_34 = nullptr;
    Object* blade_8 = nullptr;
    /// The shop's blades by Game::usedBlade.
    std::array<Object*, 4> shop{};
  };

  /// Builds every template in the world (once per world).
  static Set Build(World& world, const BladeTemplatesDef& def = {});
  /// The scene object "BladeSound": an AudioSource and a BladeSound with the synthesised swings.
  static Object* CreateBladeSound(World& world);
};

}  // namespace hm
