#include "content/PlayHud.h"

#include <array>
#include <functional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "content/SoundClips.h"
#include "content/GhostPanel.h"
#include "content/PlayCallouts.h"
#include "content/MissionTemplates.h"
#include "content/SoundButton.h"
#include "content/Sprites.h"
#include "content/WidgetPictures.h"
#include "effects/BloodColours.h"
#include "effects/ColorBloodManager.h"
#include "effects/PoolObjects.h"
#include "platform/automation/StateReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/WarmUp.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetDef.h"
#include "screens/HeartPulse.h"
#include "screens/PopFade.h"
#include "screens/SwipeHint.h"
#include "round/FirstRound.h"
#include "round/TxtWarningWave.h"
#include "progression/Game.h"
#include "texts/Language.h"
#include "screens/UI.h"

namespace hm::content {

namespace {

// Layout in canvas units of the 1920 x 1080 reference; the canvas scales with the screen height,
// so corner widgets follow the edges of a wide phone.
constexpr float kMargin = 40;
constexpr float kCornerButton = 132;      ///< pause and blood-colour buttons: an easy thumb target
constexpr float kHeartSize = 104;
constexpr float kHeartStep = 118;
constexpr float kSawButton = 200;
constexpr Vec2 kPauseWindow{760, 600};
constexpr Vec2 kResultWindow{1040, 880};
constexpr float kResultCardsGap = 24;  ///< around the column of cards beside the result window
constexpr Vec2 kColourWindow{940, 540};
constexpr Vec2 kWideButton{460, 132};
constexpr Vec2 kSmallButton{220, 132};
constexpr float kPauseRowStep = 250;  ///< restart, menu and sound side by side
constexpr Vec2 kBarSize{820, 56};
constexpr float kBarInset = 7;
// The game-over level line: the badge, a small gap, then the line read from the badge on, the
// pair about the middle of its 900-wide row for an ordinary "Level:N".
constexpr float kBadgeLeft = 230;
constexpr float kBadgeSize = 100;
constexpr float kBadgeGap = 20;
constexpr float kLevelLineWidth = 900 - kBadgeLeft - kBadgeSize - kBadgeGap - 20;

// Notices keep to two lanes under the row where completed mission cards show (kCardRowY up,
// kCardHeight high), inside the corner columns of the saw (with its glow) and the blood-colour
// button, and to a third beside the saw's label.
struct LanePlace {
  Vec2 centre;
  Vec2 size;
};
constexpr float kUnderCards = kCardRowY - kCardHeight / 2 - 5;
constexpr std::array<LanePlace, 3> kLanes{{{{0, kUnderCards - kNoticeLaneSize.y / 2}, kNoticeLaneSize},
                                           {{0, kUnderCards - kNoticeLaneSize.y * 1.5f - 5}, kNoticeLaneSize},
                                           {{480, -400}, {840, 130}}}};
constexpr float kSawLabelWidth = 700;  ///< "Need Stickman!" and its Russian wording, with room to spare

constexpr int kHudSortingOrder = 10;

// A lost life: the glow's size at the bottom edge, its real seconds and starting strength.
constexpr Vec2 kEdgeFlashSize{760, 300};
constexpr float kEdgeFlashSeconds = 0.45f;
constexpr float kEdgeFlashAlpha = 0.9f;
constexpr float kThudVolume = 0.9f;
// A tip stays readable for most of its time, then fades.
constexpr float kTipSeconds = 3.6f;
constexpr float kTipFadeFrom = 0.75f;

// Colours: light text with dark outlines reads over the wooden board and flying blood alike.
constexpr Color kBackdrop{0, 0, 0, 0.6f};
constexpr Color kOutline{0, 0, 0, 0.9f};
constexpr Color kCaptionRed{0.95f, 0.16f, 0.14f, 1};
constexpr Color kWarningYellow{1, 0.86f, 0.2f, 1};
constexpr Color kGlyph{0.16f, 0.16f, 0.2f, 1};
constexpr Color kBarTrack{0.16f, 0.16f, 0.2f, 1};
constexpr Color kBarBefore{1, 0.78f, 0.22f, 1};   ///< the level's progress before this game
constexpr Color kBarAfter{0.36f, 0.9f, 0.42f, 1}; ///< and what this game added
constexpr Color kBadge{1, 0.8f, 0.25f, 1};
constexpr Color kTipColour{0.75f, 0.92f, 1, 1};
constexpr Color kMark{0.36f, 0.95f, 0.42f, 1};

// Button faces are pictures and glyphs, so they need no translation.
constexpr const char* kResumeGlyph = "\u25B6";
constexpr const char* kRestartGlyph = "\u21BB";
constexpr const char* kMenuGlyph = "\u2302";
constexpr const char* kCloseGlyph = "\u2715";
constexpr const char* kMarkGlyph = "\u2714";
constexpr const char* kBadgeGlyph = "\u2605";

constexpr const char* kBladeTemplates[] = {"Blade_1", "Blade_2", "Blade_3", "Blade_4"};
constexpr const char* kBoardTemplates[] = {"Board_1", "Board_2", "Board_3"};

Object* FullScreen(World& world, Object* parent, const std::string& name, Color colour) {
  Object* o = CreateWidget(world, parent, name, WidgetDef::Fill());
  auto* image = o->AddComponent<UiImage>();
  image->color = colour;
  image->raycastTarget = true;  // the game must not see presses under an open panel
  return o;
}

/// Scene labels are authored in English and translated where they start. Every scene the game
/// loads gets this for all its labels; saying it here keeps the HUD right wherever it is built.
void Translated(Text* label) { Language::CoverLabels(label->object()); }

Button* MakeButton(World& world, Object* parent, const std::string& name, const WidgetDef& p,
                   const std::string& face, std::function<void()> onClick) {
  Object* o = CreateWidget(world, parent, name, p);
  Picture(o, face, ImageType::Sliced);
  auto* button = o->AddComponent<Button>();
  button->AddListener(std::move(onClick));
  return button;
}

Button* GlyphButton(World& world, Object* parent, const std::string& name, const WidgetDef& p,
                    const char* glyph, std::function<void()> onClick) {
  Button* button = MakeButton(world, parent, name, p, "button", std::move(onClick));
  CreateLabel(world, &button->object(), "Glyph", glyph, {{0.5f, 0.5f}, {0, 4}, p.size}, {p.size.y * 0.62f, kGlyph});
  return button;
}

std::function<void()> Call(const Handle<UI>& ui, void (UI::*operation)()) {
  return [ui, operation] {
    if (UI* hud = ui.Get()) (hud->*operation)();
  };
}

std::function<void()> CallPause(const Handle<UI>& ui, bool pause) {
  return [ui, pause] {
    if (UI* hud = ui.Get()) hud->Pause(pause);
  };
}

Text* ScoreLabel(World& world, Object* root) {
  return CreateLabel(world, root, "txt_score", "Score:0", {{0, 1}, {kMargin + 8, -kMargin + 12}, {900, 120}, {0, 1}},
                     {92, Color::White(), TextAnchor::MiddleLeft, 6, kOutline});
}

void BuildTopBar(World& world, Object* root, UI& hud) {
  const Handle<UI> ui = hud.HandleOf<UI>();
  hud.txt_score = ScoreLabel(world, root)->HandleOf<Text>();

  Object* pause = &MakeButton(world, root, "Pause_true", {{1, 1}, {-kMargin, -kMargin}, {kCornerButton, kCornerButton}, {1, 1}},
                              "panel", CallPause(ui, true))
                       ->object();
  Picture(CreateWidget(world, pause, "Icon", {{0.5f, 0.5f}, {}, {96, 96}}), "pause");

  Object* hearts = CreateWidget(world, root, "healths",
                          {{1, 1}, {-kMargin - kCornerButton - 36, -kMargin - (kCornerButton - kHeartSize) / 2},
                           {kHeartStep * 2 + kHeartSize, kHeartSize}, {1, 1}});
  for (size_t i = 0; i < hud.healths.size(); ++i) {
    Object* heart = CreateWidget(world, hearts, "healths_" + std::to_string(i),
                           {{0, 0.5f}, {kHeartStep * static_cast<float>(i), 0}, {kHeartSize, kHeartSize}, {0, 0.5f}});
    hud.healths[i] = Picture(heart, "heart")->HandleOf<UiImage>();
  }
}

void BuildSawButton(World& world, Object* root, UI& hud) {
  Object* saw = CreateWidget(world, root, "btn_Saw", {{0, 0}, {kMargin, kMargin}, {kSawButton, kSawButton}, {0, 0}});
  Button* use = MakeButton(world, saw, "CircularSaw", {{0.5f, 0.5f}, {}, {kSawButton, kSawButton}}, "panel",
                           Call(hud.HandleOf<UI>(), &UI::CircularSaw));
  Picture(CreateWidget(world, &use->object(), "Icon", {{0.5f, 0.5f}, {0, 6}, {160, 160}}), "saw");
  // Child 1: the glow the first wave pulses around the newly shown button.
  Object* glow = CreateWidget(world, saw, "Glow", {{0.5f, 0.5f}, {}, {kSawButton * 1.5f, kSawButton * 1.5f}});
  Picture(glow, "glowRing")->color = {1, 1, 1, 0};
  glow->SetActive(false);
  hud.txt_CountSaw = CreateLabel(world, saw, "txt_CountSaw", "", {{1, 0.5f}, {18, 0}, {kSawLabelWidth, 100}, {0, 0.5f}},
                           {72, Color::White(), TextAnchor::MiddleLeft, 6, kOutline})
                         ->HandleOf<Text>();
  hud.btn_Saw = saw->GetHandle();
}

/// The notice lanes, clear of the corner controls and of the mission cards' row. Both warnings
/// prefer the upper lane, so the second of two shown together takes the next free one; the hint
/// of a fresh career asks for the lower one.
Object* BuildNoticeLanes(World& world, Object* root) {
  auto* lanes = root->AddComponent<NoticeLane>();
  for (size_t i = 0; i < kLanes.size(); ++i) {
    Object* lane = CreateWidget(world, root, "NoticeLane_" + std::to_string(i), {{0.5f, 0.5f}, kLanes[i].centre, kLanes[i].size});
    lane->GetComponent<RectTransform>()->clipChildren = true;
    lanes->lanes.push_back(lane->GetHandle());
  }
  return root;
}

/// Bonuses shown over the play keep off the corner controls.
void HoldControls(Object& root, const UI& hud) {
  NoticeLane* lanes = root.GetComponent<NoticeLane>();
  for (const char* name : {"txt_score", "healths", "Pause_true", "OpenPanelColorBlood", "MngrGhosts", "btn_Saw"})
    if (Object* control = root.Find(name)) lanes->Hold(*control);
  if (Text* sawLabel = hud.txt_CountSaw.Get()) lanes->Hold(sawLabel->object());
}

/// A notice label sized to fill its lane at the largest scale its animation reaches; a long
/// wording (the Russian one) shrinks to the same box.
Text* LaneLabel(World& world, Object* root, const std::string& name, const std::string& text, float largestScale,
                LabelStyle style) {
  style.shrinkToFit = true;
  Text* label = CreateLabel(world, root, name, text, {{0.5f, 0.5f}, {}, kNoticeLaneSize / largestScale}, style);
  Translated(label);
  return label;
}

Text* SwipeHintLabel(World& world, Object* root) {
  return LaneLabel(world, root, "txtSwipeHint", SwipeHint::kEnglish, 1, {80, Color::White(), TextAnchor::MiddleCenter, 6, kOutline});
}

void BuildCaptions(World& world, Object* root, UI& hud) {
  BuildNoticeLanes(world, root);
  Text* warning = LaneLabel(world, root, "txtWarningWave", "Get Ready! Wave is Approaching ", TxtWarningWave::kLargestScale,
                            {84, kWarningYellow, TextAnchor::MiddleCenter, 6, kOutline});
  warning->keepFrames = kNoticeKeepFrames;
  warning->object().AddComponent<TxtWarningWave>();
  Text* caption = CreateLabel(world, root, "txtGameOver", "GAME OVER", {{0.5f, 0.5f}, {0, 60}, {1600, 220}},
                        {160, kCaptionRed, TextAnchor::MiddleCenter, 9, kOutline});
  Translated(caption);
  hud.txtGameOver = caption->object().GetHandle();
  SwipeHintLabel(world, root)->object().AddComponent<SwipeHint>();
}

/// What makes a lost life felt beyond the darkened heart: a red glow at the bottom edge where
/// the stickman fell, a low thud, and the last heart's beat.
void BuildLossFeedback(World& world, Object* root, UI& hud) {
  Object* flash = CreateWidget(world, root, "edgeFlash", {{0, 0}, {}, kEdgeFlashSize, {0.5f, 0}});
  Picture(flash, "edgeGlow")->color = Color::White();
  auto* fade = flash->AddComponent<PopFade>();
  fade->seconds = kEdgeFlashSeconds;
  fade->alphaFrom = kEdgeFlashAlpha;
  flash->SetActive(false);
  hud.edgeFlash = flash->GetHandle();

  Object* thud = world.CreateObject("LostLifeSound", root);
  auto* source = thud->AddComponent<AudioSource>();
  source->clip = LostLifeClip();
  source->volume = kThudVolume;
  hud.lostLifeSound = source->HandleOf<AudioSource>();

  if (UiImage* last = hud.healths[0].Get()) last->object().AddComponent<HeartPulse>();
}

/// The once-per-career explanations, one label each, taking a free notice lane when shown.
void BuildTips(World& world, Object* root, UI& hud) {
  for (size_t i = 0; i < hud.tips.size(); ++i) {
    Text* tip = LaneLabel(world, root, "txtTip_" + std::to_string(i), UI::kTipTexts[i], 1,
                          {64, kTipColour, TextAnchor::MiddleCenter, 5, kOutline});
    auto* fade = tip->object().AddComponent<PopFade>();
    fade->seconds = kTipSeconds;
    fade->fadeFrom = kTipFadeFrom;
    tip->object().SetActive(false);
    hud.tips[i] = tip->object().GetHandle();
  }
  // The first game's lesson shows its hints in the tips' look, for as long as each launch lasts.
  if (auto* lesson = world.FindObjectOfType<FirstRound>()) {
    Text* hint = LaneLabel(world, root, "txtLessonHint", UI::kTipTexts[0], 1,
                           {64, kTipColour, TextAnchor::MiddleCenter, 5, kOutline});
    hint->object().SetActive(false);
    lesson->hint = hint->HandleOf<Text>();
  }
  // The same look for the line a tap on an empty saw shows; its wording is chosen when shown.
  Text* sawHint = LaneLabel(world, root, "txtSawHint", UI::kSawAfterAGame, 1,
                            {64, kTipColour, TextAnchor::MiddleCenter, 5, kOutline});
  auto* fade = sawHint->object().AddComponent<PopFade>();
  fade->seconds = kTipSeconds;
  fade->fadeFrom = kTipFadeFrom;
  sawHint->object().SetActive(false);
  hud.sawHint = sawHint->object().GetHandle();
}

void BuildPausePanel(World& world, Object* root, UI& hud) {
  const Handle<UI> ui = hud.HandleOf<UI>();
  Object* panel = FullScreen(world, root, "p_Pause", kBackdrop);
  Object* window = CreateWidget(world, panel, "Window", {{0.5f, 0.5f}, {}, kPauseWindow});
  Picture(window, "panel", ImageType::Sliced);
  Translated(CreateLabel(world, window, "Title", "PAUSE", {{0.5f, 1}, {0, -40}, {700, 130}, {0.5f, 1}},
                   {104, Color::White(), TextAnchor::MiddleCenter, 6, kOutline}));
  GlyphButton(world, window, "Pause_false", {{0.5f, 0.5f}, {0, 10}, kWideButton}, kResumeGlyph, CallPause(ui, false));
  GlyphButton(world, window, "Reset", {{0.5f, 0.5f}, {-kPauseRowStep, -170}, kSmallButton}, kRestartGlyph, Call(ui, &UI::Reset));
  GlyphButton(world, window, "OpenMenu", {{0.5f, 0.5f}, {0, -170}, kSmallButton}, kMenuGlyph, Call(ui, &UI::OpenMenu));
  // The menu's toggle too: a player who wants quiet should not have to leave the game for it.
  BuildSoundButton(world, window, "Sound", {{0.5f, 0.5f}, {kPauseRowStep, -170}, kSmallButton});
  hud.p_Pause = panel->GetHandle();
}

/// Something to beat after every game: this game's score, the best so far (with "New best!"
/// when this game set it) and the coins it earned.
void BuildScoreRows(World& world, Object* window, UI& hud) {
  hud.txt_gameScore = CreateLabel(world, window, "txt_gameScore", "Score:0", {{0.5f, 0.5f}, {0, 210}, {900, 100}},
                                  {88, Color::White(), TextAnchor::MiddleCenter, 6, kOutline})
                          ->HandleOf<Text>();
  Text* best = CreateLabel(world, window, "txt_bestScore", "Best:0", {{0.5f, 0.5f}, {-170, 120}, {520, 80}},
                           {60, kBadge, TextAnchor::MiddleCenter, 4, kOutline});
  best->shrinkToFit = true;
  hud.txt_bestScore = best->HandleOf<Text>();
  Text* newBest = CreateLabel(world, window, "txtNewBest", "New best!", {{0.5f, 0.5f}, {290, 120}, {400, 80}},
                              {60, kMark, TextAnchor::MiddleCenter, 4, kOutline});
  Translated(newBest);
  hud.txtNewBest = newBest->object().GetHandle();
  Object* coins = CreateWidget(world, window, "gameCoins", {{0.5f, 0.5f}, {0, 45}, {400, 70}});
  Picture(CreateWidget(world, coins, "Coin", {{0.5f, 0.5f}, {-70, 0}, {64, 64}}), "coin");
  hud.txt_gameCoins = CreateLabel(world, coins, "txt_gameCoins", "+0", {{0.5f, 0.5f}, {90, 0}, {260, 70}},
                                  {56, kBadge, TextAnchor::MiddleLeft, 4, kOutline})
                          ->HandleOf<Text>();
}

void BuildBars(World& world, Object* window, UI& hud) {
  Object* bars = CreateWidget(world, window, "Bars", {{0.5f, 0.5f}, {0, -210}, kBarSize});
  Picture(bars, "bar", ImageType::Sliced)->color = kBarTrack;
  const Vec2 inner{kBarSize.x - 2 * kBarInset, kBarSize.y - 2 * kBarInset};
  // The second bar lies under the first, so this game's gain shows as the green beyond the gold.
  for (auto [name, colour, field] : {std::tuple{"fillRect2", kBarAfter, &hud.fillRect2},
                                     std::tuple{"fillRect", kBarBefore, &hud.fillRect}}) {
    // Plain rectangles: a stretched rounded picture would taper where the fill starts.
    auto* fill = CreateWidget(world, bars, name, {{0.5f, 0.5f}, {}, inner})->AddComponent<UiImage>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->color = colour;
    *field = fill->HandleOf<UiImage>();
  }
}

void BuildGameOverPanel(World& world, Object* root, UI& hud) {
  const Handle<UI> ui = hud.HandleOf<UI>();
  Object* panel = FullScreen(world, root, "p_GameOver", kBackdrop);
  Object* window = CreateWidget(world, panel, "Window", {{0.5f, 0.5f}, {}, kResultWindow});
  Picture(window, "panel", ImageType::Sliced);
  Translated(CreateLabel(world, window, "Title", "GAME OVER", {{0.5f, 1}, {0, -30}, {1000, 130}, {0.5f, 1}},
                   {104, kCaptionRed, TextAnchor::MiddleCenter, 7, kOutline}));
  BuildScoreRows(world, window, hud);
  // The level row's second child is a badge beside an ordinary level; a level-up hides it.
  Object* level = CreateWidget(world, window, "Level", {{0.5f, 0.5f}, {0, -45}, {900, 100}});
  // The line's box starts a gap to the right of the badge and the line shrinks to fit it, so
  // a long wording ("Новый Уровень!:12") never runs into the badge.
  Text* levelLine = CreateLabel(world, level, "txt_level", "Level:1",
                                {{0, 0.5f}, {kBadgeLeft + kBadgeSize + kBadgeGap, 0}, {kLevelLineWidth, 100}, {0, 0.5f}},
                                {76, Color::White(), TextAnchor::MiddleLeft, 5, kOutline});
  levelLine->shrinkToFit = true;
  hud.txt_level = levelLine->HandleOf<Text>();
  CreateLabel(world, level, "LevelBadge", kBadgeGlyph, {{0, 0.5f}, {kBadgeLeft, 0}, {kBadgeSize, kBadgeSize}, {0, 0.5f}},
              {80, kBadge, TextAnchor::MiddleCenter, 4, kOutline});
  hud.txt_experience = CreateLabel(world, window, "txt_experience", "Experience:0", {{0.5f, 0.5f}, {0, -130}, {900, 70}},
                                   {52, Color{0.88f, 0.88f, 0.92f, 1}, TextAnchor::MiddleCenter, 4, kOutline})
                           ->HandleOf<Text>();
  BuildBars(world, window, hud);
  GlyphButton(world, window, "Reset", {{0.5f, 0}, {-140, 40}, kSmallButton, {0.5f, 0}}, kRestartGlyph, Call(ui, &UI::Reset));
  GlyphButton(world, window, "OpenMenu", {{0.5f, 0}, {140, 40}, kSmallButton, {0.5f, 0}}, kMenuGlyph, Call(ui, &UI::OpenMenu));
  // Cards completed at the end stand left of the window, from the screen's edge to a gap
  // before the window, whatever the canvas's width.
  Object* cards = CreateWidget(world, panel, "ResultCards",
                               WidgetDef::Span({0, 0}, {0.5f, 1}, {kResultCardsGap, 0},
                                               {-(kResultWindow.x / 2 + 2 * kResultCardsGap), -2 * kMargin}, {0, 0.5f}));
  hud.resultCards = cards->GetHandle();
  hud.p_GameOver = panel->GetHandle();
}


void BuildColourPanel(World& world, Object* root, UI& hud, const Handle<UiImage>& iconDrop) {
  Object* panel = FullScreen(world, root, "panelColorBlood", kBackdrop);
  // Children by position: 0 the window, 1 and 2 the options for colours 0 and 1.
  Object* window = CreateWidget(world, panel, "Window", {{0.5f, 0.5f}, {}, kColourWindow});
  Picture(window, "panel", ImageType::Sliced);
  Translated(CreateLabel(world, window, "Title", "Color Blood", {{0.5f, 1}, {0, -34}, {640, 120}, {0.5f, 1}},
                   {76, Color::White(), TextAnchor::MiddleCenter, 5, kOutline}));
  auto* manager = panel->AddComponent<ColorBloodManager>();
  manager->blue = kBloodColours[0];
  manager->red = kBloodColours[1];
  manager->iconDrop = iconDrop;
  Handle<ColorBloodManager> colours = manager->HandleOf<ColorBloodManager>();
  auto choose = [colours](int32_t id) -> std::function<void()> {
    return [colours, id] {
      if (auto* m = colours.Get()) m->SetColorBlood(id);
    };
  };
  std::function<void()> cancel = [colours] {
    if (auto* m = colours.Get()) m->Cancel();
  };
  for (int32_t id = 0; id < 2; ++id) {
    Button* option = MakeButton(world, panel, "SetColorBlood_" + std::to_string(id),
                                {{0.5f, 0.5f}, {id == 0 ? -170.0f : 170.0f, -40}, {260, 260}}, "button", choose(id));
    Picture(CreateWidget(world, &option->object(), "Drop", {{0.5f, 0.5f}, {}, {180, 180}}), "drop")->color =
        kBloodColours[static_cast<size_t>(id)];
    Text* mark = CreateLabel(world, &option->object(), "Mark", kMarkGlyph, {{1, 1}, {10, 10}, {90, 90}, {1, 1}},
                       {72, kMark, TextAnchor::MiddleCenter, 4, kOutline});
    mark->object().SetActive(Game::colorBlood == id);
  }
  GlyphButton(world, window, "Cancel", {{1, 1}, {-24, -24}, {132, 132}, {1, 1}}, kCloseGlyph, std::move(cancel));
  hud.panelColorBlood = panel->GetHandle();
}

/// The button's drop shows the chosen colour; the panel's code recolours it.
Handle<UiImage> BuildColourButton(World& world, Object* root, UI& hud) {
  Button* open = MakeButton(world, root, "OpenPanelColorBlood",
                            {{1, 1}, {-kMargin, -kMargin - kCornerButton - 24}, {kCornerButton, kCornerButton}, {1, 1}},
                            "panel", Call(hud.HandleOf<UI>(), &UI::OpenPanelColorBlood));
  UiImage* drop = Picture(CreateWidget(world, &open->object(), "iconDrop", {{0.5f, 0.5f}, {}, {92, 92}}), "drop");
  drop->color = kBloodColours[Game::colorBlood == 0 ? 0 : 1];
  return drop->HandleOf<UiImage>();
}

void FindTemplates(World& world, UI& hud) {
  // The effects build the floating-score pool before the HUD, under this name.
  if (Object* pool = world.FindObject("ScoresAdditive"))
    if (auto* scores = pool->GetComponent<PoolObjects>()) hud.scoresAdditive = scores->HandleOf<PoolObjects>();
  for (const char* name : kBladeTemplates)
    hud.blades.push_back(world.FindTemplate(name) ? world.FindTemplate(name)->GetHandle() : Handle<Object>());
  for (const char* name : kBoardTemplates)
    hud.boards.push_back(world.FindTemplate(name) ? world.FindTemplate(name)->GetHandle() : Handle<Object>());
}

bool ActiveInScene(const Handle<Object>& o) { return o.Get() && o.Get()->ActiveInHierarchy(); }

float FillOf(const Handle<UiImage>& image) { return image.Get() ? image.Get()->fillAmount : 0.0f; }

void AddHudSection() {
  StateReport::AddSection("hud", [](World& world) {
    nlohmann::json hud;
    hud["gameOver"] = UI::gameOver;
    UI* ui = UI::inst.Get();
    hud["paused"] = ui && ActiveInScene(ui->p_Pause);
    hud["fillRect"] = ui ? FillOf(ui->fillRect) : 0.0f;
    hud["fillRect2"] = ui ? FillOf(ui->fillRect2) : 0.0f;
    hud["bestScore"] = Game::bestScore;
    hud["newBest"] = ui && ui->NewBest();
    hud["gameCoins"] = ui ? ui->GameCoins() : 0;
    const FirstRound* lesson = world.FindObjectOfType<FirstRound>();
    hud["tutorial"] = {{"shown", lesson && lesson->Shown()},
                       {"skipped", lesson && lesson->Skipped()},
                       {"running", FirstRound::running},
                       {"cuts", lesson ? lesson->Cuts() : 0},
                       {"launched", lesson ? lesson->Launched() : 0},
                       {"seconds", lesson ? lesson->Seconds() : 0.0f},
                       {"hint", lesson ? lesson->Hint() : std::string()}};
    hud["edgeFlash"] = ui && ActiveInScene(ui->edgeFlash);
    nlohmann::json tips = nlohmann::json::array();
    for (size_t i = 0; i < Game::tipsShown.size(); ++i) {
      const bool showing = ui && ActiveInScene(ui->tips[i]);
      tips.push_back({{"text", UI::kTipTexts[i]}, {"seen", Game::tipsShown[i]}, {"showing", showing}});
    }
    hud["tips"] = tips;
    const HeartPulse* pulse = ui && ui->healths[0].Get() ? ui->healths[0]->GetComponent<HeartPulse>() : nullptr;
    hud["lastHeartBeating"] = pulse && pulse->Beating();
    return hud;
  });
}

Object* HudRoot(World& world, const std::string& name) {
  Object* root = world.CreateObject(name);
  root->AddComponent<Canvas>()->sortingOrder = kHudSortingOrder;
  return root;
}

/// The HUD's labels that its first frame shows, their blocks made while another scene runs:
/// made on that frame, the two large outlined texts cost a play load milliseconds. A stand-in
/// of the HUD's canvas holds them, never shown, and goes at the end of the frame.
void PrepareFirstLabels(World& world) {
  Object* root = HudRoot(world, "UI (texts made ahead)");
  root->SetActive(false);
  Text* score = ScoreLabel(world, root);
  score->text = std::string(Language::Pick("Score:", "Очки:")) + "0";
  // Only a fresh career is shown the hint, in the words SwipeHint picks.
  if (Game::FreshCareer()) SwipeHintLabel(world, root)->text = Language::Pick(SwipeHint::kEnglish, SwipeHint::kRussian);
  UiSystem::Of(world).PrepareTexts(*root);
  world.Destroy(root);
}

}  // namespace

void WarmUpPlayHud(World& world) {
  WarmUp::Of(world).Add([&world] {
    PrepareFirstLabels(world);
    return true;
  });
}

void BuildPlayHud(World& world) {
  Object* root = HudRoot(world, "UI");
  UI& hud = *root->AddComponent<UI>();
  FindTemplates(world, hud);
  BuildTopBar(world, root, hud);
  BuildSawButton(world, root, hud);
  const Handle<UiImage> iconDrop = BuildColourButton(world, root, hud);
  BuildGhostPanel(world, *root);
  BuildCaptions(world, root, hud);
  BuildLossFeedback(world, root, hud);
  BuildTips(world, root, hud);
  BuildCutCallouts(world, *root);
  HoldControls(*root, hud);
  BuildColourPanel(world, root, hud, iconDrop);
  BuildPausePanel(world, root, hud);
  BuildGameOverPanel(world, root, hud);
  AddHudSection();
}

}  // namespace hm::content
