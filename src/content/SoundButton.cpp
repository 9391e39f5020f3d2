#include "content/SoundButton.h"

#include "content/WidgetPictures.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/SoundToggle.h"

namespace hm::content {

namespace {

constexpr const char* kNoteGlyph = "\u266B";
constexpr Color kGlyph{0.16f, 0.16f, 0.2f, 1};
/// The note's and the bar's size as shares of the button's height: the bar crosses the whole
/// note and leaves it readable.
constexpr float kNoteShare = 0.42f, kStrikeShare = 0.6f;

}  // namespace

Object* BuildSoundButton(World& world, Object* parent, const std::string& name, const WidgetDef& place) {
  Object* o = CreateWidget(world, parent, name, place);
  Picture(o, "button", ImageType::Sliced);
  auto* toggle = o->AddComponent<SoundToggle>();
  CreateLabel(world, o, "Caption", kNoteGlyph, {{0.5f, 0.5f}, {0, 2}, place.size},
              {.size = place.size.y * kNoteShare, .colour = kGlyph});
  const float strikeSide = place.size.y * kStrikeShare;
  Object* strike = CreateWidget(world, o, "Strike", {{0.5f, 0.5f}, {}, {strikeSide, strikeSide}});
  Picture(strike, "soundStrike");
  toggle->strike = strike->GetHandle();
  const Handle<SoundToggle> self = toggle->HandleOf<SoundToggle>();
  o->AddComponent<Button>()->AddListener([self] {
    if (SoundToggle* t = self.Get()) t->Toggle();
  });
  return o;
}

}  // namespace hm::content
