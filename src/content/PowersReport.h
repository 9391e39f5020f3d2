#pragma once

namespace hm::content {

/// State-account sections of the waves, ghosts, saw, walls and menu backdrop.
void AddPowerSections();

}  // namespace hm::content
