/*
 * Checks result-code names, the ResultError message, four-character type codes and stem-format
 * channel counts. A table pairs each code with the name expected from AAX_ResultName: named errors
 * by name, codes with no name of their own as unknown, and codes in a band below the named ones as
 * plugin-defined. ResultError uses the same name and, for those two catch-all names, appends the
 * number in brackets.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_Exception.h"

namespace {

struct NamedResult {
  AAX_Result code;
  const char* name;
};

// -20004 | -20007 is the bitwise OR of two named codes, and the result has no name of its own.
// -21000 and -20600 lie in the plugin-defined band, while -21001, just below -21000, is unknown.
constexpr NamedResult kNamedResults[] = {
    {0, "AAX_SUCCESS"},
    {-20001, "AAX_ERROR_INVALID_PARAMETER_ID"},
    {-20002, "AAX_ERROR_INVALID_STRING_CONVERSION"},
    {-20004, "AAX_ERROR_NULL_OBJECT"},
    {-20006, "AAX_ERROR_INVALID_CHUNK_INDEX"},
    {-20007, "AAX_ERROR_INVALID_CHUNK_ID"},
    {-20008, "AAX_ERROR_INCORRECT_CHUNK_SIZE"},
    {-20009, "AAX_ERROR_UNIMPLEMENTED"},
    {-20010, "AAX_ERROR_INVALID_PARAMETER_INDEX"},
    {-20011, "AAX_ERROR_NOT_INITIALIZED"},
    {-20012, "AAX_ERROR_ALREADY_INITIALIZED"},
    {-20025, "AAX_ERROR_INVALID_FIELD_INDEX"},
    {-20026, "AAX_ERROR_MALFORMED_CHUNK"},
    {-20035, "AAX_ERROR_DUPLICATE_ID"},
    {-20042, "AAX_ERROR_UNKNOWN_EXCEPTION"},
    {-20043, "AAX_ERROR_INVALID_ARGUMENT"},
    {-20044, "AAX_ERROR_NULL_ARGUMENT"},
    {-20045, "AAX_ERROR_UNKNOWN_INTERFACE"},
    {-20046, "AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW"},
    // no names of their own
    {-20003, "AAX_RESULT_UNKNOWN"},
    {-20047, "AAX_RESULT_UNKNOWN"},
    {1, "AAX_RESULT_UNKNOWN"},
    {-20004 | -20007, "AAX_RESULT_UNKNOWN"},
    {-21000, "AAX_RESULT_PLUGIN_DEFINED"},
    {-20600, "AAX_RESULT_PLUGIN_DEFINED"},
    {-21001, "AAX_RESULT_UNKNOWN"},
};

TEST(AAX_ResultName, NamesEveryCodeAndMarksTheRest)
{
  for (const auto& result : kNamedResults) {
    EXPECT_STREQ(AAX_ResultName(result.code), result.name) << result.code;
  }
}

// The static_assert proves AAX_ResultName is usable in constant expressions; character 10 of
// "AAX_ERROR_NULL_OBJECT" is the N of NULL.
TEST(AAX_ResultName, UsableAtCompileTime) { static_assert(AAX_ResultName(AAX_ERROR_NULL_OBJECT)[10] == 'N'); }

TEST(ResultError, CarriesTheCodeAndNamesIt)
{
  for (const auto& result : kNamedResults) {
    const AAX::Exception::ResultError error(result.code);
    EXPECT_EQ(error.Result(), result.code);
    std::string expected = result.name;
    if (expected == "AAX_RESULT_UNKNOWN" || expected == "AAX_RESULT_PLUGIN_DEFINED") {
      expected += " (" + std::to_string(result.code) + ")";
    }
    EXPECT_EQ(error.what(), expected);
  }
}

struct FourCharCode {
  char text[5];
  uint32_t value;
};

// Each text maps to a value with its first character in the highest byte; for example, "DRX1" puts
// 0x44, the code of 'D', at the top. The conversion back must give the same four characters.
constexpr FourCharCode kCodes[] = {
    {"IEF1", 0x49454631u}, {"IEF2", 0x49454632u}, {"IEA1", 0x49454131u}, {"IEA2", 0x49454132u},
    {"Qmsh", 0x516D7368u}, {"DRX1", 0x44525831u}, {"none", 0x6E6F6E65u}, {"\xff\x01 z", 0xFF01207Au},
};

TEST(AAX_FourCC, FirstCharacterIsMostSignificant)
{
  static_assert(AAX_FourCC("IEF1") == 0x49454631u);
  static_assert(AAX_kNoneTypeID == 0x6E6F6E65u);
  for (const auto& code : kCodes) {
    char text[5];
    EXPECT_EQ(AAX_FourCC(code.text), code.value) << code.text;
    AAX_FourCCText(code.value, text);
    EXPECT_STREQ(text, code.text);
  }
}

// The count comes from the low 16 bits, so the None format, whose low 16 bits are zero, counts 0
// channels.
TEST(AAX_StemFormat, ChannelCountIsTheLowSixteenBits)
{
  EXPECT_EQ(AAX_StemFormatChannelCount(AAX_eStemFormat_Mono), 1);
  EXPECT_EQ(AAX_StemFormatChannelCount(AAX_eStemFormat_Stereo), 2);
  EXPECT_EQ(AAX_StemFormatChannelCount(AAX_eStemFormat_None), 0);
  EXPECT_EQ(static_cast<uint32_t>(AAX_eStemFormat_None), 0xFF9C0000u);
}

}  // namespace
