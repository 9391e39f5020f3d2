#pragma once

namespace hm::content {

/// Adds the play scene's sections to the state account: score, lives, stickmen, spawning flags.
void AddPlaySections();

}  // namespace hm::content
