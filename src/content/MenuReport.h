#pragma once

namespace hm::content {

/// Adds the "menu" section and the mission cards and queue of the "missions" section.
void AddMenuSections();

}  // namespace hm::content
