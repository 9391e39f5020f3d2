/*
 * Turns text into a float only when the number fills it to the last character, through strtof on
 * Emscripten and from_chars elsewhere.
 */
#include "platform/core/ParseNumber.h"

#if defined(__EMSCRIPTEN__)
#include <cstdlib>
#include <string>
#else
#include <charconv>
#endif

namespace hm {

std::optional<float> ParseFloat(std::string_view text) {
  // Empty text must leave here: front() needs a character, and strtof would stop at once, which is
  // also the end, and yield 0.
  if (text.empty()) return std::nullopt;
#if defined(__EMSCRIPTEN__)
  // strtof would take what from_chars refuses; refuse it first.
  if (text.front() == '+' || text.front() == ' ' || text.front() == '\t') return std::nullopt;
  if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
#else
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
#endif
}

}  // namespace hm
