/*
 * Keeps the player's career in static fields and derives the level from total experience.
 * LoadLevel reads the stored exp and lvl, then CalculateLvl walks the requirement curve from exp
 * to refill lvl, expLocal and leftExp. When a game ends, TallyGameOver adds the score, repeats
 * that walk if a Game is live, updates the best score and saves last, so the store gets the new
 * values. The saw stock lives as two texts, which SawStock joins into a number and StepSaw splits
 * again.
 */
#include "progression/Game.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/prefs/Prefs.h"
#include "progression/MissionCounters.h"
#include "progression/Saves.h"
#include "progression/SawButton.h"
#include "progression/SceneNames.h"

namespace hm {

// A fresh career; the one reset puts every field back to these.
int32_t Game::exp = 0;
int32_t Game::expLocal = 0;
int32_t Game::lvl = 1;
int32_t Game::coins = 0;
int32_t Game::leftExp = 0;
std::array<bool, 4> Game::blades{true, false, false, false};
std::array<int32_t, 4> Game::priceBlades{0, 380, 1888, 1999};
std::array<int32_t, 4> Game::levelBlades{1, 2, 4, 4};
std::array<bool, 3> Game::boards{true, false, false};
std::array<int32_t, 3> Game::priceBoards{0, 500, 1500};
std::array<int32_t, 3> Game::levelBoards{1, 2, 3};
int32_t Game::usedBlade = 0;
int32_t Game::usedBoard = 0;
int32_t Game::countCompleteMissions = 0;
bool Game::newLevel = false;
std::string Game::firstSaw = "1";
std::string Game::secondSaw = "0";
int32_t Game::colorBlood = 0;
int32_t Game::bestScore = 0;
std::vector<bool> Game::missionsDone;
std::array<bool, 3> Game::tipsShown{};

namespace {

// Must stay below the definitions: initialisers in one file run top to bottom, so the fields
// already hold their start values here. A new field has to join this list to be reset with the
// others.
const bool registered = ResetToStartValues(
    Game::exp, Game::expLocal, Game::lvl, Game::coins, Game::leftExp, Game::blades, Game::priceBlades,
    Game::levelBlades, Game::boards, Game::priceBoards, Game::levelBoards, Game::usedBlade, Game::usedBoard,
    Game::countCompleteMissions, Game::newLevel, Game::firstSaw, Game::secondSaw, Game::colorBlood,
    Game::bestScore, Game::missionsDone, Game::tipsShown);

}  // namespace

void Game::Start() { LoadLevel(); }

void Game::LoadLevel() {
  Saves::LoadExp();
  Saves::LoadLvl();
  // The level just loaded serves as the old one in the comparison, so newLevel rises here only
  // when exp gives a higher level than that.
  CalculateLvl();
}

int32_t Game::NextRequirement(int32_t requirement) {
  // The curve is defined by the float power: from the eighth requirement on
  // the double power lands one lower, so std::pow(double) must not be used.
  float next = ::powf(static_cast<float>(requirement), kRequirementPower);
  // 2147483648.0f is the first float above the int32 range; converting it or
  // anything larger would be undefined.
  if (!(next < 2147483648.0f)) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(next);
}

void Game::CalculateLvl() {
  int32_t oldLvl = lvl;
  lvl = 1;
  int32_t remaining = exp;
  int32_t requirement = kFirstRequirement;
  // With exp 200, the first pass takes 188 and leaves 12; the next requirement is 530, so the walk
  // ends at lvl 2, expLocal 12, leftExp 530. Experience equal to a requirement completes that
  // level.
  while (remaining >= requirement) {
    remaining -= requirement;
    requirement = NextRequirement(requirement);
    ++lvl;
  }
  leftExp = requirement;
  expLocal = remaining;
  if (lvl > oldLvl) newLevel = true;
}

bool Game::TallyGameOver(World& world, int32_t score) {
  AddExp(score);
  if (world.FindObjectOfType<Game>()) CalculateLvl();
  // Compared before bestScore is overwritten; a tie is not a new best.
  const bool best = score > bestScore;
  if (best) bestScore = score;
  if (world.ActiveSceneName() == kPlaySceneName) CountUp(MissionCounters::countMode_1);
  // A finished game earns the next saw for a video, stored with the rest of the game.
  SawButton::videoSawEarned = true;
  Saves::SaveGameOver();
  return best;
}

void Game::AddExp(int32_t amount) { exp = SaturatingAdd(exp, amount); }

void Game::AddCoins(int32_t amount) { coins = SaturatingAdd(coins, amount); }

int32_t Game::SawStock() {
  std::string text = firstSaw + secondSaw;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Turns down empty text, a number beyond int32 and trailing characters: "12x" parses as 12 but
  // stops short of the end.
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

void Game::StepSaw(bool up) {
  std::string text = std::to_string(SaturatingAdd(SawStock(), up ? 1 : -1));
  // Stepping down from 10 gives "9", which empties firstSaw; stepping up from 9 gives "1" and "0".
  if (text.size() > 1) {
    firstSaw = text.substr(0, 1);
    secondSaw = text.substr(1);
  } else {
    firstSaw.clear();
    secondSaw = text;
  }
}

Vec2 Game::CalculateTargetPoint() {
  World& w = World::Current();
  float u = w.random.Range(kTargetMinX, kTargetMaxX);
  Camera* camera = Camera::Main(w);
  if (!camera) {
    // Without a camera, aim as the default full-screen view would.
    View view;
    return view.ScreenToWorld({u * static_cast<float>(view.width), kTargetY * static_cast<float>(view.height)});
  }
  Vec3 screen{u * static_cast<float>(camera->pixelWidth()), kTargetY * static_cast<float>(camera->pixelHeight()), 0};
  return camera->ScreenToWorldPoint(screen).xy();
}

bool Game::FreshCareer() {
  // A first game that scores 0 leaves exp at 0, so the stored key is what tells it from no game at
  // all.
  return MissionCounters::countAllAnnihilation == 0 && exp == 0 && !Prefs().HasKey("exp");
}

bool Game::MissionDone(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < missionsDone.size() && missionsDone[static_cast<size_t>(index)];
}

void Game::MarkMissionDone(int32_t index) {
  if (index < 0) return;
  const auto i = static_cast<size_t>(index);
  // Growing fills the gap with false: index 4 on an empty list makes five entries, the first four
  // not done.
  if (i >= missionsDone.size()) missionsDone.resize(i + 1, false);
  missionsDone[i] = true;
}

void Game::MarkFirstMissionsDone(int32_t count) {
  for (int32_t i = 0; i < count; ++i) MarkMissionDone(i);
}

}  // namespace hm
