/*
 * Carries mission cards into a play scene and checks when each kind completes, what it pays and
 * what it leaves in the static counters and in the preferences. Carry makes a card, Play loads the
 * scene and runs one step, and a test then sets the tested value and calls Step to have it judged.
 * EveryKindTest takes a table of kinds through one common course, while the tests after it take up
 * what sets single kinds apart, such as a threshold taken at scene load or a blade that must be in
 * use. The last test holds the mission templates to the mission list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/MissionTemplates.h"
#include "content/PlayHud.h"
#include "content/Sprites.h"
#include "missions/MisCountLevel.h"
#include "missions/MisHeadSliceOfBlade_1.h"
#include "missions/MisHeadSliceOfBlade_3.h"
#include "missions/MissionArmSlice.h"
#include "missions/MissionBlueSlice.h"
#include "missions/MissionCountAnnihilation.h"
#include "missions/MissionCountMode_1.h"
#include "missions/MissionCountOutlast.h"
#include "missions/MissionExpCount.h"
#include "missions/MissionHeadSlice.h"
#include "missions/MissionSaveLifeGhost.h"
#include "missions/MissionSaveLive.h"
#include "missions/MissionsCountScore.h"
#include "missions/MissionsSawUse.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "round/Mode_1.h"
#include "progression/Game.h"
#include "screens/UI.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

constexpr float kOneStep = 0.03f;  ///< one physics step per frame at the normal fixed step

/// A play scene with the HUD, and a carried card of one kind, as the menu hands it over.
class MissionKindTest : public ::testing::Test {
 public:
  // Counters, level and score are statics that outlive a test, so they are reset before anything
  // else. The store is opened in memory, which leaves no file behind.
  void SetUp() override {
    World::ResetStatics();
    Prefs().OpenInMemory();
    content::LoadSprites(world, nullptr);
    // The builder runs when the scene is loaded, not here, so values a test stores before Play are
    // there for Game to read.
    world.RegisterScene(1, "Mode 1", [](World& w) {
      w.CreateObject("Game")->AddComponent<Game>();
      content::BuildPlayHud(w);
    });
    // Has neither Game nor HUD: the place where a carried card must not be judged.
    world.RegisterScene(2, "Blades", [](World& w) { w.CreateObject("Shop"); });
  }

  // The requirement and reward are set before a frame can judge the card. DontDestr lets it
  // outlast the LoadScene that follows. The returned pointer is good only until the card leaves
  // the HUD and is removed.
  template <class Kind>
  Kind* Carry(int32_t requirement, int32_t reward = 25) {
    Object* card = world.CreateObject("Card");
    card->AddComponent<RectTransform>();
    Kind* kind = card->AddComponent<Kind>();
    kind->SetRequirement(requirement);
    kind->reward = reward;
    kind->DontDestr();
    return kind;
  }
  // The step after the load already judges the card, so a condition met beforehand shows as
  // complete when this returns.
  void Play() {
    world.LoadScene(1);
    world.RunFrame(kOneStep);
  }
  void Step() { world.RunFrame(kOneStep); }
  // The tests take helper as the mark of a completed card. It is checked first, so UI::inst is
  // read only for a card that has one.
  bool OnHud(const Missions& m) const { return m.helper && m.object().Parent() == &UI::inst->object(); }

  World world;
};

// One kind's row for the common course. The stored value and the live counter are expected
// separately because they can part: after MissionSaveLive pays, the store holds 5 and the counter
// 0.
struct KindCase {
  const char* name;
  std::function<Missions*(MissionKindTest&)> carry;  ///< requirement 5
  // Sets the value outright instead of adding to it, so 4, 5 and 9 mean the same for each kind.
  std::function<void(int32_t)> raise;                ///< sets the tested value
  const char* storedKey;                             ///< the counter the reward writes, or null
  int32_t storedAfter;                               ///< what the store holds after the reward
  int32_t* counter;                                  ///< the counter, or null
  int32_t counterAfter;
};

class EveryKindTest : public MissionKindTest, public ::testing::WithParamInterface<KindCase> {
 public:
  // Gives the kinds one common function type for the table. The card is made only when the test
  // calls it, since the table is built before any fixture or world exists.
  template <class Kind>
  static std::function<Missions*(MissionKindTest&)> Of() {
    return [](MissionKindTest& t) -> Missions* { return t.Carry<Kind>(5); };
  }
};

TEST_P(EveryKindTest, CompletesWhenItsConditionHoldsPaysOnceAndKeepsItsBookkeeping) {
  const KindCase& c = GetParam();
  // MisHeadSliceOfBlade_1 completes only with the first blade in use.
  Game::usedBlade = 0;
  Missions* m = c.carry(*this);
  Play();
  // Raised after Play because loading sets some values anew: Game works the level out from the
  // stored experience, and MissionCountAnnihilation takes its threshold from the count at that
  // moment.
  c.raise(4);
  Step();
  EXPECT_FALSE(m->helper) << "one short of the requirement";
  c.raise(5);
  // Read just before the judging step, so that saves made while the scene loaded stay out of the
  // difference.
  const int savesBefore = Prefs().SaveCount();
  Step();
  ASSERT_TRUE(OnHud(*m));
  EXPECT_EQ(Prefs().SaveCount() - savesBefore, 1) << "the reward's writes are one commit";
  EXPECT_EQ(Game::coins, 25);
  EXPECT_EQ(Game::countCompleteMissions, 1);
  EXPECT_EQ(Prefs().GetInt("coins"), 25);
  EXPECT_EQ(Prefs().GetInt("countMis"), 1);
  if (c.storedKey) {
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(Prefs().GetInt(c.storedKey, -1), c.storedAfter) << c.storedKey;
  }
  if (c.counter) {
    EXPECT_EQ(*c.counter, c.counterAfter);
  }
  // Whatever the reward did to its counter, the card reads its goal reached while it shows.
  EXPECT_EQ(m->ProgressText(), m->Progress() < 0 ? "\u2714" : "5/5 \u2714");
  // Nearly twice the requirement: a card judged again would pay a second time and bring the coins
  // to 50.
  c.raise(9);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Game::coins, 25) << "judged once";
  // With the ten steps above this makes 70 steps of 0.03 s, or 2.1 s. The card is gone by then, so
  // m must not be used any more.
  for (int i = 0; i < 60; ++i) Step();  // 1.8 s
  EXPECT_TRUE(world.FindObjectsOfType<Missions>().empty()) << "gone after its time on the HUD";
}

void SetCounter(int32_t& counter, int32_t v) { counter = v; }

// The rows differ in what the reward does to the counter. Most countSlice kinds end at 0 both live
// and stored, MissionBlueSlice keeps 5 in both, and the two saved-life kinds keep 5 in the store
// only. A null key means no stored counter is checked, as for MissionCountAnnihilation, whose live
// count stays at 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryKindTest,
    ::testing::Values(
        KindCase{"MisCountLevel", EveryKindTest::Of<MisCountLevel>(), [](int32_t v) { Game::lvl = v; }, nullptr, 0,
                 nullptr, 0},
        KindCase{"MisHeadSliceOfBlade_1", EveryKindTest::Of<MisHeadSliceOfBlade_1>(),
                 [](int32_t v) { SetCounter(Missions::countSliceHeadOfBlade_1, v); }, "countSliceHeadOfBlade_1", 0,
                 &Missions::countSliceHeadOfBlade_1, 0},
        KindCase{"MissionArmSlice", EveryKindTest::Of<MissionArmSlice>(),
                 [](int32_t v) { SetCounter(Missions::countSliceArm, v); }, "countSliceArm", 0,
                 &Missions::countSliceArm, 0},
        KindCase{"MissionBlueSlice", EveryKindTest::Of<MissionBlueSlice>(),
                 [](int32_t v) { SetCounter(Missions::countBlueSlice, v); }, "countBlueSlice", 5,
                 &Missions::countBlueSlice, 5},
        KindCase{"MissionCountAnnihilation", EveryKindTest::Of<MissionCountAnnihilation>(),
                 [](int32_t v) { SetCounter(Missions::countAnnihilation, v); }, nullptr, 0,
                 &Missions::countAnnihilation, 5},
        KindCase{"MissionCountMode_1", EveryKindTest::Of<MissionCountMode_1>(),
                 [](int32_t v) { SetCounter(Missions::countMode_1, v); }, "countMode_1", 0, &Missions::countMode_1, 0},
        KindCase{"MissionCountOutlast", EveryKindTest::Of<MissionCountOutlast>(),
                 [](int32_t v) { SetCounter(Missions::countOutlastWave, v); }, "countOutlastWave", 0,
                 &Missions::countOutlastWave, 0},
        KindCase{"MissionExpCount", EveryKindTest::Of<MissionExpCount>(), [](int32_t v) { Mode_1::score = v; },
                 nullptr, 0, nullptr, 0},
        KindCase{"MissionHeadSlice", EveryKindTest::Of<MissionHeadSlice>(),
                 [](int32_t v) { SetCounter(Missions::countSliceHead, v); }, "countSliceHead", 0,
                 &Missions::countSliceHead, 0},
        // The store keeps the completed count until the end of the game writes the counter again.
        KindCase{"MissionSaveLifeGhost", EveryKindTest::Of<MissionSaveLifeGhost>(),
                 [](int32_t v) { SetCounter(Missions::countSaveLifeGhost, v); }, "countSaveLifeGhost", 5,
                 &Missions::countSaveLifeGhost, 0},
        KindCase{"MissionSaveLive", EveryKindTest::Of<MissionSaveLive>(),
                 [](int32_t v) { SetCounter(Missions::countSaveLive, v); }, "countSaveLive", 5,
                 &Missions::countSaveLive, 0},
        KindCase{"MissionsCountScore", EveryKindTest::Of<MissionsCountScore>(), [](int32_t v) { Mode_1::score = v; },
                 nullptr, 0, nullptr, 0},
        KindCase{"MissionsSawUse", EveryKindTest::Of<MissionsSawUse>(),
                 [](int32_t v) { SetCounter(Missions::countSawUse, v); }, "countSawUse", 0, &Missions::countSawUse, 0}),
    CaseName());

TEST_F(MissionKindTest, SavedLivesStayStoredUntilTheEndOfTheGameWritesTheCounters) {
  Missions* live = Carry<MissionSaveLive>(5);
  Missions* ghost = Carry<MissionSaveLifeGhost>(5);
  Play();
  Missions::countSaveLive = 5;
  Missions::countSaveLifeGhost = 5;
  Step();
  ASSERT_TRUE(live->helper);
  ASSERT_TRUE(ghost->helper);
  Missions::countSaveLive += 2;  // lives saved after the reward count toward the next goal
  Step();
  EXPECT_EQ(Prefs().GetInt("countSaveLive", -1), 5);
  EXPECT_EQ(Prefs().GetInt("countSaveLifeGhost", -1), 5);
  // Writes the live counters over the stored 5s. The reward had set both to 0, so the two lives
  // added since give 2 and the ghosts stay at 0.
  UI::inst->SaveStats();
  EXPECT_EQ(Prefs().GetInt("countSaveLive", -1), 2);
  EXPECT_EQ(Prefs().GetInt("countSaveLifeGhost", -1), 0);
}

// The count of 99 is far past the requirement of 5, so only the scene can be what holds the card
// back.
TEST_F(MissionKindTest, NothingIsJudgedOutsideTheGame) {
  Missions::countSliceArm = 99;
  Missions* m = Carry<MissionArmSlice>(5);
  world.LoadScene(2);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(m->helper);
}

// The goal counts from the load: 37 + 10 = 47, so 46 is one short and 47 completes.
TEST_F(MissionKindTest, KillsInOneGameCountFromThePlaySceneLoad) {
  Missions::countAnnihilation = 37;
  auto* m = Carry<MissionCountAnnihilation>(10);
  Play();
  Missions::countAnnihilation = 46;
  Step();
  EXPECT_FALSE(m->helper);
  Missions::countAnnihilation = 47;
  Step();
  EXPECT_TRUE(m->helper);

  auto* again = Carry<MissionCountAnnihilation>(10);
  Play();  // a restart sets a new threshold from the count at that moment
  // The restart began at 47, which puts the new goal at 57 and leaves 56 one short.
  Missions::countAnnihilation = 56;
  Step();
  EXPECT_FALSE(again->helper);
}

TEST_F(MissionKindTest, ALevelAlreadyReachedCompletesInTheFirstStep) {
  Prefs().SetInt("exp", 1000);  // the play scene's Game works the level out from this
  auto* m = Carry<MisCountLevel>(3);
  Play();
  // Checks the premise first: if 1000 experience no longer gave level 3, the failure would point
  // at the levels and not at the mission.
  ASSERT_GE(Game::lvl, 3);
  EXPECT_TRUE(m->helper);
}

// The stored experience and the running score are added: 800 + 87 = 887 falls one short of 888,
// and 88 reaches it.
TEST_F(MissionKindTest, ExperienceCountsThisGamesScore) {
  Prefs().SetInt("exp", 800);
  auto* m = Carry<MissionExpCount>(888);
  Play();
  Mode_1::score = 87;
  Step();
  EXPECT_FALSE(m->helper);
  Mode_1::score = 88;
  Step();
  EXPECT_TRUE(m->helper);
}

// Both counters start at their requirement, so the blade in use alone decides. Blades count from
// 0, so usedBlade 1 suits neither card and 2 suits MisHeadSliceOfBlade_3.
TEST_F(MissionKindTest, BladeHeadMissionsWaitForTheirBlade) {
  Missions::countSliceHeadOfBlade_1 = 5;
  Missions::countSliceHeadOfBlade_3 = 5;
  Prefs().SetString("blades", "True;True;True;False;");
  Prefs().SetInt("usedBlade", 1);
  auto* first = Carry<MisHeadSliceOfBlade_1>(5);
  auto* slicer = Carry<MisHeadSliceOfBlade_3>(5);
  Play();
  Step();
  EXPECT_FALSE(first->helper) << "blade 1 selected";
  EXPECT_FALSE(slicer->helper) << "blade 1 selected";
  // The stored choice takes effect when the scene loads, hence a Play here and not a Step.
  Prefs().SetInt("usedBlade", 2);
  Play();
  EXPECT_TRUE(slicer->helper);
  EXPECT_FALSE(first->helper);
  EXPECT_EQ(Missions::countSliceHeadOfBlade_3, 0);
  EXPECT_EQ(Missions::countSliceHeadOfBlade_1, 5) << "only its own blade's counter is reset";
}

// The 7 were counted before this card came. Unlike MissionCountAnnihilation, this kind takes no
// starting count at the load, so 7 against 5 completes in the first step.
TEST_F(MissionKindTest, ASecondBlueMissionWithinTheCareerCountCompletesAtOnce) {
  Missions::countBlueSlice = 7;
  auto* m = Carry<MissionBlueSlice>(5);
  Play();
  EXPECT_TRUE(m->helper);
  EXPECT_EQ(Missions::countBlueSlice, 7) << "the career count is never reset";
}

TEST(MissionListTest, EveryEntryNamesAKindAndRewardsGrowSoTheFirstBladeIsSoonAffordable) {
  World world;
  content::LoadSprites(world, nullptr);
  auto templates = content::BuildMissionTemplates(world);
  const auto& list = content::MissionList();
  // Templates and list are matched by index below, so unequal sizes must stop the test here.
  ASSERT_EQ(templates.size(), list.size());
  int32_t sum = 0, previous = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Missions* m = templates[i]->GetComponent<Missions>();
    ASSERT_NE(m, nullptr) << list[i].text;
    EXPECT_STREQ(m->KindName(), list[i].kind);
    EXPECT_EQ(m->Requirement(), list[i].requirement) << list[i].text;
    // Equal rewards in a row pass; only a drop from one entry to the next fails.
    EXPECT_GE(list[i].reward, previous) << list[i].text;
    previous = list[i].reward;
    if (i < 6) sum += list[i].reward;
  }
  EXPECT_GE(sum, 380) << "the first blade after six missions";
}

}  // namespace
}  // namespace hm::test
