#include "screens/Menu.h"

#include "missions/Missions.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Application.h"
#include "progression/Saves.h"

namespace hm {

bool Menu::showMode_1 = false;
bool Menu::hideSaw = true;
bool Menu::showReward = false;
bool Menu::loaded = false;
Handle<Object> Menu::reward;
std::vector<std::shared_ptr<const Sprite>> Menu::sprites;

namespace {

const bool registered =
    ResetToStartValues(Menu::showMode_1, Menu::hideSaw, Menu::showReward, Menu::loaded, Menu::reward, Menu::sprites);

}  // namespace

void Menu::Start() {
  if (showMode_1) {
    OpenMode_1();
    showMode_1 = false;
  }
  LoadCareer();
}

void Menu::LoadCareer() { Saves::LoadForMenu(); }

void Menu::FixedUpdate() {
  // The values in memory stay as they are; only the store is emptied.
  if (Application::debugKeys && world().input.GetKeyDown("D")) Prefs().DeleteAll();
}

void Menu::Update() {
  if (world().input.GetKeyDown("Escape")) Exit();
}

void Menu::Mode_1() { world().LoadScene(kPlaySceneIndex); }

void Menu::Exit() { Application::Quit(); }

}  // namespace hm
