/*
 * Registers two report sections with StateReport, each a lambda that builds a fresh JSON object
 * from static fields. The values are read when the lambda runs, not at registration, and the World
 * argument is unused because this state belongs to no world.
 */
#include "progression/ProgressionReport.h"

#include <nlohmann/json.hpp>

#include "platform/automation/StateReport.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"

namespace hm {

void AddProgressionSections() {
  StateReport::AddSection("game", [](World&) {
    nlohmann::json j;
    j["exp"] = Game::exp;
    j["expLocal"] = Game::expLocal;
    j["lvl"] = Game::lvl;
    j["coins"] = Game::coins;
    j["leftExp"] = Game::leftExp;
    j["blades"] = Game::blades;
    j["priceBlades"] = Game::priceBlades;
    j["levelBlades"] = Game::levelBlades;
    j["boards"] = Game::boards;
    j["priceBoards"] = Game::priceBoards;
    j["levelBoards"] = Game::levelBoards;
    j["usedBlade"] = Game::usedBlade;
    j["usedBoard"] = Game::usedBoard;
    j["countCompleteMissions"] = Game::countCompleteMissions;
    j["newLevel"] = Game::newLevel;
    j["firstSaw"] = Game::firstSaw;
    j["secondSaw"] = Game::secondSaw;
    j["colorBlood"] = Game::colorBlood;
    return j;
  });
  StateReport::AddSection("missions", [](World&) {
    nlohmann::json j;
    // Walks the shared table, so a counter added there appears here too, countAnnihilation
    // included although it is not stored.
    for (const auto& counter : MissionCounters::All()) j[counter.name] = *counter.value;
    return j;
  });
}

}  // namespace hm
