#include "screens/Menu.h"


#include <cstdio>

#include "missions/MngrMissions.h"
#include "missions/Missions.h"
#include "platform/ads/AdService.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Application.h"
#include "platform/services/Config.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/AssetBundle.h"
#include "platform/web/AssetLoad.h"
#include "platform/web/BundleRequest.h"
#include "progression/Game.h"
#include "progression/SaveMoment.h"
#include "progression/Saves.h"
#include "progression/SawButton.h"
#include "progression/SceneNames.h"
#include "screens/Advertising.h"
#include "screens/SoundSetting.h"
#include "screens/UI.h"
#include "texts/Language.h"
#include "platform/core/Log.h"
#include "platform/services/PageUpdate.h"

namespace hm {

bool Menu::showMode_1 = false;
bool Menu::showReward = false;
bool Menu::buttonVideo = false;
bool Menu::loaded = false;
Handle<Object> Menu::reward;
std::vector<std::shared_ptr<const Sprite>> Menu::sprites;
std::optional<std::string> Menu::bundleError;
BundleLimits Menu::bundleLimits;

namespace {

const bool registered = ResetToStartValues(Menu::showMode_1, Menu::showReward, Menu::buttonVideo, Menu::loaded,
                                           Menu::reward, Menu::sprites, Menu::bundleError, Menu::bundleLimits);

void SetActive(const Handle<Object>& o, bool on) {
  if (Object* obj = o.Get()) obj->SetActive(on);
}

bool IsShown(const Handle<Object>& o) {
  Object* obj = o.Get();
  return obj && obj->ActiveInHierarchy();
}

}  // namespace

void Menu::Start() {
  SetActive(loading, false);
  SetActive(p_Modes, true);
  SetActive(p_Mode_1, false);
  SetActive(p_Mode_2, false);
  SetActive(p_Exit, false);
  SetActive(p_Reward, false);
  SetActive(btnReward, false);
  SetActive(txtAllDone, false);
  SetActive(txtUpdate, false);
  // A return to the menu is where a newer build of the page starts, never mid-game.
  PageUpdate::Take();
  // The reward flag is a debugging probe, shown only with the debug keys.
  if (Text* flag = tsdsdg.Get()) flag->object().SetActive(Application::debugKeys);
  if (showMode_1) {
    OpenMode_1();
    showMode_1 = false;
  }
  reward = p_Reward;
  RegisterVideoListener();
  LoadCareer();
  SoundSetting::Load();
  ShowLinks();
  if (loaded) StartRoutine(SpriteSwitch());
  else StartRoutine(LoadBundle());
}

void Menu::OnSceneLoaded(int) { reward = p_Reward; }

void Menu::RegisterVideoListener() {
  AdService::Active().SetVideoListener(std::make_shared<MenuVideoListener>(HandleOf<Menu>()));
}

void Menu::LoadCareer() {
  Saves::LoadForMenu();
  // The level the shops and the game show is the experience's; a stored one can be anything
  // (2147483647 in a store edited by hand). Only a game over announces a new level.
  const bool announced = Game::newLevel;
  Game::CalculateLvl();
  Game::newLevel = announced;
}

void Menu::ShowLinks() {
  const Config& config = Config::Active();
  SetActive(btnPrivacy, !config.privacyPolicyUrl.empty());
  if (Button* open = btnOpenAd.Get()) {
    Handle<Menu> self = HandleOf<Menu>();
    open->AddListener([self] {
      if (Menu* m = self.Get()) m->OpenAd();
    });
    open->object().SetActive(!config.promotedGameUrl.empty());
  }
}

void Menu::FixedUpdate() {
  if (Text* coins = txt_Coins.Get()) coins->text = std::to_string(Game::coins);
  if (Text* level = txt_Level.Get()) level->text = std::to_string(Game::lvl);
  if (Text* saws = txt_Saws.Get()) saws->text = std::to_string(Game::SawStock());
  if (Text* flag = tsdsdg.Get()) flag->text = Saves::BoolText(showReward);
  // The values in memory stay as they are; only the store is emptied.
  if (Application::debugKeys && world().input.GetKeyDown("D") && debugKeyFrame != world().time.frameCount) {
    debugKeyFrame = world().time.frameCount;
    Prefs().DeleteAll();
  }
}

void Menu::Update() {
  ShowRewardButton();
  ShowAllDone();
  const bool update = PageUpdate::Ready() && IsShown(p_Modes) && !IsShown(p_Exit);
  if (Object* notice = txtUpdate.Get(); notice && notice->ActiveSelf() != update) notice->SetActive(update);
  const Input& in = world().input;
  if (in.GetKeyDown("Escape") || in.GetKeyDown("AC Back")) Back();
}

void Menu::Back() {
  if (IsShown(p_Exit)) AskExit(false);
  else if (IsShown(p_Mode_1) || IsShown(p_Mode_2)) OpenModes();
  else AskExit(true);
}

void Menu::ShowRewardButton() {
  Object* button = btnReward.Get();
  if (!button) return;
  const bool video = Advertising::VideoReady();
  if (button->ActiveSelf() != video) button->SetActive(video);
  if (auto* press = button->GetComponent<Button>()) press->interactable = SawButton::videoSawEarned;
  if (Text* caption = txtReward.Get()) {
    std::string text = Language::Translate(SawButton::videoSawEarned ? "+1 saw" : kRewardAfterAGame);
    if (caption->text != text) caption->text = std::move(text);
  }
}

void Menu::ShowAllDone() {
  Object* line = txtAllDone.Get();
  if (!line) return;
  // Cards coming back from a game re-attach a frame after the menu loads: they count too.
  const bool allDone = MngrMissions::QueueSetUp() && MngrMissions::_missions.empty() && Cards().empty();
  if (line->ActiveSelf() != allDone) line->SetActive(allDone);
}

void Menu::OpenMode_1() {
  SetActive(p_Mode_1, true);
  SetActive(p_Modes, false);
}

void Menu::OpenMode_2() {
  SetActive(p_Mode_2, true);
  SetActive(p_Modes, false);
}

void Menu::OpenModes() {
  SetActive(p_Mode_2, false);
  SetActive(p_Mode_1, false);
  SetActive(p_Modes, true);
}

std::vector<Missions*> Menu::Cards() const {
  // The grid's cards count even while their panel is hidden: a shop opened from the modes
  // list must not leave them behind to be destroyed with the scene.
  std::vector<Missions*> cards;
  for (Object* o : world().AllObjects())
    if (Missions* m = o->GetComponent<Missions>(); m && !o->IsDestroyed()) cards.push_back(m);
  return cards;
}

void Menu::CarryCards(bool keepWorld) {
  for (Missions* card : Cards()) {
    Object& o = card->object();
    // Taken while the card still sits in the grid, whichever way the player leaves: a card
    // carried through a shop into a game shows there at this place. Off the canvas it has no
    // place to measure, and a card already travelling keeps the one it took.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->GetCanvas()) {
      Rect r = rt->WorldRect();
      if (!r.Empty()) {
        card->sizeDelta = {r.width, r.height};
        card->position = Vec3{r.x + r.width / 2, r.y + r.height / 2, 0};
      }
    }
    o.SetParent(nullptr, keepWorld);
    if (!o.ActiveSelf()) o.SetActive(true);
    card->DontDestr();
  }
}

void Menu::Mode_1() {
  CarryCards(true);
  world().LoadScene(kPlaySceneIndex);
}

void Menu::OpenBlades() {
  CarryCards(false);
  world().LoadScene(kBladesSceneName);
}

void Menu::OpenBoards() {
  CarryCards(false);
  world().LoadScene(kBoardsSceneName);
}

void Menu::Exit() { Application::Quit(); }

void Menu::AskExit(bool ask) { SetActive(p_Exit, ask); }

void Menu::PrivacyPolicy() { Application::OpenURL(Config::Active().privacyPolicyUrl); }

void Menu::OpenAd() { Application::OpenURL(Config::Active().promotedGameUrl); }

void Menu::WatchVideo() {
  if (!SawButton::videoSawEarned || !Advertising::VideoReady()) return;
  buttonVideo = true;
  Advertising::ShowVideo();
}

void Menu::AddSaw() { SawButton::AddSaw(); }

void Menu::ShowReward() {
  SetActive(reward, true);
  StartRoutine(HideReward());
}

Routine Menu::HideReward() {
  SetActive(reward, true);
  co_await WaitSeconds(kRewardSeconds);
  SetActive(reward, false);
  showReward = false;
}

void MenuVideoListener::OnNonSkippableVideoClosed(bool) {
  // Closing the video grants the saw whether or not it was watched to the end.
  Menu::showReward = true;
  SaveMoment moment;
  Menu::AddSaw();
  if (Menu::buttonVideo) {
    Menu::buttonVideo = false;
    SawButton::videoSawEarned = false;
    Saves::SaveVideoSaw();
  }
  // Won during a game, it shows on the HUD's label at once.
  if (UI* hud = UI::inst.Get()) hud->ConvertCountSaw();
  if (Menu* live = menu.Get(); live && live->IsActiveAndEnabled()) live->ShowReward();
}

void MenuVideoListener::OnNonSkippableVideoShowFailed() { Menu::buttonVideo = false; }

std::string Menu::BundleAddress() {
  const std::string& configured = Config::Active().promoBundleUrl;
  return configured.empty() ? Application::DataFileAddress(kDefaultBundleFile) : configured;
}

void Menu::BundleFailed(const std::string& error) {
  bundleError = error;
  Warn("menu: promotion bundle: %s", error.c_str());
}

Routine Menu::LoadBundle() {
  SetActive(loading, true);
  sprites.clear();
  // Only the built-in default may be a file; a configured address was checked to be http(s).
  const bool builtIn = Config::Active().promoBundleUrl.empty();
  auto request = BundleRequest::Start(BundleAddress(), builtIn, bundleLimits);
  co_await Await(request);
  if (!request->Succeeded()) {
    BundleFailed(request->Error());
    co_return;
  }
  std::shared_ptr<AssetBundle> bundle = request->Bundle();
  const std::string where = Config::LoggableAddress(BundleAddress());
  const std::vector<std::string>& names = bundle->GetAllAssetNames();
  size_t skipped = 0;
  std::string firstSkipped;
  for (const std::string& name : names) {
    auto load = bundle->LoadAssetAsync(name);
    co_await Await(load);  // a slice of the picture each frame keeps every frame short
    const AssetBundle::Load& result = load->Result();
    if (result.sprite) {
      sprites.push_back(result.sprite);
      continue;
    }
    if (result.refusesBundle) {
      sprites.clear();
      BundleFailed(where + ": " + result.error);
      co_return;
    }
    if (skipped++ == 0) firstSkipped = result.error;
  }
  // A bundle that shows nothing is no bundle: the sign stays and the next start tries again.
  if (skipped > 0 && sprites.empty()) {
    BundleFailed(where + ": none of its " + std::to_string(skipped) + " entries is a picture (first: " +
                 firstSkipped + ")");
    co_return;
  }
  if (skipped > 0)
    Warn("menu: promotion bundle: %s: skipped %zu of %zu entries (first: %s)", where.c_str(),
         skipped, names.size(), firstSkipped.c_str());
  SetActive(loading, false);
  bundleError.reset();
  StartRoutine(SpriteSwitch());
  loaded = true;
}

Routine Menu::SpriteSwitch() {
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (UiImage* image = imageAd.Get()) {
      image->sprite = sprites[i];
      image->color = Color::White();
    }
    co_await WaitSeconds(kFrameSeconds);
  }
  if (!sprites.empty()) StartRoutine(SpriteSwitch());
}

std::string Menu::ActivePanel() const {
  for (const Handle<Object>* panel : {&p_Exit, &p_Mode_1, &p_Mode_2, &p_Modes})
    if (IsShown(*panel)) return (*panel)->name;
  return "";
}

}  // namespace hm
