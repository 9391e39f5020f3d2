/*
 * Pins down the text that logging produces by comparing exact strings. Quote is judged by what it
 * returns, while Warn and Note are judged by what reaches stderr, captured around one call at a
 * time. The verbose flag that lets Note through is process state, so it is set before each call
 * and cleared at the end.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace hm::test {
namespace {

TEST(LogTest, QuoteShowsAValueOnOneLineAndCutsALongOne) {
  struct Case {
    std::string value;
    std::string shown;
  };
  const size_t most = kQuotedBytes;
  const std::string longest(most, 'a');
  const std::string more = std::to_string(most + 1) + " bytes)";
  const std::string cyrillic = "\xD0\xB6";  // one letter, two bytes
  // The expected size counts the whole value in bytes: most - 1 letters, one two-byte letter and
  // the four of "tail" make most + 5. The explicit length 9 keeps the bytes after the embedded
  // nul, where a plain literal would end.
  const Case cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"two\nlines", "\"two\\nlines\""},
      {"tab\there\r", "\"tab\\there\\r\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {std::string("nul\0bell\a", 9), "\"nul\\x00bell\\x07\""},
      {longest, "\"" + longest + "\""},
      {longest + "b", "\"" + longest + "\"... (" + more},
      // The cut never splits a letter: a begun one goes whole.
      {std::string(most - 1, 'a') + cyrillic + "tail",
       "\"" + std::string(most - 1, 'a') + "\"... (" + std::to_string(most + 5) + " bytes)"},
      {std::string(most - 2, 'a') + cyrillic + "tail",
       "\"" + std::string(most - 2, 'a') + cyrillic + "\"... (" + std::to_string(most + 4) + " bytes)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quote(c.value), c.shown) << c.value.substr(0, 20);
  }
}

TEST(LogTest, EveryLineHasThePrefixAndStaysOneLine) {
  struct Case {
    bool verbose;
    bool note;
    const char* text;
    std::string line;
  };
  const Case cases[] = {
      {false, false, "store: busy", "hackmire: store: busy\n"},
      {false, false, "ends in its own newline\n", "hackmire: ends in its own newline\n"},
      {false, false, "sqlite says\nmore\n\n", "hackmire: sqlite says\\nmore\n"},
      {false, true, "renderer software", ""},
      {true, true, "renderer software", "hackmire: renderer software\n"},
  };
  for (const Case& c : cases) {
    SetVerbose(c.verbose);
    testing::internal::CaptureStderr();
    if (c.note) Note("%s", c.text);
    else Warn("%s", c.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.text;
  }
  // The last case leaves it on, which later tests in this process would inherit.
  SetVerbose(false);
}

}  // namespace
}  // namespace hm::test
