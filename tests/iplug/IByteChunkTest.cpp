/*
 * Checks the byte buffer. Put appends a value's raw bytes and returns the new size, and Get copies
 * them back from a position and returns the position after them. Bad reads return -1 and touch
 * nothing, while bad writes append nothing.
 */
#include "platform/iplug/IByteChunk.h"

#include <gtest/gtest.h>

#include <climits>

using iplug::IByteChunk;

namespace {

TEST(IByteChunk, WritersAppendReadersReturnTheNextPosition)
{
  IByteChunk chunk;
  const int32_t width = 171;
  const float scale = 1.0f;
  const double value = 0.15;
  // Each Put returns the total size so far: 4, then 8, then 16.
  EXPECT_EQ(chunk.Put(&width), 4);
  EXPECT_EQ(chunk.Put(&scale), 8);
  EXPECT_EQ(chunk.Put(&value), 16);
  // The bytes of the int, float and double in little-endian order, with no padding between them.
  const uint8_t expected[] = {0xAB, 0, 0, 0, 0, 0, 0x80, 0x3F, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xC3, 0x3F};
  ASSERT_EQ(chunk.Size(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(chunk.GetData()[i], expected[i]) << i;

  int32_t w = 0;
  float s = 0;
  double v = 0;
  // Each Get returns where the next value starts, so reads chain.
  int pos = chunk.Get(&w, 0);
  pos = chunk.Get(&s, pos);
  pos = chunk.Get(&v, pos);
  EXPECT_EQ(pos, 16);
  EXPECT_EQ(w, 171);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(v, 0.15);
}

TEST(IByteChunk, ShortOrNegativeReadsFailAndLeaveTheOutputAlone)
{
  IByteChunk chunk;
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  chunk.PutBytes(bytes, 5);
  const struct {
    int size, pos, result;
  } cases[] = {{4, 0, 4}, {4, 1, 5}, {4, 2, -1}, {1, 5, -1}, {0, 5, 5}, {4, -1, -1}, {1, INT_MAX, -1}, {-1, 0, -1}};
  for (const auto& c : cases) {
    uint8_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(chunk.GetBytes(out, c.size, c.pos), c.result) << c.size << " at " << c.pos;
    if (c.result < 0) {
      // A failed read leaves the output as it was.
      EXPECT_EQ(out[0], 9);
    }
  }
}

TEST(IByteChunk, BadWritesAndResize)
{
  IByteChunk chunk;
  // A null source or negative length appends nothing and returns the unchanged size, 0.
  EXPECT_EQ(chunk.PutBytes(nullptr, 4), 0);
  EXPECT_EQ(chunk.PutBytes("x", -1), 0);
  EXPECT_EQ(chunk.Size(), 0);
  // Resize returns the new size, and the added bytes are zero; a negative size gives 0.
  EXPECT_EQ(chunk.Resize(3), 3);
  EXPECT_EQ(chunk.GetData()[2], 0);
  EXPECT_EQ(chunk.Resize(-5), 0);
  chunk.PutBytes("ab", 2);
  chunk.Clear();
  EXPECT_EQ(chunk.Size(), 0);
}

}  // namespace
