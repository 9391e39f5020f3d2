#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace hm {

/// What a cut says back, on the HUD's canvas: a small "+N" rises where a cut scored (one per
/// stickman and swipe, counting up while the swipe goes on), and a swipe that cuts several
/// stickmen says so ("Double!", "Triple!", ...) in a notice lane with a short flash of the
/// screen. It is only a picture: no score, counter, mission or time is touched.
/// Animations count frames, so they run at the frame rate in slow motion and under the saw.
class CutCallouts final : public ComponentOf<CutCallouts> {
 public:
  /// Frames a "+N" lives; it fades over the last kPopupFadeFrames of them.
  static constexpr int kPopupFrames = 42;
  static constexpr int kPopupFadeFrames = 16;
  /// The callout's pop (frames growing, settling, holding, fading) and its largest scale.
  static constexpr int kCalloutGrowFrames = 6;
  static constexpr int kCalloutSettleFrames = 4;
  static constexpr int kCalloutHoldFrames = 36;
  static constexpr int kCalloutFadeFrames = 14;
  static constexpr float kCalloutLargestScale = 1.15f;
  /// The notice lane the callout asks for first (the middle one, mostly free in play).
  static constexpr int kCalloutLane = 1;
  /// The flash: the white's alpha at its start, gone after kFlashFrames.
  static constexpr float kFlashAlpha = 0.22f;
  static constexpr int kFlashFrames = 10;

  /// The callouts for 2, 3, 4 and 5 or more stickmen in one swipe.
  static constexpr const char* kCalloutsEnglish[] = {"Double!", "Triple!", "Quadruple!", "Massacre!"};
  static constexpr const char* kCalloutsRussian[] = {"Дважды!", "Трижды!", "Четырежды!", "Бойня!"};

  /// The "+N" labels, inactive children of a widget of the canvas, reused oldest first when
  /// every one is showing. Each is a Text whose rect is its height plus popupRise tall, pivot at
  /// the bottom, text at the bottom: settled with its whole rise, it never rises into a control.
  std::vector<Handle<Text>> popups;
  /// Canvas units a "+N" rises over its life, and the height of its text's rect.
  float popupRise = 50;
  float popupHeight = 64;
  Handle<Text> callout;  ///< the multi-cut label, shown in a notice lane
  Handle<UiImage> flash; ///< a white image over the whole canvas, alpha 0 at rest

  /// False shows nothing at all (the configuration's "cutCallouts"), for pictures compared
  /// across runs.
  bool enabled = true;

  /// A cut scored `points` on `part`, a body part of a stickman (TouchDetect::Damage).
  static void Scored(Object& part, int32_t points);
  /// The blade cut `part` in its present swipe.
  static void BladeCut(Object& part);
  /// The blade went down: a new swipe.
  static void NewSwipe();

  /// What shows, for the state account.
  struct Shown {
    std::vector<std::string> popups;  ///< the texts of the "+N" on show
    std::string callout;              ///< the callout on show, in English; empty when none
    float flash = 0;                  ///< the flash's alpha now
    int32_t callouts = 0;             ///< callouts shown in this game
  };
  static Shown Account();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Popup {
    Handle<Text> label;
    Handle<Object> stickman;
    int32_t points = 0;
    int frame = 0;  ///< frames shown so far
  };
  void Score(Object& part, int32_t points);
  void Cut(Object& part);
  void ShowCallout(int32_t stickmen);
  Popup* PopupFor(const Object& stickman);
  Popup& TakePopup();
  void StepPopup(Popup& p);
  void StepCallout();

  std::vector<Popup> live;
  std::vector<Handle<Object>> swipe;  ///< stickmen the present swipe has cut
  int calloutFrame = -1;              ///< frames since the callout showed; -1 when hidden
  std::string calloutEnglish;
  int flashFrame = -1;
  int32_t callouts = 0;
};

}  // namespace hm
