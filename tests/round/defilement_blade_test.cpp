/*
 * Cuts stickmen with the fourth blade, whose cut sometimes infects the whole body, and follows
 * what happens afterwards. The random seed decides whether a cut infects, so the tests try seeds
 * until they get the outcome they need. An infection then runs on a timetable: bonus and colour at
 * the cut, animations after 0.3 s, the burst after 1 s and the camera's return, and the tests step
 * time to just before and after those moments. Two closing parts check the generated sounds and
 * that the real play scene puts this blade in play, whether chosen by the store or the command
 * line.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/blade_fixture.h"
#include "content/BladeSounds.h"
#include "content/DefilementContent.h"
#include "content/PlayEffects.h"
#include "content/PlayHud.h"
#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "effects/EffectsCam.h"
#include "effects/PoolEffects.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/physics/HingeJoint.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/Game.h"
#include "screens/UI.h"
#include "round/BladeSound.h"
#include "round/Blade_4.h"
#include "round/StickPart.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

/// The play field with what the defilement blade reaches for: the burst pool, the HUD with its
/// floating score texts, the swing sound, and the dressed blade and stickmen.
class DefilementTest : public BladeField {
 protected:
  void SetUp() override {
    BladeField::SetUp();
    Prefs().OpenInMemory();
    UiSystem::Of(world).screenSize = {1920, 1080};
    // The blade and stickman templates are dressed before anything is spawned from them, so the
    // objects in play carry the additions.
    content::DressDefilementBlade(*blades.blade_4);
    for (int i = 0; i < stickmanTemplate->ChildCount(); ++i) {
      stickmanTemplate->GetChild(i)->AddComponent<SpriteRenderer>();
      content::AddDefilementBone(*stickmanTemplate->GetChild(i));
    }
    world.CreateObject("Game")->AddComponent<Game>();
    blade = static_cast<Blade_4*>(SpawnBlade(blades.blade_4));
    Object* sound = world.CreateObject("BladeSound");
    sound->AddComponent<AudioSource>();
    swing = sound->AddComponent<BladeSound>();
    // Starts with the ordinary swings. By the end of the two idle frames below the blade has put
    // its own sounds in their place, which a later test relies on.
    swing->swings = BladeSounds::Swings();
    content::BuildPlayEffects(world);
    content::BuildPlayHud(world);
    Idle(2);
  }

  /// A fresh stickman swiped once across its upper arms; true when the cut infected it.
  bool CutOnce(uint64_t seed) {
    // Seeding just before the spawn and the swipe makes a seed give the same outcome each time.
    world.random.Seed(seed);
    man = SpawnStickman({0, 0});
    // The blade lives through many cuts and its count grows, so the outcome is read as a change
    // and not as a total.
    const int before = blade->infections;
    const Vec2 arm = man->Find("ArmUpper_L")->Position().xy();
    Swipe({arm - Vec2{0.8f, 0}, arm - Vec2{0.1f, 0}});
    return blade->infections > before;
  }
  /// Cuts fresh stickmen, one seed after another, until a cut does (or does not) infect; the
  /// score then counts only that last cut.
  bool CutUntil(bool infects) {
    // With 4 chances in 11, failing to meet either outcome in 99 tries is practically impossible.
    // On success the man stays in the field; after a false result `man` points to a destroyed
    // object, so callers must assert the result before using it.
    for (uint64_t seed = 1; seed < 100; ++seed) {
      Mode_1::score = 0;
      if (CutOnce(seed) == infects) return true;
      world.Destroy(man);
      Idle(1);
    }
    return false;
  }
  // A whole stickman has 11 parts held by 10 joints. One freed part leaves 9 and a burst leaves 0.
  int Joints() const {
    int n = 0;
    for (int i = 0; i < man->ChildCount(); ++i) n += man->GetChild(i)->GetComponent<HingeJoint>() != nullptr;
    return n;
  }
  int Count(const std::string& name) const {
    int n = 0;
    // Destroyed objects may still be listed, so they are left out of the count.
    for (Object* o : world.AllObjects()) n += o->name == name && !o->IsDestroyed();
    return n;
  }
  /// Runs whole frames for about `seconds` of scaled time.
  void Seconds(float seconds) { Idle(static_cast<int>(std::lround(seconds / kDt))); }
  // Finds a bonus text in use: it is active and sits directly under the HUD. Returns null when
  // there is none.
  Object* BonusText() const {
    for (Object* o : world.AllObjects())
      if (o->name == "ScoreAdditive" && o->ActiveSelf() && o->Parent() == &UI::inst->object()) return o;
    return nullptr;
  }

  Blade_4* blade = nullptr;
  BladeSound* swing = nullptr;
  Object* man = nullptr;
};

TEST_F(DefilementTest, AboutFourCutsInElevenInfect) {
  int infected = 0, trials = 0;
  // With 4 in 11 about 364 cuts infect. The accepted range of 304 to 424 leaves out 3 in 11, about
  // 273, and 5 in 11, about 455.
  for (uint64_t seed = 1; seed <= 1000; ++seed, ++trials) {
    const bool infects = CutOnce(seed);
    infected += infects;
    // A cut that infects keeps every joint for now; one that does not frees the part at once.
    EXPECT_EQ(Joints(), infects ? 10 : 9) << "seed " << seed;
    // Removes the man within a frame or so of his cut, well before a burst is due, so each seed
    // starts with a single fresh stickman.
    world.Destroy(man);
    Idle(1);
  }
  // 4/11 of 1000 is 364, give or take 15; four of those either way still tell 3 or 5 in 11 apart.
  EXPECT_NEAR(infected, 364, 60) << infected << " of " << trials;
}

TEST_F(DefilementTest, AnInfectionScoresSixAndBurstsOneSecondAfterTheCut) {
  ASSERT_TRUE(CutUntil(true));
  EXPECT_EQ(Mode_1::score, 6) << "one for the cut, five for the infection";
  EXPECT_EQ(Joints(), 10);
  for (int i = 0; i < man->ChildCount(); ++i) {
    Object* part = man->GetChild(i);
    SCOPED_TRACE(part->name);
    EXPECT_EQ(part->GetComponent<SpriteRenderer>()->color, blade->colorDefilement[0]);
    EXPECT_NE(part->Find("Bone"), nullptr);
    EXPECT_FLOAT_EQ(part->GetComponent<RigidBody>()->LinearDrag(), Blade_4::kInfectedDrag);
    ASSERT_NE(part->GetComponent<Animator>(), nullptr);
    EXPECT_EQ(part->GetComponent<Animator>()->Controller(), nullptr) << "animations wait 0.3 s";
  }
  EXPECT_NE(man->GetChild(2)->Find("DefilementBurst"), nullptr);
  EXPECT_EQ(PoolEffects::effectsList.at(Blade_4::kBoomEffect)->Busy(), 1);

  // Passes the 0.3 s wait, after which each part has the controller for its kind. The list below
  // follows the order of the children: head, two torso parts, four arm parts and four leg parts.
  Seconds(0.35f);
  const char* expected[] = {"DefilementHead", "DefilementBody", "DefilementBody", "DefilementArm", "DefilementArm",
                            "DefilementArm", "DefilementArm", "DefilementLeg", "DefilementLeg", "DefilementLeg",
                            "DefilementLeg"};
  for (int i = 0; i < man->ChildCount(); ++i) {
    const AnimatorController* c = man->GetChild(i)->GetComponent<Animator>()->Controller();
    ASSERT_NE(c, nullptr) << man->GetChild(i)->name;
    EXPECT_EQ(c->name, expected[i]) << man->GetChild(i)->name;
  }
  EXPECT_EQ(man->Find("Body_2")->LocalScale(), (Vec2{1, -1})) << "the second torso segment is mirrored";
  EXPECT_EQ(man->Find("Body_1")->LocalScale(), (Vec2{1, 1}));

  // The cut may have left a pusher of its own, so the burst is checked as one more than the number
  // present now.
  const int pushers = Count("Pusher");
  Seconds(0.55f);  // 0.9 s after the cut: still whole
  EXPECT_EQ(Joints(), 10);
  // Brings the time since the cut to 1.05 s, just past the burst. The waits add up as 0.35 + 0.55
  // + 0.15.
  Seconds(0.15f);
  EXPECT_EQ(Joints(), 0) << "every joint breaks at 1 s";
  EXPECT_FLOAT_EQ(man->GetChild(5)->GetComponent<RigidBody>()->LinearDrag(), 0);
  EXPECT_EQ(Count("Pusher"), pushers + 1);
  EXPECT_EQ(blade->bursts, 1);
  // The five bonus points came with the cut, so the burst adds nothing.
  EXPECT_EQ(Mode_1::score, 6);
}

TEST_F(DefilementTest, TheCameraReturnsToItsRestViewAfterTheInfection) {
  ASSERT_TRUE(CutUntil(true));
  // Somewhere an effect moved the camera; the infection's camera move brings it back.
  camera->object().SetPosition(Vec3{2, 2, -10});
  camera->orthographicSize = 3;
  // After 72 frames the view must still be where the test put it, which shows that the move waits
  // out its hold. The 18 frames that follow cover the rest of the hold and the way back.
  Idle(30 + 42);  // the first 30 frames and most of the 0.7 s hold (one frame went on the cut)
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
  Idle(3 + 15);
  EXPECT_EQ(camera->object().Position(), EffectsCam::kRestPosition);
  EXPECT_FLOAT_EQ(camera->orthographicSize, EffectsCam::kRestSize);
}

TEST_F(DefilementTest, PausingWithinTheSecondStopsTheBurstForGood) {
  ASSERT_TRUE(CutUntil(true));
  Idle(4);
  Object* bonus = BonusText();
  ASSERT_NE(bonus, nullptr);
  UI::inst->Pause(true);
  // About 6/11 at this point: two growth steps were done when CutUntil returned and one more in
  // each of the four idle frames. A value strictly between 0 and 1 shows that the pause came in
  // the middle of the growth.
  const Vec2 frozen = bonus->LocalScale();
  UI::inst->Pause(false);  // resuming brings the blade back, not its routines
  Seconds(2);
  EXPECT_EQ(Joints(), 10) << "the stickman never bursts";
  EXPECT_EQ(man->Find("Head")->GetComponent<Animator>()->Controller(), nullptr);
  EXPECT_GT(frozen.x, 0);
  EXPECT_LT(frozen.x, 1);
  EXPECT_EQ(Mode_1::score, 6) << "the bonus was added at the cut";
  EXPECT_EQ(blade->bursts, 0);
}

TEST_F(DefilementTest, ACutThatDoesNotInfectIsAFirstBladeCut) {
  ASSERT_TRUE(CutUntil(false));
  EXPECT_EQ(Mode_1::score, 1);
  EXPECT_EQ(UsedParts(man), 11);
  EXPECT_EQ(man->Find("Head")->GetComponent<Animator>(), nullptr);
  // Waits beyond the 1 s at which an infected man would burst. The count stays at 9, so no delayed
  // burst was started.
  Seconds(1.5f);
  EXPECT_EQ(Joints(), 9);
}

TEST_F(DefilementTest, TheBonusTextGrowsHoldsAndShrinksInTheSystemsLanguage) {
  for (const char* lang : {"ru", "en", "de"}) {
    SCOPED_TRACE(lang);
    // Set before the cut, because the text is chosen when the bonus appears. German stands for a
    // language without a text of its own and gets the English one.
    Application::OverrideLanguage(lang);
    ASSERT_TRUE(CutUntil(true));
    Object* bonus = BonusText();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetComponent<Text>()->text, std::string(lang) == "ru" ? "+5\r\nочков" : "+5\r\nscore");
    EXPECT_NEAR(bonus->LocalScale().x, 2.0f / 11, 1e-4f) << "one step at the cut, one in the release frame";
    // Nine of the eleven growth steps remain, so 12 frames reach full size with some to spare.
    // After the 0.7 s hold the same margin covers the shrinking.
    Idle(12);
    EXPECT_NEAR(bonus->LocalScale().x, 1, 1e-4f);
    Seconds(0.7f);
    Idle(12);
    EXPECT_NEAR(bonus->LocalScale().x, 0, 1e-4f);
    // The waits add up to 12 + 42 + 12 + 120 frames, or 3.1 s, just past the 3 s after which the
    // pool takes the text back.
    Seconds(2);
    EXPECT_FALSE(bonus->ActiveSelf()) << "the pool takes it back after 3 s";
    world.Destroy(man);
    Idle(1);
  }
}

TEST_F(DefilementTest, SwingsAreFartsAndGasFollowsThePressedFinger) {
  EXPECT_EQ(swing->swings, blade->farts);
  ParticleSystem* gas = blade->object().GetChild(0)->GetComponent<ParticleSystem>();
  ASSERT_NE(gas, nullptr);
  EXPECT_FALSE(gas->IsPlaying());
  Press({1, 1});
  EXPECT_TRUE(gas->IsPlaying());
  // The gas is already playing after the press; this further frame gives it time to emit particles
  // that can be counted.
  MoveTo({2, 1});
  EXPECT_GT(gas->ParticleCount(), 0);
  Release();
  EXPECT_FALSE(gas->IsPlaying());
}

TEST(FartSounds, AreSeveralSoftAndDifferent) {
  const auto farts = BladeSounds::Farts();
  ASSERT_GE(farts.size(), 4u);
  for (size_t i = 0; i < farts.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<float>& s = farts[i]->Samples();
    float peak = 0;
    double all = 0;
    for (float v : s) {
      peak = std::max(peak, std::fabs(v));
      // Sums the squares as a measure of energy. The part left above 2 kHz is divided by this sum,
      // so the limit does not depend on how loud the sound is.
      all += double(v) * v;
    }
    EXPECT_LE(peak, BladeSounds::kFartPeak + 1e-4f);
    EXPECT_GT(peak, 0.5f);
    // Soft: hardly anything above 2 kHz, where a harsh buzz would sit.
    double high = 0;
    for (float v : Synth::HighPass(s, 2000)) high += double(v) * v;
    EXPECT_LT(high / all, 0.02) << "share of energy above 2 kHz";
  }
  // From a short puff to a long rumble.
  std::set<int> lengths;
  for (const auto& f : farts) lengths.insert(f->FrameCount());
  // The set drops equal lengths, so its size counts different ones. It is also sorted: the first
  // must be under a quarter of a second and the last over 9/20, or 0.45 s.
  EXPECT_GE(lengths.size(), 4u);
  EXPECT_LT(*lengths.begin(), AudioClip::kSampleRate / 4);
  EXPECT_GT(*lengths.rbegin(), AudioClip::kSampleRate * 9 / 20);
}

}  // namespace
}  // namespace hm::test

namespace hm::test {
namespace {

struct SelectionCase {
  const char* name;
  int stored;  ///< "usedBlade" in the store
  int trial;   ///< --blade, -1 when not given
};

class DefilementSelection : public ::testing::TestWithParam<SelectionCase> {
 protected:
  void SetUp() override {
    // Statics outlive a World, so they are reset before and after each case. Otherwise a choice
    // made in one case could decide the next.
    World::ResetStatics();
    Prefs().OpenInMemory();
  }
  void TearDown() override { World::ResetStatics(); }
};

TEST_P(DefilementSelection, ThePlaySceneCarriesTheDressedDefilementBlade) {
  const SelectionCase& c = GetParam();
  // The flag at index 3 is True, and index 3 is what both cases select. Indices start at 0, so it
  // stands for Blade_4.
  Prefs().SetString("blades", "True;False;False;True;");
  Prefs().SetInt("usedBlade", c.stored);
  World world;
  UiSystem::Of(world).screenSize = {1920, 1080};
  content::RegisterScenes(world, nullptr);
  // With -1 the stored choice stands. In the second case 3 must win over a stored 0. The call
  // comes before the load, since the scene's build puts the blade in play.
  content::SetBladeForTrials(world, c.trial);
  ASSERT_TRUE(world.LoadScene(kPlaySceneIndex));
  for (int f = 0; f < 3; ++f) world.RunFrame(1.0f / 60);
  const auto blades = world.FindObjectsOfType<Blade>();
  ASSERT_EQ(blades.size(), 1u);
  // The cast gives null for any other kind of blade, so a wrong choice fails with a message and
  // not with a bad read.
  const auto* blade = dynamic_cast<const Blade_4*>(blades.front());
  ASSERT_NE(blade, nullptr) << "another blade is in play";
  EXPECT_EQ(blade->defilements.size(), 4u);
  EXPECT_FALSE(blade->farts.empty());
  EXPECT_EQ(world.FindObjectOfType<BladeSound>()->swings, blade->farts);
  EXPECT_NE(blade->object().GetChild(0)->GetComponent<ParticleSystem>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, DefilementSelection,
                         ::testing::Values(SelectionCase{"stored", 3, -1}, SelectionCase{"command_line", 0, 3}),
                         CaseName());

}  // namespace
}  // namespace hm::test
