#pragma once

namespace hm {

class PrefStore;

/// One moment of the career's saving (a game over, a purchase, a mission's
/// reward, ...): every Saves operation run while it lives reaches the store
/// in a single durable commit when it ends, so a crash leaves all of the
/// moment or none of it. Moments nest; the outermost one commits.
///
///   { SaveMoment moment; Saves::SaveCoins(); Saves::SaveBlades(); }
class SaveMoment {
 public:
  /// Opens a batch on the store Prefs() returns now.
  SaveMoment();
  /// Commits, unless Commit() already did.
  ~SaveMoment();
  SaveMoment(const SaveMoment&) = delete;
  SaveMoment& operator=(const SaveMoment&) = delete;

  /// Ends the moment now; false when the store could not take it (the
  /// changes then stay pending for the next save). Later calls do nothing.
  bool Commit();

 private:
  PrefStore& store_;
  bool open_ = true;
};

}  // namespace hm
