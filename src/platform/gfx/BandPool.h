#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hm {

/// A few worker threads that share the rows of one large piece of software drawing with the
/// thread that draws the frame. Each band is a set of whole rows, written by one thread only, so
/// the frame comes out byte for byte as one thread would draw it. A browser build has no
/// workers: there every piece runs as one band on the calling thread.
class BandPool final {
 public:
  /// A frame (or a drawing) of at least this many pixels is shared out in bands: below it,
  /// waking the workers costs more than sharing saves.
  static constexpr long long kBandedArea = 256 * 1024;
  /// At most this many workers beside the caller: a frame's drawing is a small share of its
  /// time, and more threads would take cores from the physics and from a neighbour's work.
  static constexpr int kMostWorkers = 3;

  /// The pool the software renderer shares: min(kMostWorkers, cores - 1) workers, counting the
  /// cores this process may run on.
  static BandPool& Shared();

  /// Starts `workers` threads (0 or less: none, every band runs on the caller).
  explicit BandPool(int workers);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  /// How many bands Run hands out: the workers and the caller.
  int Bands() const { return static_cast<int>(threads.size()) + 1; }
  /// Runs work(band) once for each band in [0, Bands()), the caller taking band 0, and returns
  /// when every band is done. Not reentrant: work must not call Run.
  void Run(const std::function<void(int band)>& work);

 private:
  void Work(int band);

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake, done;
  const std::function<void(int)>* job = nullptr;
  /// Counts Run calls, so that a worker takes each job once.
  unsigned long long generation = 0;
  int pending = 0;
  bool stopping = false;
};

}  // namespace hm
