/*
 * Takes the default sorting depth from the object's position.
 */
#include "platform/render/Renderable.h"

#include "platform/core/Object.h"

namespace hm {

float Renderable::Depth() const { return object().Position().z; }

}  // namespace hm
