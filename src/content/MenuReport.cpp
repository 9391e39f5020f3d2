/*
 * Registers two state report sections, each a function that takes a world and returns a JSON
 * object. The menu section combines the live Menu component, if one exists, with static state of
 * the menu, its spawners, the sound setting and page updates. The missions section joins the
 * static counters and done flags with a scan of the world for cards. Everything is read when a
 * section's function runs, not when it is registered.
 */
#include "content/MenuReport.h"

#include <nlohmann/json.hpp>

#include "missions/MngrMissions.h"
#include "missions/Missions.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/services/PageUpdate.h"
#include "progression/Game.h"
#include "round/SpawnerMenu.h"
#include "screens/Menu.h"
#include "screens/SoundSetting.h"
#include "screens/UI.h"

namespace hm::content {

namespace {

// Looks at the direct parent only, so a card nested deeper under the HUD reads "elsewhere". The
// grid test comes first and wins if a parent carries both components.
const char* WhereIs(const Object& card) {
  const Object* parent = card.Parent();
  if (!parent) return "carried";
  if (parent->GetComponent<MngrMissions>()) return "grid";
  if (parent->GetComponent<UI>()) return "hud";
  return "elsewhere";
}

nlohmann::json Cards(World& world) {
  nlohmann::json cards = nlohmann::json::array();
  for (Object* o : world.AllObjects()) {
    const Missions* m = o->GetComponent<Missions>();
    // A destroyed card is left out even while the world still lists its object.
    if (!m || o->IsDestroyed()) continue;
    cards.push_back({{"kind", m->KindName()},
                     {"description", m->description},
                     {"reward", m->reward},
                     {"requirement", m->Requirement()},
                     {"helper", m->helper},
                     {"listIndex", m->listIndex},
                     {"progress", m->ProgressText()},
                     {"where", WhereIs(*o)}});
  }
  return cards;
}

}  // namespace

void AddMenuSections() {
  StateReport::AddSection("menu", [](World& world) {
    nlohmann::json j;
    Menu* menu = nullptr;
    // There is no early exit, so the last live Menu found is used; with none, the fields read
    // through it become null or false.
    for (Object* o : world.AllObjects())
      if (auto* m = o->GetComponent<Menu>(); m && !o->IsDestroyed()) menu = m;
    std::string panel = menu ? menu->ActivePanel() : "";
    j["panel"] = panel.empty() ? nlohmann::json(nullptr) : nlohmann::json(panel);
    j["loaded"] = Menu::loaded;
    j["sprites"] = Menu::sprites.size();
    Object* loading = menu ? menu->loading.Get() : nullptr;
    j["loadingShown"] = loading && loading->ActiveInHierarchy();
    j["showReward"] = Menu::showReward;
    j["hideSaw"] = Menu::hideSaw;
    j["backdropLaunches"] = SpawnerMenu::launches;
    j["bundleError"] = Menu::bundleError ? nlohmann::json(*Menu::bundleError) : nlohmann::json(nullptr);
    j["sound"] = SoundSetting::On();
    Object* rewardButton = menu ? menu->btnReward.Get() : nullptr;
    j["rewardButton"] = rewardButton && rewardButton->ActiveInHierarchy();
    Object* update = menu ? menu->txtUpdate.Get() : nullptr;
    j["updateNotice"] = update && update->ActiveInHierarchy();
    j["updateTakes"] = PageUpdate::TakeRequests();
    return j;
  });
  StateReport::AddSection("missions", [](World& world) {
    nlohmann::json j;
    // Counters share one object with the keys set below, so a counter named "cards", "queue" or
    // "done" would be overwritten.
    for (const auto& counter : Missions::Counters()) j[counter.name] = *counter.value;
    j["cards"] = Cards(world);
    j["queue"] = MngrMissions::_missions.size();
    nlohmann::json done = nlohmann::json::array();
    // Lists the indexes of the set flags, not the flags themselves: true, false, true gives [0,
    // 2].
    for (size_t i = 0; i < Game::missionsDone.size(); ++i)
      if (Game::missionsDone[i]) done.push_back(i);
    j["done"] = done;
    return j;
  });
}

}  // namespace hm::content
