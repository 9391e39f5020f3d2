#pragma once

#include <algorithm>
#include <cstddef>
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

}  // namespace hm::bench
