/*
 * Pairs one BeginBatch with one EndBatch; open_ stops the destructor repeating an explicit Commit.
 */
#include "progression/SaveMoment.h"

#include "platform/prefs/Prefs.h"

namespace hm {

SaveMoment::SaveMoment() : store_(Prefs()) { store_.BeginBatch(); }

SaveMoment::~SaveMoment() { Commit(); }

bool SaveMoment::Commit() {
  if (!open_) return true;
  open_ = false;
  return store_.EndBatch();
}

}  // namespace hm
