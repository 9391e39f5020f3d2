// The career's numbers as a damaged or hand-edited store could hold them, INT32_MAX and
// INT32_MIN among them: the input, four bytes at a time (little-endian), is every integer the
// career loads, from the coins to the mission counters, then a game's score and a mission's
// reward. Loading gives a usable career; a game over, a mission's reward and a raise of every
// counter never wrap; what is saved back loads the same.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"
#include "progression/Saves.h"

namespace {

/// The integers the career keeps in the store, besides the mission counters.
const char* const kCareerKeys[] = {"coins", "exp", "lvl", "usedBlade", "usedBoard", "colorBlood", "countMis",
                                   "bestScore"};

/// The next four bytes as an integer; false once the input has run out.
bool Next(const std::uint8_t*& data, std::size_t& size, int32_t& value) {
  if (size < 4) return false;
  value = static_cast<int32_t>(std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16 |
                               std::uint32_t{data[3]} << 24);
  data += 4;
  size -= 4;
  return true;
}

}  // namespace

HM_FUZZ_TARGET(stored_numbers) {
  hm::World::ResetStatics();
  hm::PrefStore store;
  store.OpenInMemory();
  hm::SetPrefs(&store);
  std::vector<std::string> keys(std::begin(kCareerKeys), std::end(kCareerKeys));
  for (const auto& counter : hm::MissionCounters::All())
    if (counter.kept != hm::MissionCounters::Kept::Never) keys.push_back(counter.name);
  int32_t value = 0;
  for (const std::string& key : keys) {
    if (!Next(data, size, value)) break;  // a key left out keeps its default
    store.SetInt(key, value);
  }
  int32_t score = 0, reward = 0;
  Next(data, size, score);
  Next(data, size, reward);

  hm::Saves::LoadCareer();
  hm::Game::LoadLevel();
  HM_FUZZ_CHECK(hm::Game::lvl >= 1);
  HM_FUZZ_CHECK(hm::Game::usedBlade >= 0 && hm::Game::usedBlade < 4);
  HM_FUZZ_CHECK(hm::Game::usedBoard >= 0 && hm::Game::usedBoard < 3);
  HM_FUZZ_CHECK(hm::Game::colorBlood == 0 || hm::Game::colorBlood == 1);

  // A game over with that score, a mission's reward, and one more on every counter.
  const int32_t expBefore = hm::Game::exp, coinsBefore = hm::Game::coins;
  hm::Game::AddExp(score);
  hm::Game::CalculateLvl();
  HM_FUZZ_CHECK(hm::Game::lvl >= 1);
  HM_FUZZ_CHECK(score < 0 || hm::Game::exp >= expBefore);
  hm::Game::AddCoins(reward);
  HM_FUZZ_CHECK(reward < 0 || hm::Game::coins >= coinsBefore);
  std::vector<int32_t> before;
  for (const auto& counter : hm::MissionCounters::All()) before.push_back(*counter.value);
  before.push_back(hm::Game::countCompleteMissions);
  for (const auto& counter : hm::MissionCounters::All()) hm::CountUp(*counter.value);
  hm::CountUp(hm::Game::countCompleteMissions);
  std::size_t i = 0;
  for (const auto& counter : hm::MissionCounters::All()) HM_FUZZ_CHECK(*counter.value >= before[i++]);
  HM_FUZZ_CHECK(hm::Game::countCompleteMissions >= before[i]);

  // What the game writes back reads back the same.
  hm::Saves::SaveGameOver();
  hm::Saves::SaveMissionReward();
  hm::Saves::SaveSawUse();
  const int32_t exp = hm::Game::exp, coins = hm::Game::coins, missions = hm::Game::countCompleteMissions;
  std::vector<int32_t> counters;
  for (const auto& counter : hm::MissionCounters::All())
    if (counter.kept != hm::MissionCounters::Kept::Never) counters.push_back(*counter.value);
  hm::World::ResetStatics();
  hm::Saves::LoadCareer();
  HM_FUZZ_CHECK(hm::Game::exp == exp && hm::Game::coins == coins && hm::Game::countCompleteMissions == missions);
  i = 0;
  for (const auto& counter : hm::MissionCounters::All())
    if (counter.kept != hm::MissionCounters::Kept::Never) HM_FUZZ_CHECK(*counter.value == counters[i++]);
  hm::SetPrefs(nullptr);
}
