/*
 * Parked threads share one job at a time with the caller. Run publishes it under the mutex, wakes
 * the workers, runs band 0 itself and waits for pending to reach 0, while each worker loops in
 * Work.
 */
#include "platform/gfx/BandPool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace hm {

#if !defined(__EMSCRIPTEN__)
namespace {

/// The cores this process may run on: a game held to one core gets no workers to wait on.
int UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace
#endif

BandPool& BandPool::Shared() {
#if defined(__EMSCRIPTEN__)
  static BandPool pool(0);
#else
  // One core gives min(3, 0) = 0 workers; an unknown count of 0 gives -1, which also starts none.
  static BandPool pool(std::min(kMostWorkers, UsableCores() - 1));
#endif
  return pool;
}

BandPool::BandPool(int workers) {
#if defined(__EMSCRIPTEN__)
  // The page's program is built without threads.
  (void)workers;
#else
  for (int i = 0; i < workers; ++i) threads.emplace_back([this, band = i + 1] { Work(band); });
#endif
}

BandPool::~BandPool() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Set under the mutex, or a worker between its test and its sleep could miss the wake.
    stopping = true;
  }
  wake.notify_all();
  for (std::thread& t : threads) t.join();
}

void BandPool::Run(const std::function<void(int band)>& work) {
  if (threads.empty()) {
    work(0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    job = &work;
    pending = static_cast<int>(threads.size());
    ++generation;
  }
  wake.notify_all();
  work(0);
  std::unique_lock<std::mutex> lock(mutex);
  // job points at the caller's object, so Run must not return while a worker may still call it.
  done.wait(lock, [this] { return pending == 0; });
  job = nullptr;
}

void BandPool::Work(int band) {
  unsigned long long seen = 0;
  for (;;) {
    const std::function<void(int)>* work = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex);
      // A worker that starts late still finds generation 1 against its seen of 0.
      wake.wait(lock, [&] { return stopping || generation != seen; });
      if (stopping) return;
      seen = generation;
      work = job;
    }
    (*work)(band);
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (--pending == 0) done.notify_one();
    }
  }
}

}  // namespace hm
