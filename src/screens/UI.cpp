/*
 * Runs the play scene's HUD. Start loads the career, hides the panels and notices, and places the
 * blade and board; FixedUpdate rewrites score and coins, while Update arranges notices and result
 * cards and handles the pause keys. Events of the round arrive through the RoundListener
 * overrides, which hand them to the HUD's own methods. GameOver is a routine that raises its
 * flags, waits, and tallies before the result lines are filled in. The world's time settings are
 * shared state: pausing, leaving the scene and the blood-colour panel all set them.
 */
#include "screens/UI.h"

#include <cstdio>

#include <algorithm>

#include "effects/CameraShake.h"
#include "effects/ColorBloodManager.h"
#include "missions/Missions.h"
#include "platform/core/Math.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/services/Application.h"
#include "round/HealthManager.h"
#include "round/Mode_1.h"
#include "progression/PlayTime.h"
#include "round/TxtWarningWave.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"
#include "progression/SaveMoment.h"
#include "progression/SawButton.h"
#include "progression/Saves.h"
#include "progression/SceneNames.h"
#include "screens/Advertising.h"
#include "texts/Language.h"
#include "screens/HeartPulse.h"
#include "screens/Menu.h"
#include "screens/PopFade.h"
#include "screens/SoundSetting.h"
#include "round/Blade.h"
#include "platform/core/Log.h"
#include "round/CuttingBoard.h"

namespace hm {

Handle<UI> UI::inst;
bool UI::gameOver = false;
Handle<Object> UI::txtWarningWave;

namespace {

constexpr float kPauseTimeScale = 0, kPauseFixedStep = 0.05f;

const bool registered = ResetToStartValues(UI::inst, UI::gameOver, UI::txtWarningWave);


// An empty handle is skipped, so a scene may leave widgets unset.
void SetActive(const Handle<Object>& o, bool on) {
  if (Object* obj = o.Get()) obj->SetActive(on);
}

}  // namespace

void UI::Awake() { inst = HandleOf<UI>(); }

void UI::Start() {
  // Has to come first: PlaceTemplates, TintDropIcon and ConvertCountSaw below read the career
  // values from Game.
  LoadCareer();
  SoundSetting::Load();  // a game opened straight from the command line honours the choice too
  // The handle is kept before the object is hidden, so WaveCalled can show it without another
  // search.
  if (auto* warning = world().FindObjectOfType<TxtWarningWave>()) txtWarningWave = warning->object().GetHandle();
  SetActive(txtWarningWave, false);
  SetActive(p_GameOver, false);
  SetActive(txtNewBest, false);
  SetActive(edgeFlash, false);
  for (const Handle<Object>& tip : tips) SetActive(tip, false);
  SetActive(sawHint, false);
  SetActive(txtGameOver, false);
  SetActive(p_Pause, false);
  SetActive(panelColorBlood, false);
  PlaceTemplates();
  // This flag is static and outlives the HUD object, so it is lowered here; over belongs to the
  // object and starts false by itself.
  gameOver = false;
  TintDropIcon();
  if (Menu::hideSaw) SetActive(btn_Saw, false);
  ConvertCountSaw();
}

void UI::LoadCareer() {
  Saves::LoadCoins();
  Saves::LoadBlades();
  Saves::LoadBoards();
  Saves::LoadSaw();
  Saves::LoadUseSaw();
  Saves::LoadColorBlood();
  Saves::LoadBestScore();
  Saves::LoadTips();
  // Taken after LoadCoins, so that GameCoins counts what comes in from here on: 120 coins now and
  // 135 later give 15.
  coinsAtStart = Game::coins;
}

void UI::PlaceTemplates() {
  World& w = world();
  // An index outside the list gives nullptr, just as an empty template handle does, so both cases
  // reach the same branches below. The sign is checked before the cast to size_t.
  auto at = [](const std::vector<Handle<Object>>& list, int32_t index) -> Object* {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)].Get() : nullptr;
  };
  // A blade already standing in the scene is kept; a template is placed when none is found.
  if (!w.FindObjectOfType<Blade>()) {
    Object* blade = at(blades, Game::usedBlade);
    // A blade the shop sells before its behaviour exists must not leave the player empty-handed.
    if (!blade && (blade = at(blades, 0)))
      Warn("hud: blade %d has no template yet; playing with blade 0", Game::usedBlade);
    if (blade) w.Instantiate(*blade, Vec3{0, 0, 0}, 0);
    else Warn("hud: no blade template at all");
  }
  if (Object* board = at(boards, Game::usedBoard)) w.Instantiate(*board, Vec3{0, 0, 0}, 0);
  else Warn("hud: no board template at index %d", Game::usedBoard);
}

void UI::TintDropIcon() {
  Object* panel = panelColorBlood.Get();
  auto* manager = panel ? panel->GetComponent<ColorBloodManager>() : nullptr;
  if (!manager) return;
  if (UiImage* icon = manager->iconDrop.Get()) icon->color = Game::colorBlood == 0 ? manager->blue : manager->red;
}

void UI::FixedUpdate() {
  if (Text* score = txt_score.Get())
    score->text = std::string(Language::Pick("Score:", "Очки:")) + std::to_string(Mode_1::score);
  if (Text* coins = txt_gameCoins.Get()) coins->text = "+" + std::to_string(GameCoins());
  HandleDebugKeys();
}

void UI::Update() {
  // Both calls come before the early return below, so lanes and cards are kept in order on frames
  // without a key press too.
  HideNoticesUnderPanels();
  StandCardsBesideResult();
  const Input& in = world().input;
  const bool back = in.GetKeyDown("Escape") || in.GetKeyDown("AC Back");
  if (!back && !in.FocusLost()) return;
  Object* pause = p_Pause.Get();
  const bool paused = pause && pause->ActiveSelf();
  Object* colours = panelColorBlood.Get();
  // The result and the blood-colour panels have their own ways out; a pause over them would
  // start time again when it closes.
  if (gameOver || over || (colours && colours->ActiveSelf())) return;
  // Back toggles the pause, while a lost focus can start one but not end it.
  if (back) Pause(!paused);
  else if (!paused) Pause(true);
}

void UI::HideNoticesUnderPanels() {
  NoticeLane* lanes = NoticeLane::Find(world());
  if (!lanes) return;
  auto shown = [](const Handle<Object>& panel) { return panel.Get() && panel.Get()->ActiveSelf(); };
  // Reads over and not gameOver, because GameOver lowers the latter again once a board has paid
  // its bonus.
  const bool covered = over || shown(p_Pause) || shown(panelColorBlood);
  // A notice keeps its own state meanwhile and goes on where it was once its lane is back.
  for (const Handle<Object>& lane : lanes->lanes)
    if (Object* o = lane.Get(); o && o->ActiveSelf() == covered) o->SetActive(!covered);
}

// Called each frame, so a card that turns up while the result is showing joins the column on the
// next call. Nothing moves while the column is inactive, by itself or through a parent.
void UI::StandCardsBesideResult() {
  Object* column = resultCards.Get();
  if (!column || !column->ActiveInHierarchy()) return;
  for (Missions* card : world().FindObjectsOfType<Missions>())
    if (card->helper && card->object().Parent() != column) card->object().SetParent(column, false);
  auto* area = column->GetComponent<RectTransform>();
  const int count = column->ChildCount();
  if (!area || count == 0) return;
  // The cards keep their menu size; the column decides one scale for all, never above 1.
  Vec2 card{0, 0};
  // The greatest width and the greatest height, possibly from different cards, make one common
  // cell, so cards of unequal size still stack at even steps.
  for (int i = 0; i < count; ++i)
    if (auto* rt = column->GetChild(i)->GetComponent<RectTransform>())
      card = {std::max(card.x, rt->Size().x), std::max(card.y, rt->Size().y)};
  // Both sizes end up as divisors in the scale below, the height through stack.
  if (card.x <= 0 || card.y <= 0) return;
  const Vec2 room = area->Size();
  // Three cards 100 high need 3 * 100 + 2 * 16 = 332 units; in a column 249 high they get a scale
  // of 0.75, if the width allows it.
  const float stack = card.y * static_cast<float>(count) + kResultCardGap * static_cast<float>(count - 1);
  const float scale = std::min({1.0f, room.x / card.x, room.y / stack});
  // Centre of the top card, measured up from the column's centre: half the scaled stack less half
  // a scaled card. With the three cards above that is 124.5 - 37.5 = 87, and steps of 116 * 0.75 =
  // 87 put the others at 0 and -87.
  float y = stack * scale / 2 - card.y * scale / 2;
  for (int i = 0; i < count; ++i) {
    Object* o = column->GetChild(i);
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    // With anchors and pivot all in the middle, anchoredPosition is the distance between the
    // card's centre and the column's, which is what y holds.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, y};
    o->SetLocalScale({scale, scale});
    y -= (card.y + kResultCardGap) * scale;
  }
}

void UI::HandleDebugKeys() {
  if (!Application::debugKeys || !world().input.GetKeyDown("S")) return;
  // When two physics steps fall in one frame, the second finds the same frameCount and returns, so
  // one press adds 5 saws and not 10.
  if (debugKeyFrame == world().time.frameCount) return;
  debugKeyFrame = world().time.frameCount;
  // Lives until the method returns, so it spans all the saves below.
  SaveMoment moment;
  for (int i = 0; i < kDebugSaws; ++i) AddSaw();
  Saves::SaveSaw();
  ConvertCountSaw();
}

// Going from 3 lives to 2 darkens healths[2], and going to 0 darkens healths[0]. A count that
// matches none of the three icons changes nothing.
void UI::HealtChange() {
  int32_t lives = HealthManager::health;
  if (lives < 0 || lives > 2) return;
  if (UiImage* icon = healths[static_cast<size_t>(lives)].Get()) icon->color = kLostLife;
}

void UI::FeelLostLife(Vec3 where) {
  PopHeart(HealthManager::health);
  FlashEdge(where);
  if (AudioSource* thud = lostLifeSound.Get()) thud->Play();
  if (Camera* main = Camera::Main())
    if (auto* shake = main->GetComponent<CameraShake>()) shake->Play();
}

void UI::PopHeart(int32_t lives) {
  if (lives < 0 || lives > 2) return;
  UiImage* icon = healths[static_cast<size_t>(lives)].Get();
  if (!icon) return;
  // A bright copy over the darkened heart grows and fades; the heart itself stays put.
  Object* pop = world().Instantiate(icon->object(), icon->object().Parent());
  pop->name = "heartPop";
  // The copy brings along the heart's own HeartPulse, if it has one; it is removed to leave the
  // copy to PopFade.
  if (auto* pulse = pop->GetComponent<HeartPulse>()) world().Destroy(pulse);
  if (auto* image = pop->GetComponent<UiImage>()) image->color = kPoppedHeart;
  auto* fade = pop->AddComponent<PopFade>();
  fade->seconds = kHeartPopSeconds;
  fade->scaleTo = kHeartPopScale;
  // Each lost life makes a new copy, so the copy has to go away by itself.
  fade->destroyAtEnd = true;
  fade->Play();
}

void UI::FlashEdge(Vec3 where) {
  Object* flash = edgeFlash.Get();
  Camera* main = Camera::Main();
  if (!flash || !main) return;
  auto* rt = flash->GetComponent<RectTransform>();
  const Vec3 screen = main->WorldToScreenPoint(where);
  const float width = UiSystem::Of(world()).ScreenSize().x;
  // A stickman lost beyond a side still flashes at that side: on a screen 1080 wide, x = -40
  // becomes 0 and x = 1200 becomes 1080. The height of the point is dropped, since the glow stays
  // on the bottom edge.
  if (rt) rt->SetScreenPosition(Vec2{std::clamp(screen.x, 0.0f, width), 0});
  if (auto* fade = flash->GetComponent<PopFade>()) fade->Play();
}

void UI::ShowTip(Tip tip) {
  const auto i = static_cast<size_t>(tip);
  // The bound comes from tipsShown, but the same index goes into tips and kTipTexts below, so a
  // new Tip needs an entry in all three.
  if (i >= Game::tipsShown.size() || Game::tipsShown[i]) return;
  // Marked and saved before the label is looked up, so a tip whose label is unset counts as seen
  // too.
  Game::tipsShown[i] = true;
  Saves::SaveTips();
  Object* label = tips[i].Get();
  if (!label) return;
  if (Text* text = label->GetComponent<Text>()) text->text = Language::Translate(kTipTexts[i]);
  if (auto* fade = label->GetComponent<PopFade>()) fade->Play();
  else label->SetActive(true);
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Take(*label, kTipLane);
}

Routine UI::GameOver() {
  gameOver = true;
  over = true;
  // The board's bonus is paid now, well before the tally saves the coins; once it is paid the
  // flag no longer stands for a bonus to pay.
  for (CuttingBoard* board : world().FindObjectsOfType<CuttingBoard>())
    if (board->PayGameOverBonus()) gameOver = false;
  SetActive(txtGameOver, true);
  // The wait runs on scaled time, so stopping time would hold the result back; with over raised,
  // Update no longer opens a pause.
  co_await WaitSeconds(kGameOverDelay);
  SetActive(txtGameOver, false);
  SetActive(p_GameOver, true);
  // The tally has to run before the two calls below: they show the level, experience and best
  // score held in Game, and ShowBest needs the newBest it returns.
  newBest = Game::TallyGameOver(world(), Mode_1::score);
  ShowResult();
  ShowBest();
}

void UI::ShowResult() {
  if (Text* level = txt_level.Get()) {
    // The badge is found by position, as the second child of the level line's parent, so
    // reordering those children would switch a different object.
    Object* badge = level->object().Parent() ? level->object().Parent()->GetChild(1) : nullptr;
    if (Game::newLevel) {
      level->text = std::string(Language::Pick("Level Up !:", "Новый Уровень!:")) + std::to_string(Game::lvl);
      level->color = kLevelUpColour;
      if (badge) badge->SetActive(false);
      // The flag is used up here; otherwise the next result would announce a level-up again.
      Game::newLevel = false;
    } else {
      level->text = std::string(Language::Pick("Level:", "Уровень:")) + std::to_string(Game::lvl);
      level->color = kLevelColour;
      if (badge) badge->SetActive(true);
    }
  }
  if (Text* experience = txt_experience.Get())
    experience->text = std::string(Language::Pick("Experience:", "Опыт:")) + std::to_string(Mode_1::score);
  // Before the curve has been computed there is no requirement to divide by.
  const float left = static_cast<float>(Game::leftExp);
  // expLocal already includes this game's score, so taking the score off gives the bar as it stood
  // before. With expLocal 80, score 30 and leftExp 200, this bar fills to 0.25 and the second to
  // 0.4.
  if (UiImage* before = fillRect.Get())
    before->fillAmount = Game::leftExp > 0 ? static_cast<float>(Game::expLocal - Mode_1::score) / left : 0;
  if (UiImage* after = fillRect2.Get())
    after->fillAmount = Game::leftExp > 0 ? static_cast<float>(Game::expLocal) / left : 0;
}

void UI::ShowBest() {
  if (Text* score = txt_gameScore.Get()) score->text = Language::Translate("Score:") + std::to_string(Mode_1::score);
  if (Text* best = txt_bestScore.Get()) best->text = Language::Translate("Best:") + std::to_string(Game::bestScore);
  SetActive(txtNewBest, newBest);
}

void UI::SaveStats() { Saves::SaveGameOverStats(); }

void UI::Pause(bool pause) {
  // The handle is kept from the first call that finds a blade, so resuming can reach the object
  // that pausing made inactive.
  if (!blade) {
    if (Blade* live = world().FindObjectOfType<Blade>()) blade = live->object().GetHandle();
  }
  SetActive(blade, !pause);
  // Resuming sets the PlayTime constants and does not bring back whatever was in force before the
  // pause.
  if (pause) world().SetTimeSettings(kPauseTimeScale, kPauseFixedStep);
  else world().SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
  SetActive(p_Pause, pause);
}

void UI::Reset() {
  // The time scale may still be 0 from a pause, so play time is put back before the scene loads.
  world().SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
  world().LoadScene(world().ActiveSceneName());
  Advertising::ShowInterstitial();
}

void UI::OpenMenu() {
  world().SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
  // Static, so it outlasts the scene change and is there for the menu to read.
  Menu::showMode_1 = true;
  world().LoadScene(kMenuSceneIndex);
  Advertising::ShowInterstitial();
}

void UI::OpenPanelColorBlood() {
  SetActive(panelColorBlood, true);
  world().SetTimeSettings(0, 0);
}

void UI::CircularSaw() {
  // The stock and the saw mission's counter change together.
  if (over) return;
  SaveMoment moment;
  if (Game::SawStock() > 0) {
    RunCircularSaw();
    // A saw is taken and the use counted on each run, even with nothing in range; the saw itself
    // gives the stock back in that case.
    SubSaw();
    CountSawUse();
  } else {
    ShowHowToGetASaw();
  }
  ConvertCountSaw();
}

std::string UI::HowToGetASaw() {
  // Promises a video in the menu only if both conditions hold. The two lines are also keys of the
  // Language table, so rewording one without its entry would leave it in English.
  return Language::Translate(SawButton::videoSawEarned && Advertising::VideoReady() ? kSawByVideo : kSawAfterAGame);
}

void UI::ShowHowToGetASaw() {
  Object* label = sawHint.Get();
  if (!label) return;
  if (Text* text = label->GetComponent<Text>()) text->text = HowToGetASaw();
  if (auto* fade = label->GetComponent<PopFade>()) fade->Play();
  else label->SetActive(true);
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Take(*label, kTipLane);
}

void UI::RunCircularSaw() {
  if (hm::CircularSaw* saw = circularSaw.Get()) saw->Run();
}

void UI::CountSawUse() {
  // The counter runs only while a saw-use mission is live.
  if (MissionCounters::Raise(MissionCounters::Gate::SawUse, MissionCounters::countSawUse)) Saves::SaveSawUse();
}

void UI::AddSaw() {
  SawButton::AddSaw();
  ConvertCountSaw();
}

void UI::SubSaw() {
  SawButton::SubSaw();
  ConvertCountSaw();
}

void UI::ConvertCountSaw() {
  // Both parts are strings, so the plus joins them: "1" and "2" give "12", not 3.
  if (Text* label = txt_CountSaw.Get()) label->text = Game::firstSaw + Game::secondSaw;
}

// Expects HealthManager::health to be lowered already, since both calls use it as the index of the
// heart that went.
void UI::LifeLost(Vec3 where) {
  HealtChange();
  FeelLostLife(where);
}

void UI::TipDue(Tip tip) { ShowTip(tip); }

void UI::WaveCalled() { SetActive(txtWarningWave, true); }

void UI::SawStockChanged() { ConvertCountSaw(); }

// The message shares its label with the saw stock and stays until the next ConvertCountSaw
// overwrites it.
void UI::SawMessage(const std::string& text) {
  if (Text* label = txt_CountSaw.Get()) label->text = text;
}

Handle<Object> UI::SawRevealed() {
  if (Object* button = btn_Saw.Get()) {
    button->SetActive(true);
    // The glow is taken by position, as the button's second child, so the order of the button's
    // children matters.
    if (Object* glow = button->GetChild(1)) glow->SetActive(true);
  }
  return btn_Saw;
}

}  // namespace hm
