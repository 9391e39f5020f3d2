#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hm {
class World;
}

namespace hm::content {

/// The synthesised sounds of play, made once per process (they are the same samples every
/// time): a clip per warm-up slice while the menu waits and, if play comes first, during
/// play's first frames. The clips are handed out at once, deferred: one played before its
/// slice ran is made when it is played.
const std::vector<std::shared_ptr<const AudioClip>>& ScreamClips();
const std::vector<std::shared_ptr<const AudioClip>>& SliceClips();
const std::vector<std::shared_ptr<const AudioClip>>& SwingClips();
std::shared_ptr<const AudioClip> LostLifeClip();
std::shared_ptr<const AudioClip> SawClip();
/// Queues on the world's warm-up a slice for each of these clips still to be made.
void WarmUpSoundClips(World& world);
/// Clips of these made so far, for tests.
int SoundClipsMade();

}  // namespace hm::content
