// Typed text (UTF-8, as the window system hands it over) into 8-bit key
// codes: what fits is its own code, anything else gives nothing, and a
// broken sequence never turns into a control code or swallows the next key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input.h"

namespace {

TEST(TextKeys, Utf8IntoKeyCodes) {
  using Keys = std::vector<uint8_t>;
  struct Case {
    const char *what;
    const char *text;
    Keys keys;
  } cases[] = {
      {"ASCII", "Ada 1!~", {'A', 'd', 'a', ' ', '1', '!', '~'}},
      {"Latin-1 letters", "\xC3\xA9\xC3\xB1\xC3\x85\xC3\xBF", {0xE9, 0xF1, 0xC5, 0xFF}},
      {"no-break space, the first code above the controls", "\xC2\xA0", {0xA0}},
      {"C1 control characters give nothing", "a\xC2\x85" "b\xC2\x9F", {'a', 'b'}},
      {"beyond Latin-1 gives nothing", "\xE2\x82\xAC" "x\xC5\x81", {'x'}},
      {"four-byte character", "\xF0\x9F\x98\x80y", {'y'}},
      {"lead byte before ASCII", "\xC3" "A", {'A'}},
      {"truncated at the end", "z\xE2\x82", {'z'}},
      {"three-byte lead cut by ASCII", "\xE2\x82" "B", {'B'}},
      {"stray continuation bytes", "\x80\xBF" "c", {'c'}},
      {"overlong forms of controls and ASCII", "\xC0\x81\xC1\xBF\xE0\x80\x8D" "d", {'d'}},
      {"bytes that never occur in UTF-8", "\xFE\xFF" "e", {'e'}},
      {"a continuation beyond the sequence", "\xC3\xA9\xA9", {0xE9}},
      {"empty", "", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(text_keys(c.text), c.keys) << c.what;
}

}  // namespace
