#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hm {
class World;
}

namespace hm::content {

/// Size of a mission card, canvas units.
inline constexpr float kCardWidth = 500;
inline constexpr float kCardHeight = 300;
/// Between two cards of the menu's row: close enough that the outer ones on the HUD keep clear
/// of the blood-colour button.
inline constexpr float kCardSpacing = 24;
/// Where the menu's row of cards is centred, canvas units above the middle of the screen.
inline constexpr float kCardRowY = 95;

/// One mission as the player is offered it.
struct MissionEntry {
  const char* kind;        ///< the mission kind's class name
  const char* text;        ///< the goal, in English; translated with the other scene labels
  int32_t requirement;
  int32_t reward;          ///< coins
};

/// The mission list in the order it is offered: easy goals that teach the game first.
const std::vector<MissionEntry>& MissionList();
/// Builds one card template per entry (named "Mission_N") and returns them in list order.
std::vector<Handle<Object>> BuildMissionTemplates(World& world);

}  // namespace hm::content
