#pragma once
#include "platform/render/Sprite.h"

namespace hm {

/// Widgets draw the world's sprites directly; this older name stays for code written against it.
using UiSprite = Sprite;

}  // namespace hm
