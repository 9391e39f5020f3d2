/*
 * Turns plain descriptions into widget objects: CreateLabel builds on CreateWidget, which places
 * its new object through PlaceWidget, and AddLabel then puts the styled text on it.
 */
#include "platform/ui/WidgetDef.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hm {

RectTransform* PlaceWidget(Object& o, const WidgetDef& def) {
  auto* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = def.anchor;
  // Without a second anchor both anchors coincide, so sizeDelta is the whole size; Fill() passes
  // {1, 1} here with a zero size instead.
  rt->anchorMax = def.anchorMax.value_or(def.anchor);
  rt->pivot = def.pivot;
  rt->anchoredPosition = def.position;
  rt->sizeDelta = def.size;
  return rt;
}

Text* AddLabel(Object& o, const std::string& text, const LabelStyle& style) {
  auto* label = o.AddComponent<Text>();
  label->text = text;
  label->fontSize = style.size;
  label->color = style.colour;
  label->alignment = style.alignment;
  label->bold = style.bold;
  label->wrap = style.wrap;
  label->shrinkToFit = style.shrinkToFit;
  // One style number sets two fields: 0 turns the outline off, 2 turns it on at width 2.
  label->outline = style.outline > 0;
  label->outlineWidth = style.outline;
  label->outlineColor = style.outlineColour;
  return label;
}

Object* CreateWidget(World& world, Object* parent, const std::string& name, const WidgetDef& def) {
  Object* o = world.CreateObject(name, parent);
  PlaceWidget(*o, def);
  return o;
}

Text* CreateLabel(World& world, Object* parent, const std::string& name, const std::string& text,
                  const WidgetDef& def, const LabelStyle& style) {
  return AddLabel(*CreateWidget(world, parent, name, def), text, style);
}

}  // namespace hm
