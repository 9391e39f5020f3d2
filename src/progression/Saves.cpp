#include "progression/Saves.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"
#include "progression/SaveMoment.h"
#include "progression/SawButton.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

constexpr const char* kMissionsDoneKey = "missionsDone";
constexpr const char* kTipsKey = "tipsShown";
/// A stored list longer than this is a damaged one: the mission list has a few dozen entries.
constexpr size_t kMaxMissionFlags = 1024;
/// The most bytes one entry of an owned-flags list takes ("False;", with room for the spaces
/// a hand-edited store may hold), and a saw text or boolean text.
constexpr size_t kMaxFlagBytes = 16;
constexpr size_t kMaxShortText = 16;

constexpr size_t FlagsBytes(size_t entries) { return entries * kMaxFlagBytes + kMaxFlagBytes; }

// A stored text far longer than any the game writes for its key is a damaged one: refused
// whole, in one short line, rather than read (or echoed) piece by piece.
bool Fits(const char* key, const std::string& text, size_t most) {
  if (text.size() <= most) return true;
  Warn("Saves: \"%s\" holds %zu bytes, more than it ever takes (%zu); ignored", key, text.size(), most);
  return false;
}

void Flush() { Prefs().Save(); }

void LoadInt(const char* key, int32_t& field) {
  PrefStore& store = Prefs();
  if (store.HasKey(key)) field = store.GetInt(key, field);
}

void SaveInt(const char* key, int32_t value) {
  Prefs().SetInt(key, value);
  Flush();
}

// The game writes flags as "True"/"False"; any other text is a damaged one and leaves the flag.
void LoadBool(const char* key, bool& flag) {
  PrefStore& store = Prefs();
  if (!store.HasKey(key)) return;
  const std::string text = store.GetString(key);
  if (!Fits(key, text, kMaxShortText)) return;
  if (!Saves::ParseBool(text, flag))
    Warn("Saves: \"%s\" is not a boolean text; kept %s", key, Saves::BoolText(flag));
}

void SaveBool(const char* key, bool value) {
  Prefs().SetString(key, Saves::BoolText(value));
  Flush();
}

// A selection the game never writes (outside the array, or an item not
// owned) would index the item templates out of range: take item 0 instead.
template <size_t N>
void KeepSelectionValid(const std::array<bool, N>& owned, int32_t& used, const char* what) {
  if (used == 0) return;
  if (used > 0 && static_cast<size_t>(used) < N && owned[static_cast<size_t>(used)]) return;
  Warn("Saves: selected %s %d is not an owned item; using item 0", what, used);
  used = 0;
}

template <size_t N>
void LoadItems(const char* listKey, const char* usedKey, std::array<bool, N>& owned, int32_t& used,
               const char* what) {
  std::string list = Prefs().GetString(listKey);
  if (list.empty() || !Fits(listKey, list, FlagsBytes(N))) return;
  Saves::ApplyFlagsText(list, owned.data(), N);
  LoadInt(usedKey, used);
  KeepSelectionValid(owned, used, what);
}

// Sets both keys before the single flush, so the selection is committed together with the flags
// that make it valid.
template <size_t N>
void SaveItems(const char* listKey, const char* usedKey, const std::array<bool, N>& owned, int32_t used) {
  Prefs().SetString(listKey, Saves::FlagsText(owned.data(), N));
  Prefs().SetInt(usedKey, used);
  Flush();
}

// Closes in from both ends; in a text of white space only the two indexes meet and the result is
// empty. The casts matter because isspace is undefined for a negative char.
std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Compares every byte, so a text with an embedded NUL never passes for a word.
bool SameLetters(const std::string& text, std::string_view lowerWord) {
  // Equal lengths keep the index inside lowerWord. Only text is lowered below, so lowerWord must
  // already be in lower case.
  if (text.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerWord[i]) return false;
  return true;
}

}  // namespace

void Saves::LoadCoins() { LoadInt("coins", Game::coins); }
void Saves::SaveCoins() { SaveInt("coins", Game::coins); }
void Saves::LoadExp() { LoadInt("exp", Game::exp); }
void Saves::SaveExp() { SaveInt("exp", Game::exp); }
void Saves::LoadLvl() { LoadInt("lvl", Game::lvl); }
void Saves::SaveLvl() { SaveInt("lvl", Game::lvl); }

void Saves::LoadBlades() { LoadItems("blades", "usedBlade", Game::blades, Game::usedBlade, "blade"); }
void Saves::SaveBlades() { SaveItems("blades", "usedBlade", Game::blades, Game::usedBlade); }
void Saves::LoadBoards() { LoadItems("boards", "usedBoard", Game::boards, Game::usedBoard, "board"); }
void Saves::SaveBoards() { SaveItems("boards", "usedBoard", Game::boards, Game::usedBoard); }

void Saves::LoadCompleteMissions() { LoadInt("countMis", Game::countCompleteMissions); }
void Saves::SaveCompleteMissions() { SaveInt("countMis", Game::countCompleteMissions); }

bool Saves::LoadMissionsDone() {
  if (!Prefs().HasKey(kMissionsDoneKey)) return false;
  const std::string list = Prefs().GetString(kMissionsDoneKey);
  if (!Fits(kMissionsDoneKey, list, FlagsBytes(kMaxMissionFlags))) return false;
  // One flag per stored entry, up to a bound no mission list comes near.
  const size_t entries = std::min<size_t>(static_cast<size_t>(std::count(list.begin(), list.end(), ';')) + 1,
                                          kMaxMissionFlags);
  std::unique_ptr<bool[]> flags(new bool[entries]());
  const size_t read = ApplyFlagsText(list, flags.get(), entries);
  Game::missionsDone.assign(flags.get(), flags.get() + read);
  return true;
}

void Saves::SaveMissionsDone() {
  const std::vector<bool>& done = Game::missionsDone;
  // vector<bool> packs its bits and offers no bool pointer for FlagsText, hence the plain copy.
  // The extra element is not written, because the count passed is done.size().
  std::unique_ptr<bool[]> flags(new bool[done.size() + 1]());
  std::copy(done.begin(), done.end(), flags.get());
  Prefs().SetString(kMissionsDoneKey, FlagsText(flags.get(), done.size()));
  Flush();
}

void Saves::LoadSaw() {
  PrefStore& store = Prefs();
  if (!store.HasKey("secondSaw")) return;
  const std::string first = store.GetString("firstSaw"), second = store.GetString("secondSaw");
  if (!Fits("firstSaw", first, kMaxShortText) || !Fits("secondSaw", second, kMaxShortText)) return;
  Game::firstSaw = first;
  Game::secondSaw = second;
}

void Saves::SaveSaw() {
  Prefs().SetString("firstSaw", Game::firstSaw);
  Prefs().SetString("secondSaw", Game::secondSaw);
  Flush();
}

void Saves::LoadUseSaw() { LoadBool("hideSaw", SawButton::hideSaw); }
void Saves::SaveUseSaw() { SaveBool("hideSaw", SawButton::hideSaw); }
void Saves::LoadVideoSaw() { LoadBool("videoSaw", SawButton::videoSawEarned); }
void Saves::SaveVideoSaw() { SaveBool("videoSaw", SawButton::videoSawEarned); }

void Saves::LoadColorBlood() {
  LoadInt("colorBlood", Game::colorBlood);
  // Every blood template and colour array has two entries.
  if (Game::colorBlood == 0 || Game::colorBlood == 1) return;
  Warn("Saves: blood colour %d is not 0 or 1; using 0", Game::colorBlood);
  Game::colorBlood = 0;
}

void Saves::SaveColorBlood() { SaveInt("colorBlood", Game::colorBlood); }

void Saves::LoadTips() {
  const std::string list = Prefs().GetString(kTipsKey);
  if (!list.empty() && Fits(kTipsKey, list, FlagsBytes(Game::tipsShown.size()))) ApplyFlagsText(list, Game::tipsShown.data(), Game::tipsShown.size());
}

void Saves::SaveTips() {
  Prefs().SetString(kTipsKey, FlagsText(Game::tipsShown.data(), Game::tipsShown.size()));
  Flush();
}

void Saves::LoadBestScore() {
  LoadInt("bestScore", Game::bestScore);
  // No game scores below 0: a stored one would make a game of no cuts a new best.
  if (Game::bestScore < 0) Game::bestScore = 0;
}
void Saves::SaveBestScore() { SaveInt("bestScore", Game::bestScore); }

void Saves::LoadStat(const std::string& key, int32_t& value) { LoadInt(key.c_str(), value); }
void Saves::SaveStat(const std::string& key, const int32_t& value) { SaveInt(key.c_str(), value); }

void Saves::LoadForMenu() {
  LoadCoins();
  LoadBlades();
  LoadBoards();
  LoadExp();
  LoadLvl();
  LoadCompleteMissions();
  // stat.counter points at the MissionCounters field itself, so the load changes the live counter.
  for (const Stat& stat : MenuStats()) LoadStat(stat.key, *stat.counter);
}

void Saves::LoadForHud() {
  LoadCoins();
  LoadBlades();
  LoadBoards();
  LoadSaw();
  LoadUseSaw();
  LoadColorBlood();
  LoadBestScore();
  LoadTips();
}

void Saves::LoadForBladeShop() {
  LoadBlades();
  LoadExp();
  LoadCoins();
}

void Saves::LoadForBoardShop() {
  LoadBoards();
  LoadCoins();
  LoadExp();
}

void Saves::LoadCareer() {
  LoadForMenu();
  LoadMissionsDone();
  LoadSaw();
  LoadUseSaw();
  LoadVideoSaw();
  LoadColorBlood();
  LoadBestScore();
  LoadTips();
}

void Saves::SaveGameOverStats() {
  // Gathers the flushes of the SaveStat calls into one commit. Under SaveGameOver this moment is
  // the inner one, and the commit waits for the outer.
  SaveMoment moment;
  for (const Stat& stat : GameOverStats()) SaveStat(stat.key, *stat.counter);
}

void Saves::SaveGameOver() {
  SaveMoment moment;
  SaveCoins();
  SaveExp();
  SaveLvl();
  SaveBestScore();
  SaveVideoSaw();
  SaveGameOverStats();
}

void Saves::SaveBladePurchase() {
  SaveMoment moment;
  SaveCoins();
  SaveBlades();
}

void Saves::SaveBoardPurchase() {
  SaveMoment moment;
  SaveCoins();
  SaveBoards();
}

void Saves::SaveMissionReward(const char* counterKey, const int32_t* counter) {
  SaveMoment moment;
  SaveCompleteMissions();
  SaveMissionsDone();
  SaveCoins();
  // Both the key and the counter are needed; with the default nulls only the three career saves
  // above are written.
  if (counterKey && counter) SaveStat(counterKey, *counter);
}

void Saves::SaveSawUse() { SaveStat("countSawUse", MissionCounters::countSawUse); }

namespace {

// The stored counters of MissionCounters::All() that pass keep, in its order.
template <size_t N, class Keep>
std::array<Saves::Stat, N> StoredCounters(Keep keep) {
  // Starts with null names and pointers. N must equal the number of table entries that pass keep:
  // surplus ones are dropped by the n < N test, and too few would leave null entries for the
  // callers to dereference.
  std::array<Saves::Stat, N> out{};
  size_t n = 0;
  for (const MissionCounters::Counter& counter : MissionCounters::All())
    if (keep(counter.kept) && n < N) out[n++] = {counter.name, counter.value};
  return out;
}

}  // namespace

const std::array<Saves::Stat, 11>& Saves::MenuStats() {
  // Built once, on the first call. It holds pointers rather than values, so later raises of a
  // counter are still seen.
  static const auto stats =
      StoredCounters<11>([](MissionCounters::Kept kept) { return kept != MissionCounters::Kept::Never; });
  return stats;
}

const std::array<Saves::Stat, 10>& Saves::GameOverStats() {
  // countSawUse is saved at each use instead, so a game left early keeps it.
  static const auto stats =
      StoredCounters<10>([](MissionCounters::Kept kept) { return kept == MissionCounters::Kept::GameOver; });
  return stats;
}

// Ends every flag with a semicolon, the last one too: {true, false} gives "True;False;", and a
// count of 0 gives an empty text.
std::string Saves::FlagsText(const bool* flags, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += BoolText(flags[i]);
    text += ';';
  }
  return text;
}

size_t Saves::ApplyFlagsText(const std::string& text, bool* flags, size_t count) {
  size_t index = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    if (index >= count) {
      Warn("Saves: owned-flags list %s has more than %zu entries; extra ignored", Quote(text).c_str(), count);
      break;
    }
    if (!ParseBool(piece, flags[index]))
      Warn("Saves: owned flag %zu %s is not a boolean text; kept", index, Quote(piece).c_str());
    ++index;
  }
  return index;
}

// Writes out only on a match, which is what lets callers keep their present value. " TRUE " gives
// true; "1" and an empty text match neither word.
bool Saves::ParseBool(const std::string& text, bool& out) {
  std::string t = Trimmed(text);
  if (SameLetters(t, "true")) {
    out = true;
    return true;
  }
  if (SameLetters(t, "false")) {
    out = false;
    return true;
  }
  return false;
}

const char* Saves::BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace hm
