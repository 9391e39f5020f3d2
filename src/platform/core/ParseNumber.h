#pragma once
#include <optional>
#include <string_view>

namespace hm {

/// The whole of `text` as a float in the C locale's notation ("-1.5", "2e3"),
/// or none when anything is left over. The same on every platform: the web
/// build's standard library has no float from_chars, so it goes through strtof
/// there with the same text rules (no blanks, no '+', no hexadecimal).
std::optional<float> ParseFloat(std::string_view text);

}  // namespace hm
