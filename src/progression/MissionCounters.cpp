/*
 * Counts what the player does towards missions, letting a gated counter rise only while a suitable
 * mission is live. A mission calls Open to join its gate's list of weak references; Raise asks
 * IsOpen, which prunes that list and looks for a live opener, before it adds to the counter. One
 * table ties each counter to its name and saving rule, and the static reset walks it to zero them,
 * emptying the gate lists as well.
 */
#include "progression/MissionCounters.h"

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace hm {

int32_t MissionCounters::countAnnihilation = 0;
int32_t MissionCounters::countAllAnnihilation = 0;
int32_t MissionCounters::countSaveLive = 0;
int32_t MissionCounters::countSaveLifeGhost = 0;
int32_t MissionCounters::countSliceHead = 0;
int32_t MissionCounters::countSliceHeadOfBlade_1 = 0;
int32_t MissionCounters::countSliceHeadOfBlade_3 = 0;
int32_t MissionCounters::countSliceArm = 0;
int32_t MissionCounters::countBlueSlice = 0;
int32_t MissionCounters::countOutlastWave = 0;
int32_t MissionCounters::countMode_1 = 0;
int32_t MissionCounters::countSawUse = 0;

const std::array<MissionCounters::Counter, 12>& MissionCounters::All() {
  using enum Kept;
  // The names double as store keys, so renaming one orphans its saved value. Saves builds fixed
  // arrays from this table, 11 entries that are not Never and 10 that are GameOver; adding a row
  // or changing its rule means changing those sizes too.
  static const std::array<Counter, 12> counters{{
      {"countAnnihilation", &countAnnihilation, Never},
      {"countAllAnnihilation", &countAllAnnihilation, GameOver},
      {"countSaveLive", &countSaveLive, GameOver},
      {"countSliceHead", &countSliceHead, GameOver},
      {"countSliceHeadOfBlade_1", &countSliceHeadOfBlade_1, GameOver},
      {"countMode_1", &countMode_1, GameOver},
      {"countSliceArm", &countSliceArm, GameOver},
      {"countSawUse", &countSawUse, EachUse},
      {"countBlueSlice", &countBlueSlice, GameOver},
      {"countSaveLifeGhost", &countSaveLifeGhost, GameOver},
      {"countOutlastWave", &countOutlastWave, GameOver},
      {"countSliceHeadOfBlade_3", &countSliceHeadOfBlade_3, GameOver},
  }};
  return counters;
}

const char* MissionCounters::NameOf(const int32_t* value) {
  // Matches by address, not by number: pass the counter field itself, since a copy of its value
  // finds nothing.
  for (const Counter& counter : All())
    if (counter.value == value) return counter.name;
  return nullptr;
}

namespace {

/// By gate, the missions that opened it; the gone are dropped as the gate is looked at.
std::array<std::vector<std::weak_ptr<Component>>, MissionCounters::kGates> openers;

std::vector<std::weak_ptr<Component>>& OpenersOf(MissionCounters::Gate gate) {
  return openers[static_cast<size_t>(gate)];
}

// Defined here, beside the counters, so that any use of them links this in.
const bool registered = [] {
  World::AddStaticReset([] {
    for (const auto& counter : MissionCounters::All()) *counter.value = 0;
    // The openers belong to the world being left, so every gate starts closed until missions open
    // it again.
    for (auto& list : openers) list.clear();
  });
  return true;
}();

}  // namespace

void MissionCounters::Open(Gate gate, Component& mission) {
  std::vector<std::weak_ptr<Component>>& list = OpenersOf(gate);
  // A mission that opens the same gate twice is listed once. An expired entry locks to null and so
  // never matches.
  for (const std::weak_ptr<Component>& opener : list)
    if (opener.lock().get() == &mission) return;
  list.push_back(mission.WeakSelf());
}

bool MissionCounters::IsOpen(Gate gate) {
  std::vector<std::weak_ptr<Component>>& list = OpenersOf(gate);
  // Dropping expired entries first means each lock below yields a mission that can be
  // dereferenced. An inactive mission stays listed, and its gate opens again once it is
  // reactivated.
  std::erase_if(list, [](const std::weak_ptr<Component>& opener) { return opener.expired(); });
  for (const std::weak_ptr<Component>& opener : list)
    // Live as the world's finds see it: a mission destroyed this frame no longer counts.
    if (std::shared_ptr<Component> mission = opener.lock();
        !mission->IsDestroyed() && mission->object().ActiveInHierarchy())
      return true;
  return false;
}

bool MissionCounters::Raise(Gate gate, int32_t& counter) {
  // Nothing here ties the counter to the gate, so the caller must pair them correctly.
  if (!IsOpen(gate)) return false;
  CountUp(counter);
  return true;
}

}  // namespace hm
