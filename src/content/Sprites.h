#pragma once
#include <functional>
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
/// Adds a picture of that size that is painted when first shown, or a stretch per slice by the
/// world's warm-up before that (queued behind what is there); the one of that name if any.
std::shared_ptr<const Sprite> LazySprite(World& world, const std::string& name, int width, int height,
                                         std::function<Painting()> paint, float pixelsPerUnit,
                                         NineSliceBorder border = {});
/// A body segment picture of that size in world units, drawn the first time a world asks for it.
std::shared_ptr<const Sprite> SegmentSprite(World& world, float width, float length);
std::shared_ptr<const Sprite> SlicedSprite(World& world, float width, float length);
std::shared_ptr<const Sprite> HeadSprite(World& world, float radius);
std::shared_ptr<const Sprite> FaceSprite(World& world, int variant, float radius);
std::shared_ptr<const Sprite> BoneSprite(World& world, float width, float length);
std::shared_ptr<const Sprite> SkullSprite(World& world, float radius);
/// Adds every fixed picture to the world: the small ones drawn at once (uploaded as textures
/// with a renderer), the big ones painted when first shown or by the world's warm-up. A second
/// call finds them made and adds nothing.
void LoadSprites(World& world, Renderer* renderer);
/// The same a slice at a time: paints small pictures only while `inTime` says there is time and
/// returns false when it stopped; called again, it goes on where it stopped. True once all is made.
bool LoadSprites(World& world, Renderer* renderer, const std::function<bool()>& inTime);

}  // namespace hm::content
