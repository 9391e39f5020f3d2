/*
 * Turns printf-style messages into single prefixed lines on stderr, and makes outside values fit
 * to appear in them. The printing functions share one formatter, so prefix, newline handling and
 * the single write are the same for each. A flag, off at start, decides whether the optional notes
 * are formatted at all. Quoting is a separate step that callers apply to a value before passing it
 * as an argument.
 */
#include "platform/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace hm {
namespace {

bool verbose = false;

void WriteLine(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up a va_list, so the first pass runs on a copy and args stays fresh for the
  // second.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return;
  // The extra byte holds the terminator vsnprintf writes; the resize below drops it again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  while (!text.empty() && text.back() == '\n') text.pop_back();
  std::string line = "hackmire: ";
  line.reserve(line.size() + text.size() + 1);
  for (char c : text) {
    if (c == '\n') line += "\\n";
    else line += c;
  }
  line += '\n';
  // One write per line, so that lines from two threads (the sound callback) never interleave.
  std::fputs(line.c_str(), stderr);
}

}  // namespace

void Warn(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(format, args);
  va_end(args);
}

void Tell(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(format, args);
  va_end(args);
}

void Note(const char* format, ...) {
  if (!verbose) return;
  va_list args;
  va_start(args, format);
  WriteLine(format, args);
  va_end(args);
}

void SetVerbose(bool on) { verbose = on; }

bool Verbose() { return verbose; }

std::string Quote(std::string_view value) {
  std::string out = "\"";
  size_t shown = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    // The limit counts input bytes, not escaped output, so 256 control bytes still yield 1024
    // characters between the quotes.
    if (shown >= kQuotedBytes) {
      // Never end inside a UTF-8 sequence: drop the begun one whole.
      if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) {
        while (out.size() > 1 && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (out.size() > 1 && (static_cast<unsigned char>(out.back()) & 0x80) != 0) out.pop_back();
      }
      return out + "\"... (" + std::to_string(value.size()) + " bytes)";
    }
    const unsigned char c = static_cast<unsigned char>(value[i]);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // Four characters such as \x1B plus the terminator.
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++shown;
  }
  return out + "\"";
}

}  // namespace hm
