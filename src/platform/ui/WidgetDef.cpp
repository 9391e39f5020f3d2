#include "platform/ui/WidgetDef.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hm {

Object* CreateWidget(World& world, Object* parent, const std::string& name, const WidgetDef& def) {
  Object* o = world.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  if (def.fill) {
    rt->Stretch();
    return o;
  }
  rt->anchorMin = rt->anchorMax = def.anchor;
  rt->pivot = def.pivot;
  rt->anchoredPosition = def.position;
  rt->sizeDelta = def.size;
  return o;
}

Text* CreateLabel(World& world, Object* parent, const std::string& name, const std::string& text,
                  const WidgetDef& def, const LabelStyle& style) {
  auto* label = CreateWidget(world, parent, name, def)->AddComponent<Text>();
  label->text = text;
  label->fontSize = style.size;
  label->color = style.colour;
  label->alignment = style.alignment;
  label->bold = true;
  label->wrap = false;
  label->outline = style.outline > 0;
  label->outlineWidth = style.outline;
  label->outlineColor = style.outlineColour;
  return label;
}

}  // namespace hm
