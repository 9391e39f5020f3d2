// Sprays at the cut, the blade's use of them, and the blood-colour panel pushing a choice
// into the store, the sprays, the decals and the icon.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/BladeTemplates.h"
#include "effects/Blood2.h"
#include "effects/ColorBloodManager.h"
#include "effects/PoolBlood.h"
#include "effects/Spray.h"
#include "effects/SprayBalde.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "platform/ui/UiImage.h"
#include "progression/Game.h"
#include "round/Blade.h"

namespace hm::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr Color kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1};

// Builds one template of each spray kind by hand, with short clips, so the tests need no scene.
// The statics are reset before the templates are made, because the sprays are reached through
// static lists that outlive a world.
class BloodEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    World::ResetStatics();
    Prefs().DeleteAll();
    Application::debugKeys = false;
    Object* spray = world.CreateTemplate("Spray");
    spray->AddComponent<SpriteRenderer>();
    spray->AddComponent<Animation>()->clip = Clip();
    // With automatic play off, a playing animation in a test can only come from PLay or the debug
    // key.
    spray->GetComponent<Animation>()->playAutomatically = false;
    // The list is indexed by colour id: 0 is blue and 1 is red.
    spray->AddComponent<Spray>()->color = {kBlue, kRed};
    Object* flash = world.CreateTemplate("SprayBalde");
    // This tint is neither blue nor red, so a colour choice that wrongly reached the blade spray
    // would show.
    flash->AddComponent<SpriteRenderer>()->color = Color{0.9f, 0.9f, 1, 1};
    flash->AddComponent<Animation>()->clip = Clip();
    flash->GetComponent<Animation>()->playAutomatically = false;
    flash->AddComponent<SprayBalde>();
  }
  void TearDown() override { Application::debugKeys = false; }

  static std::shared_ptr<AnimationClip> Clip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Burst";
    clip->length = 0.1f;
    return clip;
  }

  // Runs whole frames, so it can overshoot by just under one frame, about 0.017 s. The tests'
  // margins of 0.02 s are wider than that. The clock must be running: with time stopped the loop
  // would not end.
  void RunUntil(float seconds) {
    while (world.time.time < seconds) world.RunFrame(kDt);
  }

  // The closing frame gives the new sprays their first update before a test indexes the static
  // lists.
  void MakeSprays(int each) {
    for (int i = 0; i < each; ++i) {
      world.Instantiate(*world.FindTemplate("Spray"), Spray::kParkPosition, 0);
      world.Instantiate(*world.FindTemplate("SprayBalde"), SprayBalde::kParkPosition, 0);
    }
    world.RunFrame(kDt);
  }

  World world;
};

// Puts the two spray classes, which have separate static lists, behind the same calls so that one
// loop can test both. Each function takes an index into its kind's list.
struct SprayCase {
  const char* kind;
  float playTime;
  float zOffset;
  std::function<Object*(int)> member;
  std::function<bool(int)> use;
  std::function<void(int, Vec3)> play;
};

TEST_F(BloodEffects, SpraysStandAtTheCutForTheirTimeThenPark) {
  MakeSprays(2);
  const SprayCase cases[] = {
      {"colour spray", 0.17f, 0, [](int i) { return &Spray::sprays[i]->object(); },
       [](int i) { return Spray::sprays[i]->use; }, [](int i, Vec3 p) { Spray::sprays[i]->PLay(p); }},
      {"blade spray", 0.1f, 3, [](int i) { return &SprayBalde::spraysBlade[i]->object(); },
       [](int i) { return SprayBalde::spraysBlade[i]->use; },
       [](int i, Vec3 p) { SprayBalde::spraysBlade[i]->PLay(p); }},
  };
  for (const SprayCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // Read afresh for each case, as the clock has moved on. For the colour spray the checks fall
    // near 0.15 s and 0.19 s after the start, either side of its 0.17 s.
    const float start = world.time.time;
    c.play(1, Vec3{1.5f, -2, 0.5f});
    Object* o = c.member(1);
    EXPECT_TRUE(c.use(1)) << "busy as soon as PLay returns";
    EXPECT_FALSE(c.use(0));
    EXPECT_TRUE(o->GetComponent<Animation>()->IsPlaying());
    RunUntil(start + c.playTime - 0.02f);
    EXPECT_EQ(o->Position().x, 1.5f);
    EXPECT_EQ(o->Position().y, -2.0f);
    // The blade spray stands 3 further along z than the cut: a cut at 0.5 puts it at 3.5.
    EXPECT_EQ(o->Position().z, 0.5f + c.zOffset);
    EXPECT_TRUE(c.use(1));
    RunUntil(start + c.playTime + 0.02f);
    EXPECT_EQ(o->Position().x, 88.0f);
    EXPECT_EQ(o->Position().y, 0.0f);
    EXPECT_EQ(o->Position().z, 0.0f);
    EXPECT_FALSE(c.use(1));
  }
}

TEST_F(BloodEffects, ABladeCutPlaysTheFirstIdleLiveSprayOfEachKind) {
  MakeSprays(3);
  BladeTemplates::Set blades = BladeTemplates::Build(world);
  Blade* blade = world.Instantiate(*blades.blade_1, Vec3{}, 0)->GetComponent<Blade>();
  world.Destroy(&Spray::sprays[0]->object());
  // The frame completes the destruction. The dead entry keeps its slot in the list, so the other
  // sprays keep their indices.
  world.RunFrame(kDt);
  Spray::sprays[1]->PLay(Vec3{});

  blade->Effects(Vec3{2, 3, 0});
  EXPECT_TRUE(Spray::sprays[2]->use) << "the destroyed and the busy sprays are passed over";
  EXPECT_EQ(Spray::sprays[2]->object().Position().x, 2.0f);
  EXPECT_TRUE(SprayBalde::spraysBlade[0]->use);
  EXPECT_EQ(SprayBalde::spraysBlade[0]->object().Position().z, 3.0f);

  blade->Effects(Vec3{4, 4, 0});  // every colour spray is busy or gone now
  // No frame has run since the first cut, so blade spray 0 is still busy and the next one is
  // taken.
  EXPECT_TRUE(SprayBalde::spraysBlade[1]->use);
  // Still at the first cut's x and not at 4: a busy spray is not restarted when none is idle.
  EXPECT_EQ(Spray::sprays[2]->object().Position().x, 2.0f);
}

TEST_F(BloodEffects, DebugKeyHPlaysEverySprayOnlyWithDebugKeys) {
  MakeSprays(2);
  // The run without debug keys comes first, since animations started by the other run could still
  // be playing a frame later.
  for (bool debug : {false, true}) {
    Application::debugKeys = debug;
    world.input.PushKey("H");
    world.RunFrame(kDt);
    for (auto& s : Spray::sprays) {
      EXPECT_EQ(s->GetComponent<Animation>()->IsPlaying(), debug) << "debug keys " << debug;
      EXPECT_FALSE(s->use) << "the key never makes a spray busy";
    }
  }
}

/// A play field with a blood pool, sprays and the colour panel laid out as the HUD does:
/// children 1 and 2 are the options for colours 0 and 1, each with its mark as child 1.
class ColourPanel : public BloodEffects {
 protected:
  void SetUp() override {
    BloodEffects::SetUp();
    Object* poolTemplate = world.CreateTemplate("PoolBlood");
    auto* pool = poolTemplate->AddComponent<PoolBlood>();
    for (Color c : {kBlue, kRed}) {
      Object* decal = world.CreateTemplate("Decal");
      decal->AddComponent<SpriteRenderer>()->color = c;
      decal->AddComponent<Blood2>();
      // The order of the pool's templates matters: a decal's place in this list is its colour id.
      pool->blood.push_back(decal->GetHandle());
    }
    bloodPool = world.Instantiate(*poolTemplate, Vec3{}, 0);
    MakeSprays(2);

    Object* icon = world.CreateObject("iconDrop");
    iconDrop = icon->AddComponent<UiImage>();
    Object* panelTemplate = world.CreateTemplate("panelColorBlood");
    // The window takes child 0, which puts the option for colour id at child id + 1.
    world.CreateTemplate("Window", panelTemplate);
    for (int id = 0; id < 2; ++id) {
      Object* option = world.CreateTemplate("SetColorBlood_" + std::to_string(id), panelTemplate);
      world.CreateTemplate("Drop", option);
      world.CreateTemplate("Mark", option);
    }
    auto* m = panelTemplate->AddComponent<ColorBloodManager>();
    m->blue = kBlue;
    m->red = kRed;
    m->iconDrop = iconDrop->HandleOf<UiImage>();
    panel = world.Instantiate(*panelTemplate, Vec3{}, 0);
    manager = panel->GetComponent<ColorBloodManager>();
    // This frame runs the start-up of the panel, pool and sprays while time still moves; only then
    // is time stopped.
    world.RunFrame(kDt);
    world.SetTimeSettings(0, 0);  // the HUD opens the panel with time stopped
  }

  // Takes the option's child index, not the colour id, so Mark(2) is the mark for red.
  Object* Mark(int option) const { return panel->GetChild(option)->GetChild(1); }

  Object* bloodPool = nullptr;
  Object* panel = nullptr;
  UiImage* iconDrop = nullptr;
  ColorBloodManager* manager = nullptr;
};

// With the store emptied, the current colour is 0, whose option is child 1.
TEST_F(ColourPanel, OpensWithTheMarkOnTheCurrentColour) {
  EXPECT_TRUE(Mark(1)->ActiveSelf());
  EXPECT_FALSE(Mark(2)->ActiveSelf());
}

TEST_F(ColourPanel, ChoosingRedReachesTheStoreSpraysDecalsAndIcon) {
  Object* part = world.CreateObject("Part");
  // Taken from the blue pool before the choice, to compare with the decal handed out after it.
  Object* oldDecal = Blood2::SpawnBlood(*part, Vec3{});
  ASSERT_NE(oldDecal, nullptr);

  manager->SetColorBlood(1);

  EXPECT_EQ(Game::colorBlood, 1);
  // The key is checked as well as the value, so that a default returned for a missing key cannot
  // pass.
  EXPECT_TRUE(Prefs().HasKey("colorBlood"));
  EXPECT_EQ(Prefs().GetInt("colorBlood"), 1);
  for (auto& s : Spray::sprays) EXPECT_EQ(s->GetComponent<SpriteRenderer>()->color, kRed);
  EXPECT_EQ(SprayBalde::spraysBlade[0]->GetComponent<SpriteRenderer>()->color, (Color{0.9f, 0.9f, 1, 1}))
      << "the blade spray keeps its own colour";
  EXPECT_EQ(iconDrop->color, kRed);
  EXPECT_FALSE(Mark(1)->ActiveSelf());
  EXPECT_TRUE(Mark(2)->ActiveSelf());
  EXPECT_TRUE(Blood2::bloods.empty()) << "old decals are forgotten; the new ones register on their first frame";
  EXPECT_EQ(world.time.timeScale, 0.1f);
  // The fixed step shrinks with the time scale: 0.02 s at a scale of 0.1 is 0.002 s.
  EXPECT_EQ(world.time.fixedDeltaTime, 0.002f);

  world.RunFrame(kDt);
  ASSERT_EQ(Blood2::bloods.size(), 15u);
  Object* next = Blood2::SpawnBlood(*part, Vec3{});
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, oldDecal);
  EXPECT_EQ(next->GetComponent<SpriteRenderer>()->color, kRed) << "decals now come from the second template";

  // 0.03 s of scaled time at a scale of 0.1 is 0.3 s of real time.
  for (int i = 0; i < 16; ++i) world.RunFrame(kDt);
  // Seventeen frames have run since the choice, about 0.28 s of real time or 0.028 s scaled, so
  // the panel is still open.
  EXPECT_TRUE(panel->ActiveSelf());
  for (int i = 0; i < 4; ++i) world.RunFrame(kDt);
  // At 21 frames, 0.35 s real or 0.035 s scaled, the wait is over: the panel has closed and normal
  // time is back.
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_EQ(world.time.fixedDeltaTime, 0.02f);
}

TEST_F(ColourPanel, CancelRestoresTimeAndKeepsTheColour) {
  // Unlike a choice, cancelling takes effect within the call; no frame is run before the checks.
  manager->Cancel();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_EQ(world.time.fixedDeltaTime, 0.02f);
  EXPECT_EQ(Game::colorBlood, 0);
  // The key must be absent: cancelling writes nothing, not even the unchanged colour.
  EXPECT_FALSE(Prefs().HasKey("colorBlood"));
  EXPECT_EQ(Spray::sprays[0]->GetComponent<SpriteRenderer>()->color, kBlue);
}

TEST_F(ColourPanel, AColourOutsideTheTwoChangesNothing) {
  // Ids 0 and 1 are the only colours. With 2 the call leaves the panel open, time stopped and the
  // old decals registered, so the player can still choose or cancel.
  manager->SetColorBlood(2);
  EXPECT_EQ(Game::colorBlood, 0);
  EXPECT_FALSE(Prefs().HasKey("colorBlood"));
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(world.time.timeScale, 0.0f);
  EXPECT_EQ(Blood2::bloods.size(), 15u);
}

}  // namespace
}  // namespace hm::test
