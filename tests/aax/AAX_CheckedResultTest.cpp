/*
 * Checks the checked-result wrapper and the global host services slot it reports through.
 * Assigning or constructing a failure code traces a message naming the code and throws a
 * ResultError carrying it, whether or not services are set; success does neither. While set, the
 * services slot holds one reference. Assertions pass on file, line, condition and flags, and
 * traces are formatted in printf style and cut to 1023 characters. With no services set, reports
 * go nowhere yet still return success.
 */
#include <gtest/gtest.h>

#include "host/protocol/HostServices.h"
#include "platform/aax/AAX_CheckedResult.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_VHostServices.h"

namespace {

// Installs a fresh services object for each test and clears the slot afterwards, so no test leaves
// a reference held.
class HostServicesHeld : public ::testing::Test {
protected:
  void SetUp() override { AAX_VHostServices::Set(&mServices); }
  void TearDown() override { AAX_VHostServices::Clear(); }
  drixhost::HostServices mServices;
};

using AAX_CheckedResultTest = HostServicesHeld;

TEST_F(AAX_CheckedResultTest, SuccessPassesSilently)
{
  AAX_CheckedResult err;
  EXPECT_NO_THROW(err = AAX_SUCCESS);
  EXPECT_NO_THROW(AAX_CheckedResult{AAX_SUCCESS});
  EXPECT_EQ(err.Result(), AAX_SUCCESS);
  EXPECT_TRUE(mServices.Traces().empty());
}

TEST_F(AAX_CheckedResultTest, AFailureTracesItsNameAndThrowsItsCode)
{
  // -20003 has no name of its own, so its trace carries whatever AAX_ResultName gives for it.
  for (const AAX_Result code :
       {AAX_Result{AAX_ERROR_NULL_OBJECT}, AAX_Result{AAX_ERROR_INVALID_FIELD_INDEX}, AAX_Result{-20003}}) {
    // Clears the traces left by the previous code, so each pass expects exactly one.
    mServices.Clear();
    AAX_CheckedResult err;
    try {
      err = code;
      FAIL() << "no exception for " << code;
    } catch (const AAX::Exception::ResultError& error) {
      EXPECT_EQ(error.Result(), code);
    }
    const auto traces = mServices.Traces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].message, std::string("AAX_CheckedResult - throwing ") + AAX_ResultName(code));
  }
}

TEST_F(AAX_CheckedResultTest, ConstructionChecksToo)
{
  EXPECT_THROW(AAX_CheckedResult{AAX_ERROR_NULL_OBJECT}, AAX::Exception::ResultError);
  EXPECT_EQ(mServices.Traces().size(), 1u);
}

TEST(AAX_CheckedResultWithoutServices, StillThrows)
{
  AAX_VHostServices::Clear();
  AAX_CheckedResult err;
  EXPECT_THROW(err = AAX_ERROR_NULL_OBJECT, AAX::Exception::ResultError);
}

TEST(AAX_VHostServices, HoldsAReferenceWhileSet)
{
  drixhost::HostServices services;
  AAX_VHostServices::Set(&services);
  EXPECT_TRUE(AAX_VHostServices::IsSet());
  EXPECT_EQ(services.References(), 1u);
  AAX_VHostServices::Clear();
  EXPECT_FALSE(AAX_VHostServices::IsSet());
  EXPECT_EQ(services.References(), 0u);
}

TEST(AAX_VHostServices, ReportsGoNowhereWithoutServices)
{
  AAX_VHostServices::Clear();
  EXPECT_EQ(AAX_VHostServices::HandleAssertFailure("file", 1, "x", 1), AAX_SUCCESS);
  EXPECT_EQ(AAX_VHostServices::Trace(AAX_eTracePriority_Normal, "%s", "nobody hears"), AAX_SUCCESS);
}

TEST_F(AAX_CheckedResultTest, AssertionsReachTheHostWithSourceLineConditionAndFlags)
{
  // The line of the failing assertion just below; the passing one after it records nothing.
  const int line = __LINE__ + 1;
  AAX_ASSERT(1 + 1 == 3);
  AAX_ASSERT(2 + 2 == 4);
  const auto assertions = mServices.Assertions();
  ASSERT_EQ(assertions.size(), 1u);
  EXPECT_NE(assertions[0].file.find("AAX_CheckedResultTest.cpp"), std::string::npos);
  EXPECT_EQ(assertions[0].line, line);
  EXPECT_EQ(assertions[0].condition, "1 + 1 == 3");
  EXPECT_EQ(assertions[0].flags, 1);
}

TEST_F(AAX_CheckedResultTest, TracesAreFormattedAndCut)
{
  AAX_VHostServices::Trace(AAX_eTracePriority_Low, "value %d of %s", 7, "ten");
  const std::string longText(5000, 'x');
  AAX_VHostServices::Trace(AAX_eTracePriority_Low, "%s", longText.c_str());
  const auto traces = mServices.Traces();
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(traces[0].message, "value 7 of ten");
  EXPECT_EQ(traces[0].priority, AAX_eTracePriority_Low);
  EXPECT_EQ(traces[1].message.size(), 1023u);
}

}  // namespace
