#pragma once
#include <memory>
#include <string>

#include "platform/render/Sprite.h"

namespace hm {
class Renderer;
}

namespace hm::content {

/// The game's pictures by name, drawn once at start (see Pictures.h); null if unknown.
std::shared_ptr<const Sprite> GetSprite(const std::string& name);
/// A body segment picture of that size in world units, drawn the first time it is asked for.
std::shared_ptr<const Sprite> SegmentSprite(float width, float length);
std::shared_ptr<const Sprite> SlicedSprite(float width, float length);
std::shared_ptr<const Sprite> HeadSprite(float radius);
std::shared_ptr<const Sprite> FaceSprite(int variant, float radius);
std::shared_ptr<const Sprite> BoneSprite(float width, float length);
std::shared_ptr<const Sprite> SkullSprite(float radius);
/// Draws every fixed picture; with a renderer they are uploaded as textures too.
void LoadSprites(Renderer* renderer);
/// Frees the textures; must run before the renderer goes.
void ReleaseSprites();

}  // namespace hm::content
