#include "platform/ui/Button.h"

#include <cstdio>

#include "platform/core/Object.h"
#include "platform/ui/UiImage.h"
#include "platform/core/Log.h"

namespace hm {

void Button::AddListener(std::function<void()> handler) {
  if (!handler) {
    Warn("ui: Button::AddListener: empty handler ignored");
    return;
  }
  onClick.push_back(std::move(handler));
}

bool Button::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

void Button::Click() {
  // A handler may add or remove handlers, or destroy this button: run a snapshot.
  std::vector<std::function<void()>> handlers = onClick;
  for (auto& h : handlers)
    if (h) h();
}

UiImage* Button::TargetImage() const {
  if (UiImage* image = targetImage.Get()) return image;
  return GetComponent<UiImage>();
}

}  // namespace hm
