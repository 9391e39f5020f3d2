#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hm {

// Every line the game writes to stderr goes through here, so that each begins with the one
// prefix "hackmire: " and stays one line: a newline inside a message is shown as \n, and a
// trailing one is the line's own end.

/// A problem worth a line on every run.
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The one line a window's start always tells: the renderer it chose.
void Tell(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// What the game found at its start (renderer, ads): only with --verbose.
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetVerbose(bool on);
bool Verbose();

/// The longest value a message shows, in bytes (a deep path fits); a longer one is cut, with
/// "..." and its length after the quote.
inline constexpr size_t kQuotedBytes = 256;

/// A value from outside (an option, a file's text) for a message: in double quotes, newlines,
/// tabs and other control bytes escaped, and cut to a length that fits a line.
std::string Quote(std::string_view value);

}  // namespace hm
