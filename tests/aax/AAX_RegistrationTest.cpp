/*
 * Tests AAX_RegisterPlugin, which runs a describe function against a collection and returns one
 * AAX result. The outcome may be a returned code, a thrown result error, a failing
 * AAX_CheckedResult, a standard exception or any other thrown value. Failures are traced through
 * the host services installed with AAX_VHostServices. The fixture installs fresh services for each
 * case and clears them afterwards. Each case compares both the result and the trace messages in
 * order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/protocol/HostCollection.h"
#include "host/protocol/HostServices.h"
#include "platform/aax/AAX_CheckedResult.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_Registration.h"
#include "platform/aax/AAX_VHostServices.h"

namespace {

// Each step runs only after the one before it has succeeded. A collection that gives no descriptor
// ends the function with a null-object result.
AAX_Result Succeeds(AAX_VCollection& collection)
{
  AAX_VEffectDescriptor* effect = collection.NewDescriptor();
  if (!effect) return AAX_ERROR_NULL_OBJECT;
  AAX_Result err = effect->AddName("Effect");
  if (err == AAX_SUCCESS) err = collection.AddEffect("com.example.effect", effect);
  return err;
}
AAX_Result ReturnsNullObject(AAX_VCollection&) { return AAX_ERROR_NULL_OBJECT; }
// The OR of two codes is no single known code, so the expected trace names it unknown and adds its
// number.
AAX_Result ReturnsCombinedCodes(AAX_VCollection&) { return AAX_ERROR_NULL_OBJECT | AAX_ERROR_INVALID_CHUNK_ID; }
AAX_Result ThrowsResultError(AAX_VCollection&) { throw AAX::Exception::ResultError(AAX_ERROR_INVALID_CHUNK_ID); }
// As the expected traces show, assigning a failing code to AAX_CheckedResult throws at once, so
// the return is never reached.
AAX_Result FailsACheckedCall(AAX_VCollection&)
{
  AAX_CheckedResult err;
  err = AAX_ERROR_INVALID_FIELD_INDEX;
  return err;
}
AAX_Result ThrowsStandardException(AAX_VCollection&) { throw std::runtime_error("out of ideas"); }
AAX_Result ThrowsSomethingElse(AAX_VCollection&) { throw 42; }
// A thrown result error that carries success is still reported as an unknown exception, not as
// success.
AAX_Result ThrowsSuccess(AAX_VCollection&) { throw AAX::Exception::ResultError(AAX_SUCCESS); }

struct RegistrationCase {
  const char* what;
  AAX_DescribeFunction describe;
  AAX_Result expected;
  // The trace messages expected in order. Empty means nothing may be traced.
  std::vector<std::string> traces;
};

const std::string kCaught = "AAXRegisterPlugin exception caught: ";

const RegistrationCase kCases[] = {
    {"success", &Succeeds, AAX_SUCCESS, {}},
    {"a failed result", &ReturnsNullObject, AAX_ERROR_NULL_OBJECT, {kCaught + "AAX_ERROR_NULL_OBJECT"}},
    {"results combined by OR",
     &ReturnsCombinedCodes,
     AAX_ERROR_NULL_OBJECT | AAX_ERROR_INVALID_CHUNK_ID,
     {kCaught + "AAX_RESULT_UNKNOWN (" + std::to_string(AAX_ERROR_NULL_OBJECT | AAX_ERROR_INVALID_CHUNK_ID) + ")"}},
    {"a thrown result", &ThrowsResultError, AAX_ERROR_INVALID_CHUNK_ID, {kCaught + "AAX_ERROR_INVALID_CHUNK_ID"}},
    {"a checked call",
     &FailsACheckedCall,
     AAX_ERROR_INVALID_FIELD_INDEX,
     {"AAX_CheckedResult - throwing AAX_ERROR_INVALID_FIELD_INDEX", kCaught + "AAX_ERROR_INVALID_FIELD_INDEX"}},
    {"a standard exception", &ThrowsStandardException, AAX_ERROR_UNKNOWN_EXCEPTION, {kCaught + "out of ideas"}},
    {"anything else", &ThrowsSomethingElse, AAX_ERROR_UNKNOWN_EXCEPTION, {kCaught + "unknown"}},
    {"a thrown success", &ThrowsSuccess, AAX_ERROR_UNKNOWN_EXCEPTION, {kCaught + "AAX_SUCCESS"}},
};

// The services are a member and are destroyed after TearDown. Clearing the global pointer there
// keeps later tests from reaching destroyed services.
class Registration : public ::testing::TestWithParam<RegistrationCase> {
protected:
  void SetUp() override { AAX_VHostServices::Set(&mServices); }
  void TearDown() override { AAX_VHostServices::Clear(); }
  drixhost::HostServices mServices;
};

TEST_P(Registration, TurnsTheDescriptionIntoAResult)
{
  const RegistrationCase& c = GetParam();
  drixhost::HostCollection collection;
  EXPECT_EQ(AAX_RegisterPlugin(&collection, c.describe), c.expected);
  std::vector<std::string> traces;
  for (const auto& trace : mServices.Traces()) traces.push_back(trace.message);
  EXPECT_EQ(traces, c.traces);
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// is dropped. "a failed result" becomes "afailedresult".
INSTANTIATE_TEST_SUITE_P(Cases, Registration, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  }
  return name;
});

TEST(RegistrationEdges, DeliversTheEffectOnSuccess)
{
  drixhost::HostCollection collection;
  ASSERT_EQ(AAX_RegisterPlugin(&collection, &Succeeds), AAX_SUCCESS);
  // The record lists what reached the host. A successful registration delivers the one effect
  // under its identifier.
  const auto record = collection.Record(AAX_SUCCESS);
  ASSERT_EQ(record.effects.size(), 1u);
  EXPECT_EQ(record.effects[0].id, "com.example.effect");
}

TEST(RegistrationEdges, AMissingCollectionGivesTheDescriptionNoDescriptor)
{
  // With a null collection the describe function still runs, but it gets no descriptor and returns
  // a null-object result. With no describe function as well, the result is a null-argument error.
  EXPECT_EQ(AAX_RegisterPlugin(nullptr, &Succeeds), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(AAX_RegisterPlugin(nullptr, nullptr), AAX_ERROR_NULL_ARGUMENT);
}

TEST(RegistrationEdges, TracesGoNowhereWithoutHostServices)
{
  // With no services installed the trace has nowhere to go, but the result is the same
  // unknown-exception code.
  AAX_VHostServices::Clear();
  drixhost::HostCollection collection;
  EXPECT_EQ(AAX_RegisterPlugin(&collection, &ThrowsSomethingElse), AAX_ERROR_UNKNOWN_EXCEPTION);
}

}  // namespace
