/*
 * Checks how resources are found: the target scale taken from the display, the order in which
 * scales are tried, how candidate names and types are formed, and how stored names in a table are
 * matched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/igraphics/ResourceLookup.h"
#include "tests/igraphics/TestImages.h"

using namespace iplug::igraphics;
using drixtest::TestResources;

namespace {

TEST(ResourceLookup, TargetScaleIsTheDisplayScaleRoundedUp)
{
  const struct {
    float display;
    int target;
  } cases[] = {{1.f, 1},   {0.5f, 1}, {1.01f, 2}, {1.5f, 2}, {2.f, 2},
               {2.25f, 3}, {3.f, 3},  {0.f, 1},   {-2.f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  for (const auto& c : cases) EXPECT_EQ(TargetScaleForDisplay(c.display), c.target) << c.display;
}

TEST(ResourceLookup, CandidateScalesTryTheTargetThenThreeThenDownwards)
{
  // After the target comes 3, then the remaining scales from high to low.
  EXPECT_EQ(CandidateScales(1), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(CandidateScales(2), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(CandidateScales(3), (std::vector<int>{3, 2, 1}));
}

TEST(ResourceLookup, CandidateNamesPutTheScaleBeforeTheExtension)
{
  // "@Nx" goes before the last dot; scale 1 adds nothing, and a name with no dot gets it appended.
  EXPECT_EQ(CandidateName("BG.png", 1), "BG.png");
  EXPECT_EQ(CandidateName("BG.png", 2), "BG@2x.png");
  EXPECT_EQ(CandidateName("knob.strip.png", 3), "knob.strip@3x.png");
  EXPECT_EQ(CandidateName("noext", 2), "noext@2x");
  // The type is the extension in upper case; no extension gives an empty type.
  EXPECT_EQ(ResourceTypeOf("BG.png"), "PNG");
  EXPECT_EQ(ResourceTypeOf("Roboto-Regular.ttf"), "TTF");
  EXPECT_EQ(ResourceTypeOf("noext"), "");
}

TEST(ResourceLookup, StoredNamesLoseTheirQuotesAndCase)
{
  TestResources res;
  const std::vector<unsigned char> bytes(20, 7);
  res.Add("PNG", "\"BG@2X.PNG\"", bytes);
  res.Add("PNG", "\"MiXeD.pNg\"", bytes);
  res.Add("TTF", "\"ROBOTO-REGULAR.TTF\"", bytes);
  void* module = res.Handle();

  EXPECT_EQ(FindResource(module, "BG.png", 2).size(), 20u);
  EXPECT_TRUE(FindResource(module, "BG.png", 1).empty());         // only the double-resolution one is stored
  EXPECT_TRUE(FindResource(module, "\"BG@2X.PNG\"", 1).empty());  // the quotes belong to the stored name
  // Matching ignores case on both sides.
  EXPECT_EQ(FindResource(module, "mixed.PNG", 1).size(), 20u);
  EXPECT_EQ(FindResource(module, "Roboto-Regular.ttf", 1).size(), 20u);
  EXPECT_TRUE(FindResource(module, "Roboto-Regular.png", 1).empty());  // the type comes from the extension
  // A null module finds nothing.
  EXPECT_TRUE(FindResource(nullptr, "BG.png", 2).empty());
}

TEST(ResourceLookup, TheFirstMatchWinsAndTinyResourcesCountAsMissing)
{
  TestResources res;
  // Both stored names fold to "a.png"; the entry added first is returned.
  res.Add("PNG", "\"A.PNG\"", std::vector<unsigned char>(9, 1));
  res.Add("PNG", "\"a.png\"", std::vector<unsigned char>(30, 2));
  res.Add("PNG", "\"TINY.PNG\"", std::vector<unsigned char>(7, 3));
  res.Add("PNG", "\"EIGHT.PNG\"", std::vector<unsigned char>(8, 4));
  res.Add("PNG", "\"\"", std::vector<unsigned char>(10, 5));
  void* module = res.Handle();

  const auto first = FindResource(module, "a.png", 1);
  ASSERT_EQ(first.size(), 9u);
  EXPECT_EQ(first[0], 1);
  // Seven bytes counts as missing, and eight is enough.
  EXPECT_TRUE(FindResource(module, "tiny.png", 1).empty());
  EXPECT_EQ(FindResource(module, "eight.png", 1).size(), 8u);
}

}  // namespace
