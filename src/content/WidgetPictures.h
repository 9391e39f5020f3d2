#pragma once
#include <string>

#include "platform/ui/UiImage.h"

namespace hm {
class Object;
}

namespace hm::content {

/// Puts the world's picture `sprite` on the widget `o`. A simple picture keeps its aspect; a
/// sliced one (a button face, a panel) stretches its middle to the widget's rect.
UiImage* Picture(Object* o, const std::string& sprite, ImageType type = ImageType::Simple);

}  // namespace hm::content
