/*
 * Tests the parameter chunk reader on bytes built by hand. The layout is a 32-bit entry count,
 * then for each entry a 32-bit identifier length, the identifier's characters without a
 * terminator, and a double normalized value, all in the machine's own byte order. A well-formed
 * chunk fills the entry list; a malformed one returns false and leaves the caller's list as it
 * was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "platform/aax/AAX_CParameterChunk.h"

namespace {

// Builds chunk bytes by hand.
class Bytes {
public:
  Bytes& Int(int32_t value) { return Raw(&value, sizeof value); }
  Bytes& Double(double value) { return Raw(&value, sizeof value); }
  Bytes& Text(const char* text) { return Raw(text, std::strlen(text)); }
  // Three characters with a NUL in the middle, which Text cannot append because strlen stops at
  // the NUL.
  Bytes& Raw3Nul() { return Raw("a\0b", 3); }
  // Appends one entry in the reader's layout; for example, Entry("1", 0.25) adds 4 + 1 + 8 = 13
  // bytes.
  Bytes& Entry(const char* id, double value)
  {
    return Int(static_cast<int32_t>(std::strlen(id))).Text(id).Double(value);
  }
  const std::vector<uint8_t>& Data() const { return mData; }

private:
  Bytes& Raw(const void* data, size_t size)
  {
    const auto* bytes = static_cast<const uint8_t*>(data);
    mData.insert(mData.end(), bytes, bytes + size);
    return *this;
  }
  std::vector<uint8_t> mData;
};

TEST(AAX_CParameterChunk, ReadsWellFormedChunks)
{
  std::vector<AAX_CParameterChunk::Entry> entries;
  const auto two = Bytes().Int(2).Entry("1", 0.25).Entry("MasterBypassID", 1.0).Data();
  ASSERT_TRUE(AAX_CParameterChunk::Read(two.data(), two.size(), &entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].identifier, "1");
  EXPECT_EQ(entries[0].normalizedValue, 0.25);
  EXPECT_EQ(entries[1].identifier, "MasterBypassID");
  const auto none = Bytes().Int(0).Data();
  EXPECT_TRUE(AAX_CParameterChunk::Read(none.data(), none.size(), &entries));
  EXPECT_TRUE(entries.empty());
}

TEST(AAX_CParameterChunk, RefusesMalformedChunks)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first two cases are shorter than the 4-byte count, and the third has a negative count.
  const std::vector<std::vector<uint8_t>> malformed = {
      {},
      {1, 0},
      Bytes().Int(-1).Data(),
      Bytes().Int(1).Data(),                                 // count without entries
      Bytes().Int(2).Entry("1", 0.5).Data(),                 // fewer entries than counted
      Bytes().Int(1).Int(0).Double(0.5).Data(),              // empty identifier
      Bytes().Int(1).Int(256).Text("x").Double(0.5).Data(),  // identifier too long
      Bytes().Int(1).Int(50).Text("abc").Data(),             // identifier past the end
      Bytes().Int(1).Int(1).Text("1").Data(),                // value missing
      Bytes().Int(1).Entry("1", 1.5).Data(),                 // value outside 0 .. 1
      Bytes().Int(1).Entry("1", nan).Data(),                 // value not a number
      Bytes().Int(1).Entry("1", 0.5).Int(0).Data(),          // bytes after the chunk
      Bytes().Int(1).Int(3).Raw3Nul().Double(0.5).Data(),    // identifier with a NUL inside
  };
  for (size_t i = 0; i < malformed.size(); ++i) {
    // Pre-filled with one entry, so the test sees a failed read leave the list untouched.
    std::vector<AAX_CParameterChunk::Entry> entries{{"kept", 0.5}};
    EXPECT_FALSE(AAX_CParameterChunk::Read(malformed[i].data(), malformed[i].size(), &entries)) << "case " << i;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].identifier, "kept");
  }
}

}  // namespace
