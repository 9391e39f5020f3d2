/*
 * Picks a clip and hands it to player_, which poses the object; Update then moves that clip on by
 * the frame's time. A start that OnEnable could not make for want of a clip is remembered in
 * autoPlayDue_ and made by the first Update that finds one.
 */
#include "platform/render/Animation.h"

#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

bool Animation::Play() {
  if (!clip) {
    Warn("render: animation on \"%s\" has no default clip", object().name.c_str());
    return false;
  }
  autoPlayDue_ = false;
  player_.Play(clip, object());
  return true;
}

bool Animation::Play(const std::string& name) {
  // The default clip wins over one of the same name in `clips`, where null entries are skipped.
  std::shared_ptr<const AnimationClip> found = clip && clip->name == name ? clip : nullptr;
  for (size_t i = 0; !found && i < clips.size(); ++i)
    if (clips[i] && clips[i]->name == name) found = clips[i];
  if (!found) {
    Warn("render: animation on \"%s\" has no clip \"%s\"", object().name.c_str(),
         name.c_str());
    return false;
  }
  // Cancels the pending automatic start, which would otherwise replace this clip once a default is
  // set.
  autoPlayDue_ = false;
  player_.Play(found, object());
  return true;
}

std::string Animation::CurrentClip() const { return player_.Clip() ? player_.Clip()->name : ""; }

void Animation::OnEnable() {
  if (!playAutomatically) return;
  // Added by code, the component is enabled before its clip is set: play once it is.
  if (clip)
    Play();
  else
    autoPlayDue_ = true;
}

void Animation::Update() {
  if (autoPlayDue_ && clip) {
    Play();
    return;
  }
  const Time& t = world().time;
  player_.Advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime, object());
}

}  // namespace hm
