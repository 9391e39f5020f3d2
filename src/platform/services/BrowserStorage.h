#pragma once

namespace hm {

/// Where the browser build keeps its saves: the page mounts the browser's
/// IndexedDB storage on this folder and loads it before the game starts.
inline constexpr const char* kBrowserSaveFolder = "/saves";

/// Copies the saves folder to the browser's storage. SQLite's commit is only
/// in memory there until this runs, so the store calls it after every commit;
/// the page also calls it when it is hidden. Does nothing on the desktop.
void PersistBrowserStorage();

}  // namespace hm
