#include "progression/ProgressionReport.h"

#include <nlohmann/json.hpp>

#include "missions/Missions.h"
#include "platform/automation/StateReport.h"
#include "progression/Game.h"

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
    j["countAnnihilation"] = Missions::countAnnihilation;
    j["countAllAnnihilation"] = Missions::countAllAnnihilation;
    j["countSaveLive"] = Missions::countSaveLive;
    j["countSaveLifeGhost"] = Missions::countSaveLifeGhost;
    j["countSliceHead"] = Missions::countSliceHead;
    j["countSliceHeadOfBlade_1"] = Missions::countSliceHeadOfBlade_1;
    j["countSliceHeadOfBlade_3"] = Missions::countSliceHeadOfBlade_3;
    j["countSliceArm"] = Missions::countSliceArm;
    j["countBlueSlice"] = Missions::countBlueSlice;
    j["countOutlastWave"] = Missions::countOutlastWave;
    j["countMode_1"] = Missions::countMode_1;
    j["countSawUse"] = Missions::countSawUse;
    return j;
  });
}

}  // namespace hm
