#pragma once

namespace hm::PageUpdate {

/// True once the browser page holds a newer build of the game, downloaded beside the running
/// one, that the next start (or the game's Take) plays. Never true on the desktop.
bool Ready();
/// The page's report that a newer build is ready (and the tests').
void SetReady(bool ready);
/// Asks the page to play the newer build now: it copies the saves out, then starts it. Does
/// nothing when none is ready; on the desktop it only counts.
void Take();
/// How often Take was asked with a build ready, for the state account and the tests.
int TakeRequests();

}  // namespace hm::PageUpdate
