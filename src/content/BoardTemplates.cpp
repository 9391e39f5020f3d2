#include "content/BoardTemplates.h"

#include <nlohmann/json.hpp>

#include "content/Sprites.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"
#include "round/Board_1.h"
#include "round/Board_2.h"
#include "round/Board_3.h"
#include "round/PickCave.h"
#include "progression/Game.h"
#include "screens/RisingNotice.h"

namespace hm::content {

namespace {

// The stake: heavy enough to plough through 1.5 kg body parts instead of bouncing off them,
// its box a little narrower than the picture so only the stone itself hits.
constexpr float kStakeMass = 14;
constexpr Vec2 kStakeCollider{0.46f, 2.1f};
/// Over the stickmen (10 to 14), under the blood smears and the blade's swoosh.
constexpr int kStakeOrder = 30;

// The notice rises just above the result panel, where the eye already is, and stays on screen.
constexpr Vec2 kNoticePosition{0, 340};
constexpr float kNoticeRise = 60;  ///< canvas units per second
constexpr Vec2 kNoticeSize{360, 150};
constexpr Color kNoticeGold{1, 0.86f, 0.3f, 1};

Object* BuildStake(World& world) {
  Object* t = world.CreateTemplate("PickCave");
  auto* sprite = t->AddComponent<SpriteRenderer>();
  sprite->sprite = GetSprite(world, "caveStake");
  sprite->sortingOrder = kStakeOrder;
  auto* body = t->AddComponent<RigidBody>();
  body->SetMass(kStakeMass);
  t->AddComponent<BoxCollider>()->SetSize(kStakeCollider);
  t->AddComponent<PickCave>();
  return t;
}

Object* BuildNotice(World& world) {
  Object* t = world.CreateTemplate("BoardBonus");
  PlaceWidget(*t, {.position = kNoticePosition, .size = kNoticeSize});
  t->AddComponent<RisingNotice>()->rise = kNoticeRise;
  Object* coin = world.CreateTemplate("Coin", t);
  PlaceWidget(*coin, {.anchor = {0, 0.5f}, .size = {130, 130}, .pivot = {0, 0.5f}});
  auto* coinImage = coin->AddComponent<UiImage>();
  coinImage->sprite = GetSprite(world, "coin");
  coinImage->preserveAspect = true;
  Object* label = world.CreateTemplate("Text", t);
  PlaceWidget(*label, {.anchor = {1, 0.5f}, .size = {220, 150}, .pivot = {1, 0.5f}});
  AddLabel(*label, "+" + std::to_string(Board_2::kBonusCoins),
           {.size = 110, .colour = kNoticeGold, .alignment = TextAnchor::MiddleLeft, .outline = 6});
  return t;
}

template <class Board>
Board* BuildBoard(World& world, const char* name, const char* picture) {
  Board* board = world.CreateTemplate(name)->AddComponent<Board>();
  board->board = GetSprite(world, picture);
  return board;
}

nlohmann::json BoardSection(World& world) {
  int32_t paid = 0, dropped = 0;
  if (auto* coins = world.FindObjectOfType<Board_2>()) paid = coins->paidCount;
  if (auto* cave = world.FindObjectOfType<Board_3>()) dropped = cave->droppedCount;
  return {{"used", Game::usedBoard},
          {"bonusPaid", paid},
          {"stakes", world.FindObjectsOfType<PickCave>().size()},
          {"stakesDropped", dropped}};
}

}  // namespace

void BuildBoardTemplates(World& world) {
  BuildBoard<Board_1>(world, "Board_1", "board");
  BuildBoard<Board_2>(world, "Board_2", "board_coins")->boardBonus = BuildNotice(world)->GetHandle();
  BuildBoard<Board_3>(world, "Board_3", "board_cave")->pickCave = BuildStake(world)->GetHandle();
}

void AddBoardSection() { StateReport::AddSection("board", BoardSection); }

}  // namespace hm::content
