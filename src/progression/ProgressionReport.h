#pragma once

namespace hm {

/// Adds the "game" section (every Game field under its own name) and the
/// "missions" section (every Missions counter under its own name) to the
/// state account.
void AddProgressionSections();

}  // namespace hm
