/*
 * Adds an image component to a widget and looks its picture up by name; an unknown name leaves the
 * sprite null.
 */
#include "content/WidgetPictures.h"

#include "content/Sprites.h"
#include "platform/core/Object.h"

namespace hm::content {

UiImage* Picture(Object* o, const std::string& sprite, ImageType type) {
  auto* image = o->AddComponent<UiImage>();
  image->sprite = GetSprite(*o->world(), sprite);
  image->type = type;
  image->preserveAspect = type == ImageType::Simple;
  return image;
}

}  // namespace hm::content
