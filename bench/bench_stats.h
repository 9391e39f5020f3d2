#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace hm::bench {

/// The value below which the share q of the samples lie (nearest rank); 0 without samples.
inline double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5));
  return values[i];
}

inline double Median(const std::vector<double>& values) { return Percentile(values, 0.5); }

/// Processor time the calling thread has used, in µs: beside the wall clock it tells a slow
/// stretch of the thread's own work from one where the thread waited or was put aside.
inline double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

/// Median milliseconds of copying one width x height frame of 32-bit pixels, `copies` times:
/// the floor of any drawing, a baseline measured in the same run as the figures read against it.
inline double FrameMemcpyMs(int width, int height, int copies = 60) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::uint32_t> from(static_cast<size_t>(width) * static_cast<size_t>(height), 0x203040u);
  std::vector<std::uint32_t> to(from.size());
  std::vector<double> ms;
  for (int i = 0; i < copies; ++i) {
    from[static_cast<size_t>(i)] = static_cast<std::uint32_t>(i);
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // Read back, so the copy cannot be left out.
    if (to[static_cast<size_t>(i)] != static_cast<std::uint32_t>(i)) std::abort();
  }
  return Median(ms);
}

}  // namespace hm::bench
