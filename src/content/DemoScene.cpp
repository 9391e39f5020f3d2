/*
 * Builds a playground scene of jointed ragdolls dropping toward a static floor, with a title and a
 * button that counts its clicks, and measures how far the figures fell. BuildDemoScene creates it
 * all, including a DemoWatcher, which records the ragdolls' mean height at Start and samples it
 * again about every half second. PrintDemoAccount later looks that watcher up and prints the
 * difference, so it reports something useful only after the scene has run for a while. The figures
 * are found by the object name "Ragdoll" and measured at their first child, so both must stay as
 * BuildRagdoll makes them.
 */
#include <cstdio>
#include <string>

#include "content/Pictures.h"
#include "content/Scenes.h"
#include "content/Sprites.h"
#include "effects/TouchCamera.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"

namespace hm::content {

namespace {

// Ragdolls of the reference shape: a circle head and ten boxes on ten hinges.
constexpr int kRagdolls = 6;
constexpr float kHeadRadius = 0.28f;
constexpr float kLimbWidth = 0.16f;

struct PartShape {
  const char* name;
  Vec2 centre;   ///< relative to the pelvis
  // Zero marks the round head, which gets a circle collider instead of a box.
  float length;  ///< along y
  int joinTo;    ///< index of the part it hangs on, -1 for none
  Vec2 joint;    ///< where the hinge sits, relative to the pelvis
};

// The row order matters: joinTo holds row numbers, and row 0 becomes child 0, whose height the
// watcher samples. Hinges sit where neighbours meet: the chest spans 0.64 ± 0.22, so its top at
// 0.86 is the head's joint.
constexpr PartShape kParts[] = {
    {"head", {0, 1.12f}, 0, 1, {0, 0.86f}},
    {"chest", {0, 0.64f}, 0.44f, 2, {0, 0.42f}},
    {"belly", {0, 0.22f}, 0.42f, -1, {}},
    {"upperArmL", {-0.12f, 0.64f}, 0.36f, 1, {-0.06f, 0.82f}},
    {"lowerArmL", {-0.12f, 0.28f}, 0.36f, 3, {-0.12f, 0.46f}},
    {"upperArmR", {0.12f, 0.64f}, 0.36f, 1, {0.06f, 0.82f}},
    {"lowerArmR", {0.12f, 0.28f}, 0.36f, 5, {0.12f, 0.46f}},
    {"upperLegL", {-0.08f, -0.2f}, 0.42f, 2, {-0.06f, 0.01f}},
    {"lowerLegL", {-0.08f, -0.62f}, 0.42f, 7, {-0.08f, -0.41f}},
    {"upperLegR", {0.08f, -0.2f}, 0.42f, 2, {0.06f, 0.01f}},
    {"lowerLegR", {0.08f, -0.62f}, 0.42f, 9, {0.08f, -0.41f}},
};

/// Counts clicks and shows the count on its label.
class ClickCounter final : public ComponentOf<ClickCounter> {
 public:
  Handle<Text> label;
  int clicks = 0;
  void Bump() {
    ++clicks;
    if (label) label->text = "Clicks: " + std::to_string(clicks);
  }
};

}  // namespace

/// Watches the demo: a repeating routine that samples how far the ragdolls fell.
class DemoWatcher final : public ComponentOf<DemoWatcher> {
 public:
  int passes = 0;
  float startHeight = 0, lastHeight = 0;
  // Both heights start equal, so an account printed before the first pass shows a fall of zero.
  void Start() override {
    startHeight = lastHeight = MeanHeight();
    StartRoutine(Watch());
  }
  // Each run takes one sample and then starts its successor, so the chain keeps going without a
  // loop.
  Routine Watch() {
    co_await WaitSeconds(0.5f);
    ++passes;
    lastHeight = MeanHeight();
    StartRoutine(Watch());
  }
  // Averages child 0 of the ragdolls, and gives 0 when there are none rather than dividing by
  // zero.
  float MeanHeight() const {
    float sum = 0;
    int n = 0;
    for (Object* o : world().AllObjects())
      if (o->name == "Ragdoll" && o->ChildCount() > 0) {
        sum += o->GetChild(0)->Position().y;
        ++n;
      }
    return n ? sum / n : 0;
  }
};

namespace {

// Places a figure with its pelvis at the given point, turned by tilt degrees. Bodies come first
// and hinges in a second pass, because a part may hang on a later row: the head (row 0) joins the
// chest (row 1).
void BuildRagdoll(World& world, Vec2 at, float tilt, Color tint) {
  Object* root = world.CreateObject("Ragdoll");
  std::vector<Object*> parts;
  for (const PartShape& p : kParts) {
    Object* o = world.CreateObject(p.name, root);
    // Offset and part turn by the same angle, so the tilted figure keeps its shape and its joints
    // still meet.
    o->SetPosition(Vec3(at + p.centre.Rotated(tilt), 0));
    o->SetRotation(tilt);
    auto* body = o->AddComponent<RigidBody>();
    body->SetAngularDrag(0.5f);
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->color = tint;
    if (p.length == 0) {
      o->AddComponent<CircleCollider>()->SetRadius(kHeadRadius);
      sprite->sprite = HeadSprite(world, kHeadRadius);
      sprite->sortingOrder = 2;
    } else {
      o->AddComponent<BoxCollider>()->SetSize({kLimbWidth, p.length});
      // Drawn half a limb width longer than its collider, 0.44 for a 0.36 arm, so neighbours
      // overlap at the joints.
      sprite->sprite = SegmentSprite(world, kLimbWidth, p.length + kLimbWidth * 0.5f);
      sprite->sortingOrder = 1;
    }
    parts.push_back(o);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const PartShape& p = kParts[i];
    if (p.joinTo < 0) continue;
    auto* hinge = parts[i]->AddComponent<HingeJoint>();
    hinge->connectedBody = parts[static_cast<size_t>(p.joinTo)]->GetComponent<RigidBody>()->HandleOf<RigidBody>();
    // The table's joint is relative to the pelvis; it is turned into a world point, then into this
    // part's own space, which needs the part already placed.
    hinge->anchor = parts[i]->InverseTransformPoint(at + p.joint.Rotated(tilt));
  }
}

}  // namespace

void PrintDemoAccount(World& world) {
  auto* watcher = world.FindObjectOfType<DemoWatcher>();
  if (!watcher) return;
  int ragdolls = 0;
  for (Object* o : world.AllObjects()) ragdolls += o->name == "Ragdoll";
  std::printf("demo: %d ragdolls, heads fell %.2f m on average (from %.2f to %.2f); %d routine passes\n",
              ragdolls, watcher->startHeight - watcher->lastHeight, watcher->startHeight, watcher->lastHeight,
              watcher->passes);
}

void BuildDemoScene(World& world) {
  Camera* camera = Camera::CreateMain(world, Vec3{0, 0, 0}, 5, {0.16f, 0.18f, 0.22f, 1});
  // Nothing here is cut, so the demo's view is free to drag with one finger and pinch with two.
  camera->object().AddComponent<TouchCamera>();

  Object* board = world.CreateObject("Board");
  auto* boardSprite = board->AddComponent<SpriteRenderer>();
  boardSprite->sprite = GetSprite(world, "board");
  boardSprite->sortingOrder = -10;
  board->SetPosition(Vec3{0, 0, 5});
  board->SetLocalScale({0.9f, 0.9f});

  Object* floor = world.CreateObject("Floor");
  floor->SetPosition(Vec3{0, -4.5f, 0});
  auto* floorBody = floor->AddComponent<RigidBody>();
  floorBody->SetType(BodyType::Static);
  // The white square is 0.08 units; the scale stretches picture and collider alike.
  floor->AddComponent<BoxCollider>()->SetSize({0.08f, 0.08f});
  auto* floorSprite = floor->AddComponent<SpriteRenderer>();
  floorSprite->sprite = GetSprite(world, "white");
  floorSprite->color = {0.12f, 0.08f, 0.05f, 1};
  // Gives a floor 15 wide and 0.6 high, so its top lies at -4.2.
  floor->SetLocalScale({15 / 0.08f, 0.6f / 0.08f});

  const Color tints[] = {{1, 1, 1, 1}, {0.55f, 0.7f, 1, 1}, {0.85f, 1, 0.95f, 0.6f}};
  for (int i = 0; i < kRagdolls; ++i) {
    // Six figures spread evenly from -6 to 6; number 4, for example, stands at x 3.6, y 2.7,
    // tilted -35, in the second tint.
    float x = -6.0f + i * 2.4f;
    BuildRagdoll(world, {x, 1.5f + (i % 3) * 1.2f}, (i % 2 ? 25.0f : -35.0f), tints[i % 3]);
  }

  Object* canvasObject = world.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<RectTransform>()->Stretch();

  CreateLabel(world, canvasObject, "txt_title", "HACKMIRE — engine demo",
              {.anchor = {0.5f, 1}, .position = {0, -40}, .size = {1400, 120}, .pivot = {0.5f, 1}},
              {.size = 72, .outline = 2, .wrap = true});

  Object* button = CreateWidget(world, canvasObject, "btn_Click",
                                {.anchor = {1, 1}, .position = {-60, -200}, .size = {420, 140}, .pivot = {1, 1}});
  auto* buttonImage = button->AddComponent<UiImage>();
  buttonImage->sprite = GetSprite(world, "button");
  buttonImage->type = ImageType::Sliced;
  buttonImage->color = {1, 0.8f, 0.2f, 1};
  buttonImage->raycastTarget = true;
  auto* buttonComp = button->AddComponent<Button>();
  buttonComp->targetImage = buttonImage->HandleOf<UiImage>();

  Text* labelText = CreateLabel(world, button, "txt_clicks", "Clicks: 0", WidgetDef::Fill(),
                                {.size = 54, .colour = {0.1f, 0.08f, 0.05f, 1}, .bold = false, .wrap = true});

  world.CreateObject("Watcher")->AddComponent<DemoWatcher>();

  auto* counter = button->AddComponent<ClickCounter>();
  counter->label = labelText->HandleOf<Text>();
  Handle<ClickCounter> counterHandle = counter->HandleOf<ClickCounter>();
  // Captures a handle rather than the pointer, so a click after the counter is gone does nothing.
  buttonComp->AddListener([counterHandle] {
    if (counterHandle) counterHandle->Bump();
  });
}

}  // namespace hm::content
