#pragma once
#include <memory>
#include <string>

#include "platform/render/Sprite.h"

namespace hm {
class Renderer;
class SpriteLibrary;
class World;
}

namespace hm::content {

/// The world's pictures: made for that world, on the renderer of its RenderSystem (if any) until
/// LoadSprites names one, and freed with the world, so they never outlive the renderer.
SpriteLibrary& SpritesOf(World& world);
/// The world's picture of that name (see Pictures.h and EffectPictures.h); null if unknown.
std::shared_ptr<const Sprite> GetSprite(World& world, const std::string& name);
/// A body segment picture of that size in world units, drawn the first time a world asks for it.
std::shared_ptr<const Sprite> SegmentSprite(World& world, float width, float length);
std::shared_ptr<const Sprite> SlicedSprite(World& world, float width, float length);
std::shared_ptr<const Sprite> HeadSprite(World& world, float radius);
std::shared_ptr<const Sprite> FaceSprite(World& world, int variant, float radius);
std::shared_ptr<const Sprite> BoneSprite(World& world, float width, float length);
std::shared_ptr<const Sprite> SkullSprite(World& world, float radius);
/// Draws every fixed picture into the world; with a renderer they are uploaded as textures too.
void LoadSprites(World& world, Renderer* renderer);

}  // namespace hm::content
