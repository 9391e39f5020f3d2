/*
 * Turns cuts into short-lived labels and a flash, all stepped once a frame by Update. Other code
 * calls the static functions, which reach the component through current and do nothing when there
 * is none. Score takes labels from the popups pool and tracks them in live until they are hidden,
 * while Cut collects the stickmen of the present swipe and raises the callout from the second one
 * on. An inactive label counts as free, so hiding a label is what returns it to the pool.
 */
#include "round/CutCallouts.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/RectTransform.h"
#include "texts/Language.h"

namespace hm {

namespace {

Handle<CutCallouts> current;

/// The part's stickman: its root, whose direct children the parts are.
Object* StickmanOf(Object& part) { return part.Parent() ? part.Parent() : &part; }

/// The label's strength: its outline fades with its fill (Text multiplies the two), so every
/// step of a fade draws the one block made at full strength.
void SetAlpha(Text& t, float a) {
  t.color.a = a;
  t.outlineColor.a = 1;
}

}  // namespace

void CutCallouts::Awake() { current = HandleOf<CutCallouts>(); }

void CutCallouts::OnDestroy() {
  // Another instance may have taken over in its own Awake; its registration must survive the end
  // of this one.
  if (current.Get() == this) current.Reset();
}

void CutCallouts::Start() {
  // TakePopup passes over active labels, so one left on here would look taken although live has no
  // entry for it.
  for (const Handle<Text>& p : popups)
    if (Text* t = p.Get()) t->object().SetActive(false);
  if (Text* c = callout.Get()) c->object().SetActive(false);
  if (UiImage* f = flash.Get()) f->object().SetActive(false);
}

void CutCallouts::Scored(Object& part, int32_t points) {
  if (CutCallouts* c = current.Get(); c && c->enabled) c->Score(part, points);
}

void CutCallouts::BladeCut(Object& part) {
  if (CutCallouts* c = current.Get(); c && c->enabled) c->Cut(part);
}

void CutCallouts::NewSwipe() {
  if (CutCallouts* c = current.Get()) c->swipe.clear();
}

CutCallouts::Shown CutCallouts::Account() {
  Shown out;
  const CutCallouts* c = current.Get();
  if (!c) return out;
  for (const Popup& p : c->live)
    if (const Text* t = p.label.Get()) out.popups.push_back(t->text);
  // The text alone does not decide; a callout counts as showing while its frame counter runs.
  if (c->calloutFrame >= 0) out.callout = c->calloutEnglish;
  if (const UiImage* f = c->flash.Get(); f && f->object().ActiveSelf()) out.flash = f->color.a;
  out.callouts = c->callouts;
  return out;
}

CutCallouts::Popup* CutCallouts::PopupFor(const Object& stickman) {
  for (Popup& p : live)
    if (p.stickman.Get() == &stickman && p.label.Get()) return &p;
  return nullptr;
}

// Needs a non-empty popups, which Score checks first. The reference points into live, so it holds
// only until live next gains or loses an entry.
CutCallouts::Popup& CutCallouts::TakePopup() {
  for (const Handle<Text>& h : popups) {
    Text* t = h.Get();
    if (!t || t->object().ActiveSelf()) continue;
    live.push_back({h, {}, 0, 0});
    return live.back();
  }
  // Every label is showing: the oldest makes way.
  Popup oldest = live.front();
  live.erase(live.begin());
  live.push_back({oldest.label, {}, 0, 0});
  return live.back();
}

void CutCallouts::Score(Object& part, int32_t points) {
  if (popups.empty()) return;
  Object& stickman = *StickmanOf(part);
  // One "+N" a stickman while it shows: more cuts of the same swipe count it up.
  if (Popup* p = PopupFor(stickman)) {
    // The frame count is left alone, so further cuts raise the number but do not prolong the
    // label's life.
    p->points += points;
    p->label->text = "+" + std::to_string(p->points);
    return;
  }
  const Camera* cam = Camera::Main(world());
  // Checked before a label is taken, so that without a camera no older popup is given up for
  // nothing.
  if (!cam) return;
  Popup& p = TakePopup();
  Text* label = p.label.Get();
  if (!label) return;
  p.stickman = stickman.GetHandle();
  p.points = points;
  label->text = "+" + std::to_string(points);
  SetAlpha(*label, 1);
  Object& o = label->object();
  o.SetActive(true);
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return;
  // The rect holds the text and its whole rise above it; the rise eats the rect from below.
  rt->sizeDelta.y = popupHeight + popupRise;
  // The place is worked out once, from where the part is at the cut; the label does not follow the
  // part afterwards.
  rt->SetScreenPosition(cam->WorldToScreenPoint(part.Position()).xy());
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Settle(o);
}

void CutCallouts::Cut(Object& part) {
  Object* stickman = StickmanOf(part);
  // A stickman cut in several places counts once. One destroyed since matches nothing here, but
  // its entry stays and still counts towards the swipe.
  if (std::any_of(swipe.begin(), swipe.end(), [stickman](const Handle<Object>& h) { return h.Get() == stickman; }))
    return;
  swipe.push_back(stickman->GetHandle());
  if (swipe.size() >= 2) ShowCallout(static_cast<int32_t>(swipe.size()));
}

void CutCallouts::ShowCallout(int32_t stickmen) {
  Text* label = callout.Get();
  if (!label) return;
  const size_t last = std::size(kCalloutsEnglish) - 1;
  // Expects at least 2, as Cut ensures. Two stickmen give index 0, five give 3, and seven would
  // give 5, which is held to the last index, 3.
  const size_t i = std::min(static_cast<size_t>(stickmen - 2), last);
  calloutEnglish = kCalloutsEnglish[i];
  label->text = Language::Pick(kCalloutsEnglish[i], kCalloutsRussian[i]);
  SetAlpha(*label, 1);
  Object& o = label->object();
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Take(o, kCalloutLane, kCalloutLargestScale);
  o.SetActive(true);
  o.SetLocalScale({0.5f, 0.5f});
  // Each further stickman in a swipe starts the animation over with the next word, so a swipe
  // through three shows two callouts and adds 2 to callouts.
  calloutFrame = 0;
  ++callouts;
  if (UiImage* f = flash.Get()) {
    f->color.a = kFlashAlpha;
    f->object().SetActive(true);
    flashFrame = 0;
  }
}

void CutCallouts::Update() {
  for (Popup& p : live) StepPopup(p);
  // StepPopup only hides a finished label; the entry is dropped here, since erasing inside the
  // loop would upset the walk over live.
  std::erase_if(live, [](const Popup& p) { return !p.label.Get() || !p.label->object().ActiveSelf(); });
  StepCallout();
  if (UiImage* f = flash.Get(); f && flashFrame >= 0) {
    if (++flashFrame >= kFlashFrames) {
      f->object().SetActive(false);
      flashFrame = -1;
    } else {
      // Falls evenly: at frame 5 of 10 the alpha is 0.11.
      f->color.a = kFlashAlpha * (1 - static_cast<float>(flashFrame) / kFlashFrames);
    }
  }
}

void CutCallouts::StepPopup(Popup& p) {
  Text* label = p.label.Get();
  if (!label) return;
  if (++p.frame >= kPopupFrames) {
    label->object().SetActive(false);
    return;
  }
  if (auto* rt = label->GetComponent<RectTransform>()) {
    // Up by the rise over its life, easing out: the bottom climbs, the top stays where it settled.
    const float t = static_cast<float>(p.frame) / kPopupFrames;
    const float risen = popupRise * (1 - (1 - t) * (1 - t));
    const float height = popupHeight + popupRise - risen;
    // Moving the bottom up by exactly what the height loses keeps the top still, wherever Settle
    // put the label. With a rise of 50 and a text height of 64, frame 21 has risen 37.5 and the
    // rect is 76.5 tall.
    rt->anchoredPosition.y += rt->sizeDelta.y - height;
    rt->sizeDelta.y = height;
  }
  const int fadeFrom = kPopupFrames - kPopupFadeFrames;
  // The fade begins after frame 26: frame 34 is at half strength, and frame 41, the last one
  // shown, at 0.0625.
  if (p.frame > fadeFrom) SetAlpha(*label, 1 - static_cast<float>(p.frame - fadeFrom) / kPopupFadeFrames);
}

void CutCallouts::StepCallout() {
  Text* label = callout.Get();
  if (!label || calloutFrame < 0) return;
  Object& o = label->object();
  const int f = ++calloutFrame;
  float scale = 1;
  if (f <= kCalloutGrowFrames) {
    // Frame 3 gives 0.825 and frame 6 the full 1.15; the settling then passes 1.075 at frame 8 and
    // reaches 1 at frame 10.
    scale = 0.5f + (kCalloutLargestScale - 0.5f) * static_cast<float>(f) / kCalloutGrowFrames;
  } else if (f <= kCalloutGrowFrames + kCalloutSettleFrames) {
    scale = kCalloutLargestScale -
            (kCalloutLargestScale - 1) * static_cast<float>(f - kCalloutGrowFrames) / kCalloutSettleFrames;
  }
  o.SetLocalScale({scale, scale});
  const int fadeFrom = kCalloutGrowFrames + kCalloutSettleFrames + kCalloutHoldFrames;
  if (f > fadeFrom) SetAlpha(*label, 1 - static_cast<float>(f - fadeFrom) / kCalloutFadeFrames);
  // The hold ends at frame 46 and the fade at frame 60, where the counter returns to -1 and stops
  // further steps until the next callout.
  if (f >= fadeFrom + kCalloutFadeFrames) {
    o.SetActive(false);
    calloutFrame = -1;
    calloutEnglish.clear();
  }
}

}  // namespace hm
