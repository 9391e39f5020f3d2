#include "content/PlayCallouts.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/PlayHud.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/services/Config.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"
#include "round/CutCallouts.h"

namespace hm::content {

namespace {

// Canvas units of the 1920 x 1080 reference.
/// Enough "+N" for a swipe through a crowd; beyond it the oldest makes way.
constexpr int kPopups = 12;
/// Small beside the score line, readable on a phone (about 15 CSS px at 844 x 390).
constexpr float kPopupSize = 52;
constexpr Vec2 kPopupRect{170, 64};
constexpr float kPopupRise = 50;
constexpr Color kPopupColour{1, 0.93f, 0.45f, 1};
constexpr Color kCalloutColour{1, 0.85f, 0.3f, 1};
constexpr Color kOutline{0, 0, 0, 0.9f};
constexpr float kCalloutSize = 104;

nlohmann::json Account(World&) {
  const CutCallouts::Shown shown = CutCallouts::Account();
  return {{"popups", shown.popups}, {"callout", shown.callout}, {"flash", shown.flash}, {"callouts", shown.callouts}};
}

}  // namespace

void BuildCutCallouts(World& world, Object& root) {
  Object* holder = world.CreateObject("CutCallouts", &root);
  auto* callouts = holder->AddComponent<CutCallouts>();
  callouts->enabled = Config::Active().cutCallouts;
  callouts->popupRise = kPopupRise;
  callouts->popupHeight = kPopupRect.y;
  PlaceWidget(*holder, WidgetDef::Fill());

  // Under the popups and the callout: a white over the whole canvas that lets every touch through.
  Object* flash = CreateWidget(world, holder, "CutFlash", WidgetDef::Fill());
  auto* white = flash->AddComponent<UiImage>();
  white->color = {1, 1, 1, 0};
  callouts->flash = white->HandleOf<UiImage>();

  for (int i = 0; i < kPopups; ++i) {
    // Pivot at the bottom, the text at the bottom: the rect reaches as high as the text rises.
    Text* popup = CreateLabel(world, holder, "CutScore_" + std::to_string(i), "+1",
                              {{0.5f, 0.5f}, {}, {kPopupRect.x, kPopupRect.y + kPopupRise}, {0.5f, 0}},
                              {kPopupSize, kPopupColour, TextAnchor::LowerCenter, 4, kOutline});
    callouts->popups.push_back(popup->HandleOf<Text>());
  }
  callouts->callout = CreateLabel(world, holder, "CutCallout", CutCallouts::kCalloutsEnglish[0],
                                  {{0.5f, 0.5f}, {}, kNoticeLaneSize / CutCallouts::kCalloutLargestScale},
                                  {kCalloutSize, kCalloutColour, TextAnchor::MiddleCenter, 7, kOutline, true, false, true})
                          ->HandleOf<Text>();
  callouts->callout->keepFrames = kNoticeKeepFrames;
  StateReport::AddSection("callouts", Account);
}

}  // namespace hm::content
