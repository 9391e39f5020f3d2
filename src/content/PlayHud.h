#pragma once
#include "platform/core/Math.h"

namespace hm {
class World;
}

namespace hm::content {

/// A notice lane of the HUD, canvas units: as wide as the space between the corner columns,
/// as tall as a warning at the top of its pop.
inline constexpr Vec2 kNoticeLaneSize{1340, 130};
/// Frames a notice that comes back again and again (a callout, a warning) keeps its text's
/// blocks after it was last drawn: a minute, so that its next showing draws them at once.
inline constexpr int kNoticeKeepFrames = 3600;

void BuildPlayHud(World& world);
/// Queues on the world's warm-up the text blocks the HUD's first frame shows, at the screen size
/// of the moment.
void WarmUpPlayHud(World& world);

}  // namespace hm::content
