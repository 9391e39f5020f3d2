// Pools hand out the first idle member and skip what is gone; decals ride on the parts.
#include <gtest/gtest.h>

#include <string>

#include "content/PlayEffects.h"
#include "effects/Blood2.h"
#include "effects/PoolBlood.h"
#include "effects/PoolEffects.h"
#include "effects/PoolObjects.h"
#include "effects/Spray.h"
#include "effects/SprayBalde.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/Game.h"

namespace hm::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Pools enter themselves in static lists and the blood pool reads a stored preference, so both are
// cleared before each test. The Make helpers share one order: build the templates, instantiate the
// pool, then run a frame so that the pool has filled and registered itself before it is returned.
class Pools : public ::testing::Test {
 protected:
  void SetUp() override {
    World::ResetStatics();
    Prefs().DeleteAll();
  }

  /// Runs frames until `seconds` of scaled time have passed since the last call's target.
  void RunUntil(float seconds) {
    while (world.time.time < seconds) world.RunFrame(kDt);
  }

  /// An effect template whose animation runs for a second, and a pool of it.
  PoolEffects* MakeEffectPool(const std::string& name) {
    // This name becomes the key in PoolEffects::effectsList. The pool's own template gets the
    // prefix "Pool ", by which a test can find it and instantiate it a second time.
    Object* effect = world.CreateTemplate(name);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Play";
    auto* animation = effect->AddComponent<Animation>();
    animation->clip = clip;
    // With automatic play off, a running animation in a test can only come from the pool's Play.
    animation->playAutomatically = false;
    Object* poolTemplate = world.CreateTemplate("Pool " + name);
    poolTemplate->AddComponent<PoolEffects>()->effect = effect->GetHandle();
    Object* pool = world.Instantiate(*poolTemplate, Vec3{}, 0);
    world.RunFrame(kDt);
    return pool->GetComponent<PoolEffects>();
  }

  PoolObjects* MakeObjectPool() {
    Object* text = world.CreateTemplate("Text");
    text->SetActive(false);
    Object* poolTemplate = world.CreateTemplate("ScoresAdditive");
    poolTemplate->AddComponent<PoolObjects>()->objectPool = text->GetHandle();
    Object* pool = world.Instantiate(*poolTemplate, Vec3{}, 0);
    world.RunFrame(kDt);
    return pool->GetComponent<PoolObjects>();
  }

  /// Decal templates tinted by colour so that a copy tells which one it came from.
  Object* MakeBloodPool() {
    Object* poolTemplate = world.CreateTemplate("PoolBlood");
    auto* pool = poolTemplate->AddComponent<PoolBlood>();
    // The position in the list is the colour number: a stored colour of 1 picks the second
    // template, which is the red one.
    for (int c = 0; c < 2; ++c) {
      Object* decal = world.CreateTemplate("BloodDecal_" + std::to_string(c));
      decal->AddComponent<SpriteRenderer>()->color = kDecalColour[c];
      decal->AddComponent<Blood2>();
      pool->blood.push_back(decal->GetHandle());
    }
    Object* o = world.Instantiate(*poolTemplate, Vec3{}, 0);
    world.RunFrame(kDt);
    // The object is returned and not its component, because the decals are its children and tests
    // compare their parent with it.
    return o;
  }

  static constexpr Color kDecalColour[2] = {{0, 0, 1, 1}, {1, 0, 0, 1}};
  World world;
};

TEST_F(Pools, SixthPlayOnAPoolOfFiveIsDroppedAndTheFirstCopyComesBackFirst) {
  PoolEffects* pool = MakeEffectPool("Defilement Boom");
  ASSERT_EQ(PoolEffects::effectsList.count("Defilement Boom"), 1u);
  ASSERT_EQ(PoolEffects::effectsList["Defilement Boom"].Get(), pool);
  ASSERT_EQ(pool->pool.size(), 5u);

  // RunUntil takes a point on the world clock and not a length of time, so each wait is written as
  // this start plus an offset.
  const float start = world.time.time;
  // The plays put x at 1 to 5, and the sixth, at x 6, finds no idle copy. No play uses x 0, which
  // is where an idle copy is parked, so a position tells played copies from parked ones.
  for (int i = 0; i < 6; ++i) pool->Play(Vec3{static_cast<float>(i + 1), 2, 0});
  for (int i = 0; i < 5; ++i) {
    const auto& entry = *pool->pool[static_cast<size_t>(i)];
    EXPECT_TRUE(entry.use) << "copy " << i;
    EXPECT_EQ(entry.effect->Position().x, static_cast<float>(i + 1)) << "copy " << i << " plays in list order";
    EXPECT_TRUE(entry.animation->IsPlaying()) << "copy " << i;
  }
  EXPECT_EQ(pool->Busy(), 5);

  // The two waits, 0.75 and 0.85 s, lie on either side of the busy time of 0.8 s, each further
  // from it than one frame of 1/60 s.
  RunUntil(start + 0.75f);
  EXPECT_TRUE(pool->pool[0]->use) << "still busy before 0.8 s";
  RunUntil(start + 0.85f);
  const auto& first = *pool->pool[0];
  EXPECT_FALSE(first.use);
  EXPECT_EQ(first.effect->Position().x, 0.0f) << "parked at the origin";
  EXPECT_TRUE(first.effect->ActiveSelf()) << "parked, not hidden";

  // All five copies were played together and are idle again by now, so it is the list order that
  // picks the first.
  pool->Play(Vec3{9, 9, 0});
  EXPECT_EQ(pool->pool[0]->effect->Position().x, 9.0f);
}

TEST_F(Pools, DestroyedCopiesAreNeverOfferedAgain) {
  PoolEffects* effects = MakeEffectPool("Boom");
  world.Destroy(effects->pool[0]->effect.Get());
  effects->Play(Vec3{3, 0, 0});  // the same frame: marked, not yet removed
  EXPECT_FALSE(effects->pool[0]->use);
  EXPECT_TRUE(effects->pool[1]->use);
  world.RunFrame(kDt);
  EXPECT_EQ(effects->Members(), 4);

  PoolObjects* objects = MakeObjectPool();
  Object* gone = objects->objects[0].Get();
  world.Destroy(gone);
  world.RunFrame(kDt);
  Object* lent = objects->GetObject(1);
  EXPECT_EQ(lent, objects->objects[1].Get());
  // Three copies were made and one is destroyed. The lent copy still counts as a member, and a
  // total of 2 also shows that the request was met without making a new one.
  EXPECT_EQ(objects->Members(), 2);

  Object* bloodPool = MakeBloodPool();
  Object* part = world.CreateObject("Part");
  ASSERT_NE(Blood2::SpawnBlood(*part, Vec3{}), nullptr);
  world.Destroy(part);
  world.RunFrame(kDt);
  int lendable = 0;
  while (Blood2::SpawnBlood(*bloodPool, Vec3{})) ++lendable;
  EXPECT_EQ(lendable, 14) << "the decal that went with its part is passed over";
}

TEST_F(Pools, TheFirstPoolOfANameKeepsIt) {
  PoolEffects* first = MakeEffectPool("Boom");
  // The second pool fills its own five copies, but the entry under the name still leads to the
  // first, so a lookup by name never reaches it.
  Object* second = world.Instantiate(*world.FindTemplate("Pool Boom"), Vec3{}, 0);
  world.RunFrame(kDt);
  EXPECT_EQ(PoolEffects::effectsList["Boom"].Get(), first);
  EXPECT_EQ(second->GetComponent<PoolEffects>()->pool.size(), 5u);
}

TEST_F(Pools, AllCopiesLentMakesAFourthThatIsTakenBackAfterItsLifetime) {
  PoolObjects* pool = MakeObjectPool();
  ASSERT_EQ(pool->objects.size(), 3u);
  EXPECT_EQ(pool->Busy(), 0) << "copies of an inactive template wait hidden";
  Object* elsewhere = world.CreateObject("HUD");

  const float start = world.time.time;
  Object* lent[4];
  // Three copies exist, so the fourth request has to make one and add it to the list. All four are
  // lent at the same moment for 3 s and therefore fall due together.
  for (Object*& o : lent) o = pool->GetObject(3);
  ASSERT_EQ(pool->objects.size(), 4u);
  EXPECT_EQ(lent[3], pool->objects[3].Get());
  for (Object* o : lent) EXPECT_TRUE(o->ActiveSelf());
  // Moves one copy under another object, so that the check after 3 s proves the pool takes back
  // its copies from wherever they are.
  lent[0]->SetParent(elsewhere);
  lent[1]->SetActive(true);

  RunUntil(start + 2.9f);
  EXPECT_TRUE(lent[0]->ActiveSelf());
  EXPECT_EQ(lent[0]->Parent(), elsewhere);
  RunUntil(start + 3.05f);
  for (Object* o : lent) {
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->Parent(), &pool->object()) << "back under the pool whatever the caller did";
  }
  EXPECT_EQ(pool->GetObject(1), lent[0]) << "the first idle copy is lent first";
}

TEST_F(Pools, FillPoolCopiesTheTemplateOfTheStoredColourAtTheOrigin) {
  // The preference must be stored before the pool is made, because the fill reads it once while
  // copying. Set later, it would leave the decals in the default colour.
  Prefs().SetInt("colorBlood", 1);
  Object* bloodPool = MakeBloodPool();
  EXPECT_EQ(Game::colorBlood, 1) << "the fill loads the stored colour";
  ASSERT_EQ(bloodPool->ChildCount(), 15);
  for (int i = 0; i < bloodPool->ChildCount(); ++i) {
    Object* decal = bloodPool->GetChild(i);
    EXPECT_EQ(decal->GetComponent<SpriteRenderer>()->color, kDecalColour[1]) << "decal " << i;
    EXPECT_EQ(decal->Position().x, 0.0f);
    EXPECT_EQ(decal->Position().y, 0.0f);
    EXPECT_FALSE(decal->ActiveSelf()) << "registered and parked";
  }
  EXPECT_EQ(Blood2::bloods.size(), 15u);
}

TEST_F(Pools, ALentDecalRidesOnItsPartThenGoesHome) {
  Object* bloodPool = MakeBloodPool();
  Object* part = world.CreateObject("Part");
  part->SetPosition(Vec3{2, 1, 0});

  const float start = world.time.time;
  Object* decal = Blood2::SpawnBlood(*part, Vec3{0, 0.25f, 0});
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal, Blood2::bloods[0].Get()) << "the first idle decal";
  EXPECT_TRUE(decal->ActiveInHierarchy());
  EXPECT_EQ(decal->Parent(), part);
  EXPECT_EQ(decal->LocalRotation(), 0.0f);

  part->SetPosition(Vec3{-3, 4, 0});
  part->SetRotation(90);
  RunUntil(start + 5.2f);
  EXPECT_EQ(decal->Parent(), part);
  // The decal sits at (0, 0.25) in the part's own space. A quarter turn makes that (-0.25, 0), and
  // with the part at (-3, 4) the decal is at (-3.25, 4).
  EXPECT_NEAR(decal->Position().x, -3.25f, 1e-4f) << "moves and turns with the part";
  EXPECT_NEAR(decal->Position().y, 4.0f, 1e-4f);

  RunUntil(start + 5.4f);
  EXPECT_EQ(decal->Parent(), bloodPool);
  EXPECT_FALSE(decal->ActiveSelf());
}

TEST_F(Pools, WithEveryDecalLentACutGetsNoneUntilTheFirstComesBack) {
  MakeBloodPool();
  Object* part = world.CreateObject("Part");
  const float start = world.time.time;
  Object* first = Blood2::SpawnBlood(*part, Vec3{});
  // The first decal gets a head start of one second. At 5.4 s it alone has come home, since the
  // other fourteen were lent a second later and are still out.
  RunUntil(start + 1);
  for (int i = 1; i < 15; ++i) ASSERT_NE(Blood2::SpawnBlood(*part, Vec3{}), nullptr) << "decal " << i;
  EXPECT_EQ(Blood2::SpawnBlood(*part, Vec3{}), nullptr);
  RunUntil(start + 5.4f);
  EXPECT_EQ(Blood2::SpawnBlood(*part, Vec3{}), first);
}

TEST_F(Pools, ASceneLoadLeavesOnlyTheNewScenesMembersInEveryList) {
  world.RegisterScene(1, "Mode 1", content::BuildPlayEffects);
  auto members = [&] {
    for (auto& h : Spray::sprays) EXPECT_TRUE(h && !h->IsDestroyed());
    for (auto& h : SprayBalde::spraysBlade) EXPECT_TRUE(h && !h->IsDestroyed());
    for (auto& h : Blood2::bloods) EXPECT_TRUE(h && !h->IsDestroyed());
  };
  // The first load starts with empty lists. Only the second has members of an earlier scene to
  // drop, so a list that is merely added to would pass once and then fail.
  for (int load = 0; load < 2; ++load) {
    world.LoadScene(1);
    world.RunFrame(kDt);
    SCOPED_TRACE("load " + std::to_string(load));
    // Comparing with the objects found in the scene catches both a leftover entry and a member
    // registered twice, which the check for live handles alone would miss.
    EXPECT_EQ(Spray::sprays.size(), world.FindObjectsOfType<Spray>().size());
    EXPECT_EQ(SprayBalde::spraysBlade.size(), world.FindObjectsOfType<SprayBalde>().size());
    EXPECT_EQ(Spray::sprays.size(), 8u);
    // One fill when the pool is created and one more when the load is announced.
    EXPECT_EQ(Blood2::bloods.size(), 30u);
    ASSERT_EQ(PoolEffects::effectsList.size(), 1u);
    EXPECT_EQ(PoolEffects::effectsList["Defilement Boom"].Get(), world.FindObjectOfType<PoolEffects>());
    members();
  }
}

}  // namespace
}  // namespace hm::test
