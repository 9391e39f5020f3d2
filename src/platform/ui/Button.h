#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace hm {

class UiImage;

/// A widget that runs its handlers when pressed and released inside it (both on the same
/// button, as touch screens do). Its rect is the button's RectTransform.
///
/// Handlers are copied with the component when a template is instanced: a lambda that captures a
/// raw pointer keeps pointing at whatever the template's handler pointed at, which is the caller's
/// business. Capture Handles (they re-point to the copy's own objects) or look things up by name.
class Button final : public ComponentOf<Button> {
 public:
  /// Off: no clicks, and the target image is greyed.
  bool interactable = true;
  /// Run in order, once per click.
  std::vector<std::function<void()>> onClick;
  /// The picture tinted for the pressed and disabled looks; the image on this object if empty.
  Handle<UiImage> targetImage;
  Color normalColor = Color::White();
  /// Multiplied in while held with the pointer inside.
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  /// The button and its children shrink to this about the pivot while held.
  float pressedScale = 0.95f;

  void AddListener(std::function<void()> handler);
  void RemoveAllListeners() { onClick.clear(); }
  /// Interactable, enabled and active in the scene.
  bool IsInteractable() const;
  /// Runs every handler once, as a finished click does; handlers added meanwhile wait for the next.
  void Click();
  UiImage* TargetImage() const;
};

}  // namespace hm
