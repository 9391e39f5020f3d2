/*
 * Builds jointed ragdoll templates, one for each kind of stickman. A template is a root object
 * with a ScriptManager, and under it eleven parts laid out from the hips up and down, each with
 * its own rigid body and collider. BuildOne first sets which layers ignore each other, then puts
 * the kind's drag, flags and blood on the ScriptManager, and last lets a Builder make the parts.
 * The Builder creates all parts before it hinges them, and calls the content's dress hook only
 * when the joints are in place.
 */
#include "content/StickmanTemplates.h"

#include "content/PlayField.h"

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"
#include "round/Tags.h"

namespace hm {

namespace {

using T = StickmanTemplates;

// Heights above the hips (the root's origin).
constexpr float kBody2Y = T::kTorsoSegment * 0.5f;
// Segment positions are centres, so the upper torso part sits one and a half segments above the
// hips: 0.6075 * 1.5 = 0.911.
constexpr float kBody1Y = T::kTorsoSegment * 1.5f;
constexpr float kNeckY = T::kTorsoSegment * 2.0f;
// The head's circle rests on the neck: 1.215 + 0.27 = 1.485, so the crown is at 1.755. With the
// feet at -1.215 that adds up to kHeight, 2.97.
constexpr float kHeadY = kNeckY + T::kHeadRadius;
constexpr float kShoulderY = kNeckY - T::kShoulderDrop;
constexpr float kUpperArmY = kShoulderY - T::kArmSegment * 0.5f;
constexpr float kLowerArmY = kShoulderY - T::kArmSegment * 1.5f;
constexpr float kUpperLegY = -T::kLegSegment * 0.5f;
constexpr float kLowerLegY = -T::kLegSegment * 1.5f;

// What differs from kind to kind. The mass goes to every part's body, the drag and the flags to
// the root's ScriptManager.
struct Tuning {
  float drag;
  float mass;
  bool isBlue, isGhost, isRain;
};

// Ordinary leaves the switch for the last return. Blue parts weigh 1.5 * 2.1 = 3.15; a ghost has
// the ordinary mass and, at present, the same drag, so only its flag sets it apart.
Tuning TuningOf(StickmanKind kind) {
  switch (kind) {
    case StickmanKind::ghost: return {T::kGhostDrag, T::kPartMass, false, true, false};
    case StickmanKind::blue: return {T::kBlueDrag, T::kPartMass * T::kBlueMassFactor, true, false, false};
    case StickmanKind::rain: return {T::kRainDrag, T::kPartMass, false, false, true};
    case StickmanKind::ordinary: break;
  }
  return {T::kDrag, T::kPartMass, false, false, false};
}

/// Stickmen pass through each other and through themselves; cut pieces pass
/// through whole stickmen so that a cut never knocks the next one off course.
void ConfigureLayers(World& world) {
  int whole = world.layers.NameToLayer(T::kLayer);
  int sliced = world.layers.NameToLayer(kSlicedLayer);
  // A negative index means that the world has no such layer; the collision rules then stay as they
  // are.
  if (whole < 0 || sliced < 0) return;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.IgnoreLayerCollision(whole, whole);
  physics.IgnoreLayerCollision(whole, sliced);
  physics.IgnoreLayerCollision(sliced, sliced);
}

// Makes the parts of one template under its root. It keeps references to the definition and the
// root, so both must outlive it.
class Builder {
 public:
  Builder(World& world, StickmanKind kind, const StickmanTemplatesDef& def, Object& root)
      : world_(world), kind_(kind), def_(def), root_(root), tuning_(TuningOf(kind)) {}

  // Linear drag is not set here, since BuildOne gives it to the ScriptManager. The body must be
  // added now, because Join later looks it up on the part it connects to.
  Object& Part(const char* name, Stick stick, Vec2 position) {
    Object* part = world_.CreateTemplate(name, &root_);
    part->SetLocalPosition(Vec3(position));
    part->tag = kMeatTag;
    part->layer = world_.layers.NameToLayer(T::kLayer);
    auto* rb = part->AddComponent<RigidBody>();
    rb->SetMass(tuning_.mass);
    rb->SetAngularDrag(T::kAngularDrag);
    part->AddComponent<StickPart>()->SetStick(stick);
    return *part;
  }

  Object& Segment(const char* name, Stick stick, Vec2 position, Vec2 size) {
    Object& part = Part(name, stick, position);
    part.AddComponent<BoxCollider>()->SetSize(size);
    return part;
  }

  /// Pins part to other at the world point `at` (in the root's space).
  void Join(Object& part, Object& other, Vec2 at) {
    auto* joint = part.AddComponent<HingeJoint>();
    joint->connectedBody = other.GetComponent<RigidBody>()->HandleOf<RigidBody>();
    // The anchor is in the part's own space; a plain subtraction is enough because parts are
    // direct children of the root and get no rotation or scale here. For the head: 1.215 - 1.485 =
    // -0.27, the bottom of its circle.
    joint->anchor = at - part.LocalPosition().xy();
  }

  // The overlay starts inactive and must exist before dress runs, which gives it its sprite.
  void Finish(Object& part) {
    Object* overlay = world_.CreateTemplate("Sliced", &part);
    overlay->SetActive(false);
    if (def_.dress) def_.dress(part, part.GetComponent<StickPart>()->GetStick(), kind_);
  }

  void Build() {
    Object& head = Part("Head", Stick::head, {0, kHeadY});
    head.AddComponent<CircleCollider>()->SetRadius(T::kHeadRadius);
    // Created before Finish adds "Sliced", so that the face is the head's child 0, as dress
    // expects.
    world_.CreateTemplate("Face", &head)->SetActive(false);
    // The order of these calls sets the child indices: the head comes first, so this part is child
    // 1.
    Object& body1 = Segment("Body_1", Stick::body_1, {0, kBody1Y}, {T::kTorsoWidth, T::kTorsoSegment});
    Object& body2 = Segment("Body_2", Stick::body_2, {0, kBody2Y}, {T::kTorsoWidth, T::kTorsoSegment});
    Vec2 arm{T::kLimbWidth, T::kArmSegment};
    Vec2 leg{T::kLimbWidth, T::kLegSegment};
    Object& armUpL = Segment("ArmUpper_L", Stick::arm, {-T::kArmOffsetX, kUpperArmY}, arm);
    Object& armLowL = Segment("ArmLower_L", Stick::arm, {-T::kArmOffsetX, kLowerArmY}, arm);
    Object& armUpR = Segment("ArmUpper_R", Stick::arm, {T::kArmOffsetX, kUpperArmY}, arm);
    Object& armLowR = Segment("ArmLower_R", Stick::arm, {T::kArmOffsetX, kLowerArmY}, arm);
    Object& legUpL = Segment("LegUpper_L", Stick::leg, {-T::kLegOffsetX, kUpperLegY}, leg);
    Object& legLowL = Segment("LegLower_L", Stick::leg, {-T::kLegOffsetX, kLowerLegY}, leg);
    Object& legUpR = Segment("LegUpper_R", Stick::leg, {T::kLegOffsetX, kUpperLegY}, leg);
    Object& legLowR = Segment("LegLower_R", Stick::leg, {T::kLegOffsetX, kLowerLegY}, leg);

    // Body_2 is the hub without a joint; Body_1 (child 1) is the part that
    // breaks off when the hub is cut.
    Join(head, body1, {0, kNeckY});
    // The two torso parts meet one segment above the hips, at 0.6075.
    Join(body1, body2, {0, T::kTorsoSegment});
    Join(armUpL, body1, {-T::kArmOffsetX, kShoulderY});
    Join(armLowL, armUpL, {-T::kArmOffsetX, kShoulderY - T::kArmSegment});
    Join(armUpR, body1, {T::kArmOffsetX, kShoulderY});
    Join(armLowR, armUpR, {T::kArmOffsetX, kShoulderY - T::kArmSegment});
    Join(legUpL, body2, {-T::kLegOffsetX, 0});
    Join(legLowL, legUpL, {-T::kLegOffsetX, -T::kLegSegment});
    Join(legUpR, body2, {T::kLegOffsetX, 0});
    Join(legLowR, legUpR, {T::kLegOffsetX, -T::kLegSegment});

    // Finish adds children to the parts and not to the root, so the count holds while the loop
    // runs.
    for (int i = 0; i < root_.ChildCount(); ++i) Finish(*root_.GetChild(i));
  }

 private:
  World& world_;
  StickmanKind kind_;
  const StickmanTemplatesDef& def_;
  Object& root_;
  Tuning tuning_;
};

}  // namespace

Object* StickmanTemplates::BuildOne(World& world, const char* name, StickmanKind kind,
                                    const StickmanTemplatesDef& def) {
  ConfigureLayers(world);
  Object* root = world.CreateTemplate(name);
  Tuning tuning = TuningOf(kind);
  auto* controller = root->AddComponent<ScriptManager>();
  controller->SetDrag(tuning.drag);
  controller->isBlue = tuning.isBlue;
  controller->isGhost = tuning.isGhost;
  controller->isRain = tuning.isRain;
  controller->bloodHit = def.bloodHit;
  controller->SetEbals(def.ebals);
  // Under the lose zone, which is itself under the view: nothing there is seen, cut or counted.
  controller->goneBelow = PlayField::kLoseZoneCentre.y - PlayField::kLoseZoneSize.y / 2;
  Builder(world, kind, def, *root).Build();
  return root;
}

StickmanTemplates::Set StickmanTemplates::Build(World& world, const StickmanTemplatesDef& def) {
  Set set;
  set.ordinary = BuildOne(world, kOrdinaryName, StickmanKind::ordinary, def);
  set.ghost = BuildOne(world, kGhostName, StickmanKind::ghost, def);
  set.blue = BuildOne(world, kBlueName, StickmanKind::blue, def);
  set.rain = BuildOne(world, kRainName, StickmanKind::rain, def);
  return set;
}

}  // namespace hm
