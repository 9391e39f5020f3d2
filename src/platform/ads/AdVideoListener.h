#pragma once

namespace hm {

/// Receives what happens to non-skippable videos. Every notification does nothing
/// unless overridden; they arrive on the game thread, during a frame.
class AdVideoListener {
 public:
  virtual ~AdVideoListener() = default;
  /// A video can be shown; isPrecache is true when only a pre-cached one is ready.
  virtual void OnNonSkippableVideoLoaded(bool isPrecache) {}
  virtual void OnNonSkippableVideoFailedToLoad() {}
  /// A show was asked for but nothing could be displayed.
  virtual void OnNonSkippableVideoShowFailed() {}
  virtual void OnNonSkippableVideoShown() {}
  /// The video played to its end (before it is closed).
  virtual void OnNonSkippableVideoFinished() {}
  /// The video's card is gone; finished tells whether it was watched to the end.
  virtual void OnNonSkippableVideoClosed(bool finished) {}
  /// A loaded video grew too old to show and is being loaded again.
  virtual void OnNonSkippableVideoExpired() {}
};

}  // namespace hm
