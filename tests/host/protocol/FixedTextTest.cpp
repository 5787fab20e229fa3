/*
 * Checks that FixedText<8> keeps at most 7 characters, that Assign returns whether the text fit
 * whole, that it takes null as empty, and that it replaces what an earlier, longer Assign left.
 */
#include "host/protocol/FixedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FixedText, KeepsWhatFitsAndSaysWhetherItWasCut)
{
  const struct {
    const char* text;
    const char* kept;
    bool whole;
  } cases[] = {
      {nullptr, "", true},
      {"", "", true},
      {"abc", "abc", true},
      {"1234567", "1234567", true},
      {"12345678", "1234567", false},
      {"a much longer text", "a much ", false},
  };
  for (const auto& c : cases) {
    drixhost::FixedText<8> text;
    text.Assign("previous");
    EXPECT_EQ(text.Assign(c.text), c.whole) << (c.text ? c.text : "null");
    EXPECT_EQ(text.String(), c.kept);
  }
}

}  // namespace
