/*
 * Builds the templates that blades are made from, and the object that plays their swings. Build
 * makes the marker, the pusher and the blood slices first, because each blade template stores
 * handles to them. The optional dress callbacks in the definition run last on each template, when
 * its components are already there to be changed.
 */
#include "content/BladeTemplates.h"

#include "content/SoundClips.h"
#include "effects/BloodColours.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/PushField.h"
#include "platform/render/LineRibbon.h"
#include "platform/render/SpriteRenderer.h"
#include "round/BladeSound.h"
#include "round/BladeSwoosh.h"
#include "round/BloodSlice.h"
#include "round/Blade_1.h"
#include "round/Blade_2.h"
#include "round/Blade_3.h"
#include "round/Blade_34.h"
#include "round/Blade_4.h"
#include "round/Blade_8.h"
#include "round/Circle.h"
#include "round/Pusher.h"

namespace hm {

namespace {

Object* BuildMarker(World& world, const BladeTemplatesDef& def) {
  Object* t = world.CreateTemplate("Circle");
  t->AddComponent<Circle>();
  if (def.dressMarker) def.dressMarker(*t);
  return t;
}

Object* BuildPusher(World& world) {
  Object* t = world.CreateTemplate("Pusher");
  auto* field = t->AddComponent<PushField>();
  field->strength = BladeTemplates::kPusherStrength;
  field->radius = BladeTemplates::kPusherRadius;
  field->falloff = BladeTemplates::kPusherFalloff;
  t->AddComponent<Pusher>();
  return t;
}

// The colour is an index into kBloodColours and also ends the template's name, so colour 1 gives
// "BloodSlice_1".
Object* BuildBloodSlice(World& world, int colour, const BladeTemplatesDef& def) {
  Object* t = world.CreateTemplate("BloodSlice_" + std::to_string(colour));
  auto* sprite = t->AddComponent<SpriteRenderer>();
  sprite->color = kBloodColours[static_cast<size_t>(colour)];
  sprite->sortingOrder = BladeTemplates::kBloodSliceSortingOrder;
  t->AddComponent<BloodSlice>();
  if (def.dressBloodSlice) def.dressBloodSlice(*t, colour);
  return t;
}

// Variant has to offer circle, pusher and bloodSlice members. The set must already hold its
// marker, pusher and both slices, since their handles are taken here.
template <class Variant>
Object* BuildBlade(World& world, const std::string& name, const BladeTemplates::Set& set,
                   const BladeTemplatesDef& def) {
  Object* t = world.CreateTemplate(name);
  auto* blade = t->AddComponent<Variant>();
  blade->circle = set.marker->GetHandle();
  blade->pusher = set.pusher->GetHandle();
  for (Object* b : set.bloodSlice) blade->bloodSlice.push_back(b->GetHandle());
  // After the blade, so that the swoosh sees the marker of the same frame.
  t->AddComponent<BladeSwoosh>();
  auto* ribbon = t->AddComponent<LineRibbon>();
  ribbon->sortingOrder = BladeTemplates::kSwooshSortingOrder;
  // The callback is given the name because it serves all the blade variants and has to tell them
  // apart.
  if (def.dressBlade) def.dressBlade(*t, name);
  return t;
}

}  // namespace

BladeTemplates::Set BladeTemplates::Build(World& world, const BladeTemplatesDef& def) {
  Set set;
  set.marker = BuildMarker(world, def);
  set.pusher = BuildPusher(world);
  for (int c = 0; c < 2; ++c) set.bloodSlice[static_cast<size_t>(c)] = BuildBloodSlice(world, c, def);
  set.blade_1 = BuildBlade<Blade_1>(world, "Blade_1", set, def);
  set.blade_2 = BuildBlade<Blade_2>(world, "Blade_2", set, def);
  set.blade_3 = BuildBlade<Blade_3>(world, "Blade_3", set, def);
  set.blade_34 = BuildBlade<Blade_34>(world, "Blade_34", set, def);
  set.blade_8 = BuildBlade<Blade_8>(world, "Blade_8", set, def);
  set.blade_4 = BuildBlade<Blade_4>(world, "Blade_4", set, def);
  // Ordered by number, not by the order of building: index 3 is blade_4. blade_34 and blade_8 are
  // built but stay out of this list.
  set.shop = {set.blade_1, set.blade_2, set.blade_3, set.blade_4};
  return set;
}

// An object in the world, not a template. The AudioSource is added ahead of the BladeSound, which
// gets its clips here.
Object* BladeTemplates::CreateBladeSound(World& world) {
  Object* o = world.CreateObject("BladeSound");
  o->AddComponent<AudioSource>();
  auto* sound = o->AddComponent<BladeSound>();
  sound->swings = content::SwingClips();
  return o;
}

}  // namespace hm
