/*
 * Runs the play scene with each of the three boards and checks the backdrop, the coin bonus at
 * game over and the stakes that fall in the cave. Game::usedBoard is chosen first, then the scene
 * is loaded, and the HUD places the matching board on it. Stickmen are kinematic, so their parts
 * stay at known places while time passes. Results are read from the static coins and score, from
 * the objects in the world and from the board section of the state report. The last tests drop a
 * stake by hand to check it apart from the board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/BoardTemplates.h"
#include "content/PlayHud.h"
#include "content/Sprites.h"
#include "content/StickmanTemplates.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "round/Board_2.h"
#include "round/Board_3.h"
#include "round/Mode_1.h"
#include "round/PickCave.h"
#include "progression/Game.h"
#include "screens/UI.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// Stands in for the lose zone, which runs the HUD's game-over routine as its own.
class LoseZone final : public ComponentOf<LoseZone> {};

/// A play scene with the backdrop, a camera, the HUD (which places the selected board) and
/// stickmen held still wherever a test puts them.
class BoardTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    content::LoadSprites(world, nullptr);
    PhysicsWorld::Of(world);
    UiSystem::Of(world).screenSize = {1920, 1080};
    content::BuildBoardTemplates(world);
    content::AddBoardSection();
    stickman = StickmanTemplates::Build(world).ordinary;
    // Only registers the scene. StartGame loads it, so a test can choose its board before anything
    // is built.
    world.RegisterScene(1, "Mode 1", [this](World& w) { Build(w); });
  }

  void Build(World& w) {
    Camera::CreateMain(w);
    Object* board = w.CreateObject("Board");
    // The tag is how Backdrop() finds this object. The HUD, built further down, places the board
    // that changes its sprite.
    board->tag = CuttingBoard::kBackdropTag;
    board->AddComponent<SpriteRenderer>()->sprite = content::GetSprite(w, "board");
    w.CreateObject("Game")->AddComponent<Game>();
    w.CreateObject("Mode_1")->AddComponent<Mode_1>();
    zone = w.CreateObject("LoseZone")->AddComponent<LoseZone>()->HandleOf<LoseZone>();
    content::BuildPlayHud(w);
  }

  void StartGame(int32_t board) {
    // The board is picked while the scene is built, so the choice must be set before the load. A
    // failed load ends only this helper and not the test that called it.
    Game::usedBoard = board;
    ASSERT_TRUE(world.LoadScene("Mode 1"));
    world.RunFrame(kFrame);
  }

  /// A stickman whose hips stand at `hips`, its parts held there.
  ScriptManager* Stickman(Vec2 hips) {
    Object* s = world.Instantiate(*stickman, Vec3{hips, 0}, 0);
    // Kinematic bodies do not fall, so a part's position stays valid as the target a stake is
    // compared with. Children without a body are left as they are.
    for (int i = 0; i < s->ChildCount(); ++i)
      if (auto* rb = s->GetChild(i)->GetComponent<RigidBody>()) rb->SetType(BodyType::Kinematic);
    return s->GetComponent<ScriptManager>();
  }

  SpriteRenderer& Backdrop() { return *world.FindWithTag(CuttingBoard::kBackdropTag)->GetComponent<SpriteRenderer>(); }
  nlohmann::json Report() { return StateReport::Build(world)["board"]; }
  // Counts the HUD's direct children by name, and gives 0 when there is no HUD.
  size_t Notices() {
    size_t n = 0;
    Object* hud = world.FindObject("UI");
    for (int i = 0; hud && i < hud->ChildCount(); ++i) n += hud->GetChild(i)->name == "BoardBonus";
    return n;
  }

  Object* stickman = nullptr;
  Handle<LoseZone> zone;
};

// ---------------------------------------------------------------- the backdrop

TEST_F(BoardTest, EachBoardIndexDressesTheBackdropWithItsOwnPicture) {
  struct Case {
    int32_t index;
    const char* picture;
    SpriteDrawMode mode;
  };
  for (const Case& c : {Case{0, "board", SpriteDrawMode::Simple}, Case{1, "board_coins", SpriteDrawMode::Sliced},
                        Case{2, "board_cave", SpriteDrawMode::Simple}}) {
    // Loads the scene anew for each board, which is why Backdrop() looks the object up at every
    // call and keeps no pointer.
    StartGame(c.index);
    ASSERT_TRUE(Backdrop().sprite) << "board " << c.index;
    EXPECT_EQ(Backdrop().sprite->name, c.picture) << "board " << c.index;
    EXPECT_EQ(Backdrop().drawMode, c.mode) << "board " << c.index;
    EXPECT_EQ(Report()["used"], c.index);
  }
}

TEST_F(BoardTest, TheCoinBoardFrameSpansTheCameraView) {
  StartGame(1);
  const Camera* camera = Camera::Main(world);
  EXPECT_FLOAT_EQ(Backdrop().size.y, 10.0f);
  // The frame is as high as the view, 10 units, and its width follows the camera. At an aspect of
  // 16:9 it is 17.78 wide.
  EXPECT_FLOAT_EQ(Backdrop().size.x, 10.0f * camera->aspect());
}

// ---------------------------------------------------------------- the coin board

TEST_F(BoardTest, CoinBoardPaysFiveCoinsOncePerGameInTimeForTheSave) {
  Game::coins = 40;
  StartGame(1);
  // The routine belongs to the lose zone, so it runs for as long as that object does, apart from
  // the board that pays.
  zone->StartRoutine(UI::inst.Get()->GameOver());
  Seconds(1.05f);
  EXPECT_EQ(Game::coins, 45) << "paid within a second of the game's end";
  EXPECT_EQ(Notices(), 1u);
  EXPECT_FALSE(UI::gameOver) << "the board clears the flag it paid for";
  Seconds(0.5f);
  // The default of -1 tells a key that was never saved from a saved amount. The check comes 1.55 s
  // after the game over began.
  EXPECT_EQ(Prefs().GetInt("coins", -1), 45) << "the bonus is saved with the game";
  Seconds(5);
  EXPECT_EQ(Game::coins, 45) << "no second payment in the same game";
  EXPECT_EQ(Report()["bonusPaid"], 1);
}

TEST_F(BoardTest, TheCoinBoardIsToldAsTheGameOverBegins) {
  Game::coins = 40;
  StartGame(1);
  // No frame runs between this call and the checks, so a payment made in a later update would
  // still show 40 coins.
  zone->StartRoutine(UI::inst.Get()->GameOver());
  EXPECT_EQ(Game::coins, 45) << "paid in the call that begins the game over, not at a later look";
  EXPECT_EQ(Notices(), 1u);
}

TEST_F(BoardTest, TheNoticeRisesFadesAndGoes) {
  StartGame(1);
  zone->StartRoutine(UI::inst.Get()->GameOver());
  world.RunFrame(kFrame);
  // The notice is looked for twice: it must still be there after 1.1 s and be gone about 3.1 s
  // after the game over.
  Seconds(1.1f);
  ASSERT_EQ(Notices(), 1u);
  Seconds(2);
  EXPECT_EQ(Notices(), 0u);
}

TEST_F(BoardTest, OtherBoardsPayNothingAtGameOver) {
  for (int32_t board : {0, 2}) {
    Game::coins = 40;
    StartGame(board);
    zone->StartRoutine(UI::inst.Get()->GameOver());
    Seconds(3);
    EXPECT_EQ(Game::coins, 40) << "board " << board;
    EXPECT_EQ(Notices(), 0u) << "board " << board;
  }
}

// ---------------------------------------------------------------- the cave board

TEST_F(BoardTest, NoStakeWhileFewerThanFiftyFivePartsAreLive) {
  StartGame(2);
  // Four stickmen of 11 parts make 44 live parts, under the 55 needed. Three seconds leave room
  // for several looks at the field.
  for (int i = 0; i < 4; ++i) Stickman({-3.0f + 2 * i, 1});
  Seconds(3);
  EXPECT_EQ(Report()["stakesDropped"], 0);
  EXPECT_TRUE(world.FindObjectsOfType<PickCave>().empty());
}

TEST_F(BoardTest, WithFiveStickmenAStakeFallsOverTheFirstPartAtTheTop) {
  StartGame(2);
  std::vector<ScriptManager*> men;
  for (int i = 0; i < 5; ++i) men.push_back(Stickman({-4.0f + 2 * i, 1}));
  // The first pass looks at the field after 0.5 s and drops one frame later.
  Seconds(0.5f);
  // Stops at the first stake, so that it is caught close to where it appeared and before another
  // pass can drop a second one. Three frames allow for the one-frame delay and rounding.
  for (int i = 0; i < 3 && world.FindObjectsOfType<PickCave>().empty(); ++i) world.RunFrame(kFrame);
  std::vector<PickCave*> stakes = world.FindObjectsOfType<PickCave>();
  ASSERT_EQ(stakes.size(), 1u) << "one stake per pass";
  const Vec3 at = stakes[0]->object().Position();
  // The stake stands over child 0 of the man placed first, so the walk through the parts follows
  // the order of creation.
  EXPECT_NEAR(at.x, men[0]->object().GetChild(0)->Position().x, 1e-4f);
  EXPECT_GT(at.y, 10.0f) << "it starts above the view";
  EXPECT_EQ(Report()["stakesDropped"], 1);
}

struct SkipCase {
  const char* name;
  Vec2 hips;
  bool ghost;
  bool sliced;
};

// Each case gives one stickman a single reason to be passed over, while four ordinary ones remain
// as targets.
class StakeSkipTest : public BoardTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(StakeSkipTest, AStakeNeverAimsAtThisStickman) {
  const SkipCase& c = GetParam();
  StartGame(2);
  // Created before the others, so its parts come first in the walk and would be hit if they were
  // not skipped. The other four men supply only 44 parts, so these 11 still count towards the 55.
  ScriptManager* skipped = Stickman(c.hips);
  skipped->isGhost = c.ghost;
  skipped->sliced = c.sliced;
  std::vector<ScriptManager*> men;
  for (int i = 0; i < 4; ++i) men.push_back(Stickman({-3.0f + 2 * i, 0}));
  // A pass walks one part a frame: 11 skipped parts, then the first good one.
  Seconds(0.5f);
  // Eleven skipped parts and one good one take 12 frames, and the limit of 20 leaves some slack.
  for (int i = 0; i < 20 && world.FindObjectsOfType<PickCave>().empty(); ++i) world.RunFrame(kFrame);
  std::vector<PickCave*> stakes = world.FindObjectsOfType<PickCave>();
  ASSERT_EQ(stakes.size(), 1u);
  EXPECT_NEAR(stakes[0]->object().Position().x, men[0]->object().GetChild(0)->Position().x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cave, StakeSkipTest,
    ::testing::Values(SkipCase{"Ghost", {6, 1}, true, false}, SkipCase{"AlreadyCut", {6, 1}, false, true},
                      SkipCase{"AboveTheBand", {6, 10.5f}, false, false},
                      SkipCase{"BelowTheBand", {6, -6}, false, false}),
    CaseName());

// ---------------------------------------------------------------- the stake

TEST_F(BoardTest, AStakeCutsEveryPartItTouchesCutOrNotAndCrumbles) {
  // Board 0 drops no stakes of its own, so the one made below is the only one in the report.
  StartGame(0);
  ScriptManager* man = Stickman({0, 0});
  man->sliced = true;  // already cut: a stake still scores on it
  world.RunFrame(kFrame);
  Mode_1::score = 0;
  // Starts 3 units above the hips and falls onto the held parts, which do not give way.
  Object* stake = world.Instantiate(*world.FindTemplate("PickCave"), Vec3{0, 3, 1}, 0);
  world.RunFrame(kFrame);
  const float scale = stake->LocalScale().x;
  EXPECT_GE(scale, PickCave::kMinScale);
  EXPECT_LE(scale, PickCave::kMaxScale);
  EXPECT_EQ(Report()["stakes"], 1);
  // The stake is still alive here. The next wait takes its age past 1.8 s, so the last check finds
  // it gone.
  Seconds(1.6f);
  EXPECT_GE(Mode_1::score, 1) << "each contact with a part is a point";
  EXPECT_TRUE(man->sliced);
  Seconds(0.4f);
  EXPECT_EQ(Report()["stakes"], 0) << "gone 1.8 s after it appeared";
}

TEST_F(BoardTest, AStakeOnAFreshStickmanMarksItCut) {
  StartGame(0);
  // This man starts uncut, so the flag checked at the end can only come from the stake.
  ScriptManager* man = Stickman({0, 0});
  world.RunFrame(kFrame);
  world.Instantiate(*world.FindTemplate("PickCave"), Vec3{0, 3, 1}, 0);
  Seconds(1.5f);
  EXPECT_TRUE(man->sliced);
  EXPECT_GE(Mode_1::score, 1);
}

}  // namespace
}  // namespace hm::test
