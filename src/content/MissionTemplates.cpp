/*
 * Turns a fixed table of missions into card templates, one for each entry, in table order. An
 * entry's kind string picks the mission component through a map of factories, and its text,
 * requirement and reward are then written into that component. The card around it is a small tree
 * of images and labels. An entry's position in the table also names its template, which lets a
 * later call in the same world find the card again instead of building a second one.
 */
#include "content/MissionTemplates.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>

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
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"

namespace hm::content {

namespace {

// Rewards climb with the effort a goal asks; the first blade (380 coins) is in reach after
// the first five or six missions.
const std::vector<MissionEntry> kMissions = {
    {"MissionCountMode_1", "Play 3 times", 3, 60},
    {"MissionCountAnnihilation", "Kill 10 Stickman in one game", 10, 70},
    {"MissionHeadSlice", "Slice off 5 heads", 5, 80},
    {"MissionsCountScore", "Earn 100 score", 100, 90},
    {"MisHeadSliceOfBlade_1", "Cut 5 heads of the first blade", 5, 100},
    {"MissionSaveLive", "Save the life of 5 Stickman", 5, 110},
    {"MissionCountAnnihilation", "Slice 15 Stickman in one game", 15, 120},
    {"MisCountLevel", "Achieve level 3!", 3, 130},
    {"MissionArmSlice", "Slice 30 hands", 30, 140},
    {"MissionsCountScore", "Earn 150 score", 150, 150},
    {"MissionBlueSlice", "Slice 5 blue stickman", 5, 160},
    {"MissionCountOutlast", "You must survive wave of stickman", 1, 170},
    {"MissionsSawUse", "Use the saw 3 times", 3, 180},
    {"MissionExpCount", "Earn 888 experience points. So, again the number 8 :)", 888, 190},
    {"MissionSaveLifeGhost", "Save life of 5 Stickman-Ghosts", 5, 200},
    {"MissionCountAnnihilation", "Slice 30 Stickman in one game", 30, 210},
    {"MissionCountMode_1", "Play 5 games", 5, 220},
    {"MissionsCountScore", "Earn 188 score. Again number 8 :)", 188, 230},
    {"MissionHeadSlice", "Slice off 15 heads", 15, 240},
    {"MissionSaveLive", "Save the lives of 8 mens. We love number 8 :)", 8, 250},
    {"MisCountLevel", "Achieve level 5!", 5, 270},
    {"MissionsCountScore", "Earn 200 score", 200, 290},
    {"MissionsSawUse", "Use the saw 5 times", 5, 310},
    {"MissionArmSlice", "Slice 50 hands", 50, 330},
    {"MissionExpCount", "Earn 1500 experience points", 1500, 350},
    {"MissionSaveLive", "Save the lives of 15 stickman", 15, 370},
    {"MissionCountAnnihilation", "Slice 70 Stickman in one game", 70, 390},
    {"MisHeadSliceOfBlade_3", "Cut off 30 heads of the Slicer-blade", 30, 420},
    {"MissionsCountScore", "Earn 300 score", 300, 450},
    {"MissionsSawUse", "Use the saw 8 times", 8, 480},
    {"MissionExpCount", "Earn 1800 experience points", 1800, 510},
    {"MissionCountAnnihilation", "Slice 88 Stickman in one game", 88, 550},
};

using AddKind = std::function<Missions*(Object&)>;

// Wraps AddComponent for one concrete kind and returns the result as the base Missions pointer, so
// all kinds fit one map and BuildCard can fill them in the same way.
template <class Kind>
AddKind Adder() {
  return [](Object& o) -> Missions* { return o.AddComponent<Kind>(); };
}

// Maps the kind strings of the table to factories. Several entries may share a kind and differ
// only in their numbers: MissionCountAnnihilation appears with requirements 10, 15, 30, 70 and 88.
// A kind used in the table must have an entry here under exactly the same spelling.
const std::map<std::string, AddKind>& Kinds() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const std::map<std::string, AddKind> kinds = {
      {"MisCountLevel", Adder<MisCountLevel>()},
      {"MisHeadSliceOfBlade_1", Adder<MisHeadSliceOfBlade_1>()},
      {"MisHeadSliceOfBlade_3", Adder<MisHeadSliceOfBlade_3>()},
      {"MissionArmSlice", Adder<MissionArmSlice>()},
      {"MissionBlueSlice", Adder<MissionBlueSlice>()},
      {"MissionCountAnnihilation", Adder<MissionCountAnnihilation>()},
      {"MissionCountMode_1", Adder<MissionCountMode_1>()},
      {"MissionCountOutlast", Adder<MissionCountOutlast>()},
      {"MissionExpCount", Adder<MissionExpCount>()},
      {"MissionHeadSlice", Adder<MissionHeadSlice>()},
      {"MissionSaveLifeGhost", Adder<MissionSaveLifeGhost>()},
      {"MissionSaveLive", Adder<MissionSaveLive>()},
      {"MissionsCountScore", Adder<MissionsCountScore>()},
      {"MissionsSawUse", Adder<MissionsSawUse>()},
  };
  return kinds;
}

constexpr Color kRewardText{1, 0.86f, 0.3f, 1};
constexpr Color kCardTint{0.95f, 0.92f, 0.9f, 1};
constexpr Color kProgressText{0.62f, 0.95f, 0.55f, 1};

// Creates a template object rather than a live one, and places it. A null parent makes it the root
// of a new template, as for the card itself.
Object* Part(World& world, Object* parent, const std::string& name, Vec2 position, Vec2 size) {
  Object* o = world.CreateTemplate(name, parent);
  PlaceWidget(*o, {.position = position, .size = size});
  return o;
}

// The text starts empty because the table's words and numbers go into the mission component, not
// into the labels. Wrapping is on by default for the long goal text; the one-line amount and
// progress labels switch it off.
Text* CardLabel(Object* o, float size, Color colour, TextAnchor alignment) {
  return AddLabel(*o, "", {.size = size, .colour = colour, .alignment = alignment, .outline = 3, .wrap = true});
}

/// Child 0: the reward strip (its child 0 the amount, child 1 a coin); child 1: the goal;
/// child 2: the progress toward it ("2/3"), empty for a goal that is one event.
Object* BuildCard(World& world, int index, const MissionEntry& entry) {
  // The name must be formed just as in BuildMissionTemplates, which looks cards up by it. Index 0
  // gives "Mission_0".
  Object* card = Part(world, nullptr, "Mission_" + std::to_string(index), {}, {kCardWidth, kCardHeight});
  auto* face = card->AddComponent<UiImage>();
  face->sprite = GetSprite(world, "panel");
  face->type = ImageType::Sliced;
  face->color = kCardTint;

  // The strip, the goal and the progress line are created in this order because their child
  // indexes have fixed meanings. Inside the strip the amount must likewise come before the coin.
  Object* strip = Part(world, card, "Reward", {0, kCardHeight / 2 - 50}, {kCardWidth - 40, 80});
  CardLabel(Part(world, strip, "txt_Reward", {30, 0}, {kCardWidth - 120, 80}), 56, kRewardText,
            TextAnchor::MiddleCenter)->wrap = false;
  auto* coin = Part(world, strip, "Coin", {-110, 0}, {64, 64})->AddComponent<UiImage>();
  coin->sprite = GetSprite(world, "coin");
  coin->preserveAspect = true;

  // Sized to fit between its neighbours: with h as the card's height, it runs from h/2 - 100, 10
  // units below the strip, down to -h/2 + 60, where the progress line begins.
  Object* goal = Part(world, card, "Description", {0, -20}, {kCardWidth - 40, kCardHeight - 160});
  CardLabel(Part(world, goal, "txt_Description", {}, {kCardWidth - 40, kCardHeight - 160}), 38, Color::White(),
            TextAnchor::MiddleCenter);

  Object* progress = Part(world, card, "Progress", {0, -kCardHeight / 2 + 34}, {kCardWidth - 40, 52});
  CardLabel(Part(world, progress, "txt_Progress", {}, {kCardWidth - 40, 52}), 46, kProgressText,
            TextAnchor::MiddleCenter)->wrap = false;

  // The component goes on the card's root object. A kind missing from the map makes at() throw
  // std::out_of_range, so a misspelt entry fails here instead of giving a card without a mission.
  Missions* mission = Kinds().at(entry.kind)(*card);
  mission->reward = entry.reward;
  mission->description = entry.text;
  // For the first table entry this leaves a MissionCountMode_1 with reward 60, the text "Play 3
  // times" and requirement 3.
  mission->SetRequirement(entry.requirement);
  return card;
}

}  // namespace

// Entry i here belongs to template i from BuildMissionTemplates, so reordering the table changes
// which mission an index refers to.
const std::vector<MissionEntry>& MissionList() { return kMissions; }

// Returns one handle for each table entry, in table order, whether the template was found or newly
// built.
std::vector<Handle<Object>> BuildMissionTemplates(World& world) {
  std::vector<Handle<Object>> templates;
  for (size_t i = 0; i < kMissions.size(); ++i) {
    std::string name = "Mission_" + std::to_string(i);
    // A template that already exists is used as it stands; its reward, text and requirement are
    // not written again from the table.
    Object* t = world.FindTemplate(name);
    if (!t) t = BuildCard(world, static_cast<int>(i), kMissions[i]);
    templates.push_back(t->GetHandle());
  }
  return templates;
}

}  // namespace hm::content
