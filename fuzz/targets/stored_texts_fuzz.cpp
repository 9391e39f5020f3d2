// The texts the career keeps in the store (owned-flags lists, the saw stock's two texts, the
// saw-button boolean), as a damaged or hand-edited store could hold them: the input split at
// NUL bytes is "blades", "boards", "hideSaw", "firstSaw" and "secondSaw". Loading them never
// writes outside an array, leaves the selections usable, and what is saved back loads the same.
#include <array>
#include <vector>

#include "FuzzTarget.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progression/Game.h"
#include "progression/Saves.h"
#include "screens/Menu.h"

HM_FUZZ_TARGET(stored_texts) {
  std::vector<std::string> texts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      if (texts.size() == 5) break;
      texts.emplace_back();
    } else {
      texts.back().push_back(static_cast<char>(data[i]));
    }
  }
  texts.resize(5);

  hm::World::ResetStatics();
  hm::PrefStore store;
  store.OpenInMemory();
  hm::SetPrefs(&store);
  const char* keys[] = {"blades", "boards", "hideSaw", "firstSaw", "secondSaw"};
  for (size_t i = 0; i < 5; ++i) store.SetString(keys[i], texts[i]);
  store.SetInt("usedBlade", static_cast<int>(size % 7) - 1);
  store.SetInt("usedBoard", static_cast<int>(size % 5) - 1);
  hm::Saves::LoadCareer();

  // The selections index the item templates.
  HM_FUZZ_CHECK(hm::Game::usedBlade >= 0 && hm::Game::usedBlade < 4);
  HM_FUZZ_CHECK(hm::Game::usedBoard >= 0 && hm::Game::usedBoard < 3);
  // Whatever the texts, the stock reads as a number and steps both ways.
  (void)hm::Game::SawStock();
  hm::Game::StepSaw(true);
  hm::Game::StepSaw(false);

  // A list longer than its array, or with pieces that are no boolean, touches only the array.
  std::array<bool, 6> guarded{true, true, true, true, true, true};
  hm::Saves::ApplyFlagsText(texts[0], guarded.data() + 1, 4);
  HM_FUZZ_CHECK(guarded[0] && guarded[5]);
  bool parsed = false;
  if (hm::Saves::ParseBool(texts[2], parsed)) {
    HM_FUZZ_CHECK(hm::Saves::BoolText(parsed)[0] == (parsed ? 'T' : 'F'));
  }

  // What the game writes back reads back the same.
  const auto blades = hm::Game::blades;
  const auto boards = hm::Game::boards;
  const bool hideSaw = hm::Menu::hideSaw;
  const std::string first = hm::Game::firstSaw, second = hm::Game::secondSaw;
  hm::Saves::SaveBlades();
  hm::Saves::SaveBoards();
  hm::Saves::SaveSaw();
  hm::Saves::SaveUseSaw();
  hm::World::ResetStatics();
  hm::Saves::LoadCareer();
  HM_FUZZ_CHECK(hm::Game::blades == blades);
  HM_FUZZ_CHECK(hm::Game::boards == boards);
  HM_FUZZ_CHECK(hm::Menu::hideSaw == hideSaw);
  HM_FUZZ_CHECK(hm::Game::firstSaw == first && hm::Game::secondSaw == second);
  hm::SetPrefs(nullptr);
}
