/*
 * Exercises the parameter side of an AAX effect through a test subclass with one continuous
 * parameter "1" and one two-step integer parameter "9". The fixture pairs the effect with a host
 * controller and an automation delegate, so tests can follow reference counts and the set requests
 * the effect sends once initialised. Covered are the query calls and their error codes, bounded
 * text output, and the order of store, hook and change count on host updates. Initialisation and
 * lifetime, the private-data field, and the save, load and comparison of the default parameter
 * chunk are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/protocol/HostAutomationDelegate.h"
#include "host/protocol/HostController.h"
#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CParameterChunk.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"

namespace {

// An effect with a real and an integer parameter that records what its hooks see.
class TestEffect : public AAX_CEffectParameters {
public:
  // One call to HostParameterUpdated: the identifier, and the normalized value the hook saw. It
  // also keeps the change count read inside the hook, which shows whether the count is raised
  // before or after the hook runs.
  struct Update {
    std::string id;
    double value;
    int32_t changesBefore;
  };

  // Registers "1" as a real parameter on a linear -24 .. 24 taper, shown with two decimals and a
  // dB suffix, default 0 (normalized 0.5). Registers "9" as an integer 0 .. 1 parameter, default
  // 1, marked discrete with two steps. When destroyed is given, the destructor sets it, so a test
  // can see the last release delete the object.
  explicit TestEffect(bool* destroyed = nullptr) : mDestroyed(destroyed)
  {
    mParameterManager.AddParameter(new AAX_CParameter<double>(
        "1", "Input", 0.0, AAX_CLinearTaperDelegate<double>(-24.0, 24.0),
        AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(), "dB"), true));
    auto* stepped = new AAX_CParameter<int>("9", "Equalizer Bypass", 1, AAX_CLinearTaperDelegate<int, 1>(0, 1),
                                            AAX_CNumberDisplayDelegate<int, 0, 0>(), true);
    stepped->SetType(AAX_eParameterType_Discrete);
    stepped->SetNumberOfSteps(2);
    mParameterManager.AddParameter(stepped);
  }
  ~TestEffect() override
  {
    if (mDestroyed) *mDestroyed = true;
  }

  // Replaceable result of EffectInit, so a test can make initialisation fail by returning an error
  // code or by throwing.
  std::function<AAX_Result()> effectInit = [] { return AAX_SUCCESS; };
  std::vector<Update> updates;

protected:
  AAX_Result EffectInit() override { return effectInit(); }
  // Reads the change count from inside the hook; the update test compares it with the count
  // afterwards to show that the change is counted after the hook returns.
  void HostParameterUpdated(AAX_CParamID id, AAX_IParameter& parameter) override
  {
    int32_t changes = 0;
    GetNumberOfChanges(&changes);
    updates.push_back({id, parameter.GetNormalizedValue(), changes});
  }

private:
  bool* mDestroyed;
};

// Each test gets a fresh effect, a stereo-in, stereo-out controller at 48 kHz, and an automation
// delegate that keeps the effect's set requests until TakeRequests. The controller and delegate
// are declared before the effect, so they outlive it: members are destroyed in reverse order, and
// an effect still initialised at the end releases them in its destructor.
class EffectParameters : public ::testing::Test {
protected:
  drixhost::HostController controller{48000.0f, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo};
  drixhost::HostAutomationDelegate automation;
  TestEffect effect;
};

// Tries an unregistered numeric id, the empty string, the master-bypass name (this effect
// registers none) and null. Every call must reject each of them, and none may reach the hook or
// raise the change count.
TEST_F(EffectParameters, AnUnknownIdentifierGivesInvalidParameterIDEverywhere)
{
  char text[64];
  double number = 0.0;
  int32_t integer = 0;
  // The cast makes the initializer list deduce const char*; without it the null element would not
  // match the string literals.
  for (const char* id : {"8", "", "MasterBypassID", static_cast<const char*>(nullptr)}) {
    // The calls are kept as lambdas over the same id, so a failure message names the call by its
    // index.
    const std::function<AAX_Result()> calls[] = {
        [&] { return effect.GetParameterIndex(id, &integer); },
        [&] { return effect.GetParameterName(id, text, sizeof text); },
        [&] { return effect.GetParameterType(id, &integer); },
        [&] { return effect.GetParameterNumberOfSteps(id, &integer); },
        [&] { return effect.GetParameterIsAutomatable(id, &integer); },
        [&] { return effect.GetParameterDefaultNormalizedValue(id, &number); },
        [&] { return effect.GetParameterNormalizedValue(id, &number); },
        [&] { return effect.GetParameterValueFromNormalized(id, 0.5, &number); },
        [&] { return effect.GetParameterNormalizedFromValue(id, 0.5, &number); },
        [&] { return effect.GetParameterValueString(id, 0, text, sizeof text); },
        [&] { return effect.GetParameterStringFromValue(id, 0.5, 0, text, sizeof text); },
        [&] { return effect.GetParameterValueFromString(id, "1", &number); },
        [&] { return effect.UpdateParameterNormalizedValue(id, 0.5, AAX_eUpdateSource_Automation); },
        [&] { return effect.SetParameterNormalizedValue(id, 0.5); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
      EXPECT_EQ(calls[i](), AAX_ERROR_INVALID_PARAMETER_ID) << "call " << i << " with " << (id ? id : "null");
    }
  }
  EXPECT_TRUE(effect.updates.empty());
  int32_t changes = -1;
  effect.GetNumberOfChanges(&changes);
  EXPECT_EQ(changes, 0);
}

// Index 1 gives "9" because parameters keep the order they were added. On the -24 .. 24 taper,
// normalized 1.0 gives 24 and -12 gives (-12 + 24) / 48 = 0.25. Normalized 0.625 displays as -24 +
// 0.625 * 48 = 6, and parsing "-12dB" returns the normalized 0.25, not the plain value.
TEST_F(EffectParameters, AnswersTheParameterQueries)
{
  int32_t count = 0;
  ASSERT_EQ(effect.GetNumberOfParameters(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 2);
  char text[64];
  ASSERT_EQ(effect.GetParameterIDFromIndex(1, text, sizeof text), AAX_SUCCESS);
  EXPECT_STREQ(text, "9");
  EXPECT_EQ(effect.GetParameterIDFromIndex(2, text, sizeof text), AAX_ERROR_INVALID_PARAMETER_INDEX);
  EXPECT_EQ(effect.GetParameterIDFromIndex(-1, text, sizeof text), AAX_ERROR_INVALID_PARAMETER_INDEX);
  ASSERT_EQ(effect.GetParameterName("9", text, sizeof text), AAX_SUCCESS);
  EXPECT_STREQ(text, "Equalizer Bypass");
  int32_t value = 0;
  effect.GetParameterType("1", &value);
  EXPECT_EQ(value, AAX_eParameterType_Continuous);
  effect.GetParameterType("9", &value);
  EXPECT_EQ(value, AAX_eParameterType_Discrete);
  effect.GetParameterNumberOfSteps("9", &value);
  EXPECT_EQ(value, 2);
  effect.GetParameterIsAutomatable("1", &value);
  EXPECT_EQ(value, 1);
  double number = 0.0;
  effect.GetParameterDefaultNormalizedValue("9", &number);
  EXPECT_EQ(number, 1.0);
  effect.GetParameterValueFromNormalized("1", 1.0, &number);
  EXPECT_EQ(number, 24.0);
  effect.GetParameterNormalizedFromValue("1", -12.0, &number);
  EXPECT_EQ(number, 0.25);
  ASSERT_EQ(effect.GetParameterValueString("1", 0, text, sizeof text), AAX_SUCCESS);
  EXPECT_STREQ(text, "0.00dB");
  ASSERT_EQ(effect.GetParameterStringFromValue("1", 0.625, 0, text, sizeof text), AAX_SUCCESS);
  EXPECT_STREQ(text, "6.00dB");
  EXPECT_EQ(effect.GetParameterValueFromString("1", "-12dB", &number), AAX_SUCCESS);
  EXPECT_EQ(number, 0.25);
  EXPECT_EQ(effect.GetParameterValueFromString("1", "loud", &number), AAX_ERROR_INVALID_STRING_CONVERSION);
  EXPECT_EQ(effect.GetMasterBypassParameter(text, sizeof text), AAX_SUCCESS);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(effect.GetNumberOfParameters(nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(effect.GetParameterNormalizedValue("1", nullptr), AAX_ERROR_NULL_ARGUMENT);
}

// A 5-byte buffer receives four characters and a terminator, byte 5 keeps its fill, and the call
// reports overflow. A zero-length buffer is left untouched.
TEST_F(EffectParameters, TextsNeverRunPastTheBuffer)
{
  char text[8];
  // The '#' fill shows which bytes the call wrote.
  std::memset(text, '#', sizeof text);
  EXPECT_EQ(effect.GetParameterName("9", text, 5), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
  EXPECT_STREQ(text, "Equa");
  EXPECT_EQ(text[5], '#');
  std::memset(text, '#', sizeof text);
  EXPECT_EQ(effect.GetParameterValueString("1", 0, text, 0), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
  EXPECT_EQ(text[0], '#');
  EXPECT_EQ(effect.GetParameterValueString("1", 0, nullptr, 8), AAX_ERROR_NULL_ARGUMENT);
  // the requested length shortens the text itself
  EXPECT_EQ(effect.GetParameterValueString("1", 4, text, sizeof text), AAX_SUCCESS);
  EXPECT_STREQ(text, "0dB");
}

TEST_F(EffectParameters, HostUpdateStoresThenNotifiesThenCounts)
{
  ASSERT_EQ(effect.UpdateParameterNormalizedValue("1", 0.625, AAX_eUpdateSource_Automation), AAX_SUCCESS);
  // The integer taper of "9" snaps 0.2 to its nearest step, 0.
  ASSERT_EQ(effect.UpdateParameterNormalizedValue("9", 0.2, AAX_eUpdateSource_Automation), AAX_SUCCESS);
  ASSERT_EQ(effect.updates.size(), 2u);
  EXPECT_EQ(effect.updates[0].id, "1");
  EXPECT_EQ(effect.updates[0].value, 0.625);      // the value was stored before the hook ran
  EXPECT_EQ(effect.updates[0].changesBefore, 0);  // and the change is counted after it
  EXPECT_EQ(effect.updates[1].value, 0.0);        // the integer taper rounded 0.2 to 0
  // The second hook already sees the first update counted.
  EXPECT_EQ(effect.updates[1].changesBefore, 1);
  int32_t changes = 0;
  effect.GetNumberOfChanges(&changes);
  EXPECT_EQ(changes, 2);
}

// Values above 1 are clamped (3.0 stores 1.0) and still count as an update. NaN and infinity are
// rejected by both the update and the set path without storing or calling the hook, so the single
// recorded update is the clamped one.
TEST_F(EffectParameters, HostUpdateClampsAndRefusesWhatIsNotANumber)
{
  EXPECT_EQ(effect.UpdateParameterNormalizedValue("1", 3.0, 0), AAX_SUCCESS);
  double value = 0.0;
  effect.GetParameterNormalizedValue("1", &value);
  EXPECT_EQ(value, 1.0);
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(effect.UpdateParameterNormalizedValue("1", bad, 0), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(effect.SetParameterNormalizedValue("1", bad), AAX_ERROR_INVALID_ARGUMENT);
  }
  effect.GetParameterNormalizedValue("1", &value);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(effect.updates.size(), 1u);
}

// Before Initialize there is no host to ask, so a set applies at once. Afterwards it becomes one
// request to the automation delegate, and the stored value changes when the host answers with an
// update. The test plays the host by feeding the request back with the set-request source.
TEST_F(EffectParameters, TheSetPathAsksTheHostOnceInitialised)
{
  EXPECT_EQ(effect.SetParameterNormalizedValue("1", 0.75), AAX_SUCCESS);  // not initialised: applied
  double value = 0.0;
  effect.GetParameterNormalizedValue("1", &value);
  EXPECT_EQ(value, 0.75);

  ASSERT_EQ(effect.Initialize(&controller, &automation), AAX_SUCCESS);
  EXPECT_EQ(effect.SetParameterNormalizedValue("1", 0.25), AAX_SUCCESS);
  effect.GetParameterNormalizedValue("1", &value);
  EXPECT_EQ(value, 0.75);  // waits for the host
  const auto requests = automation.TakeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].parameterID, "1");
  EXPECT_EQ(requests[0].normalizedValue, 0.25);
  effect.UpdateParameterNormalizedValue("1", requests[0].normalizedValue, AAX_eUpdateSource_SetRequest);
  effect.GetParameterNormalizedValue("1", &value);
  EXPECT_EQ(value, 0.25);
}

// Initialize refuses a null controller and keeps one reference on each host object. A second
// Initialize fails without taking another, and Uninitialize clears the controller and releases
// both.
TEST_F(EffectParameters, InitialiseKeepsAndUninitialiseDropsTheHostObjects)
{
  EXPECT_EQ(effect.Initialize(nullptr, &automation), AAX_ERROR_NULL_ARGUMENT);
  ASSERT_EQ(effect.Initialize(&controller, &automation), AAX_SUCCESS);
  EXPECT_EQ(effect.Controller(), &controller);
  EXPECT_EQ(effect.AutomationDelegate(), &automation);
  EXPECT_EQ(controller.References(), 1u);
  EXPECT_EQ(automation.References(), 1u);
  EXPECT_EQ(effect.Initialize(&controller, &automation), AAX_ERROR_ALREADY_INITIALIZED);
  EXPECT_EQ(controller.References(), 1u);
  EXPECT_EQ(effect.Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(effect.Controller(), nullptr);
  EXPECT_EQ(controller.References(), 0u);
  EXPECT_EQ(automation.References(), 0u);
}

// EffectInit runs inside Initialize. Whether it returns an error or throws, Initialize reports the
// failure (a thrown exception becomes unknown-exception) and holds no controller reference
// afterwards. A later Initialize can still succeed.
TEST_F(EffectParameters, AFailedEffectInitLeavesTheInstanceUninitialised)
{
  effect.effectInit = [] { return AAX_Result{AAX_ERROR_NOT_INITIALIZED}; };
  EXPECT_EQ(effect.Initialize(&controller, &automation), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(effect.Controller(), nullptr);
  EXPECT_EQ(controller.References(), 0u);
  effect.effectInit = []() -> AAX_Result { throw std::runtime_error("no"); };
  EXPECT_EQ(effect.Initialize(&controller, &automation), AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_EQ(controller.References(), 0u);
  effect.effectInit = [] { return AAX_Result{AAX_SUCCESS}; };
  EXPECT_EQ(effect.Initialize(&controller, &automation), AAX_SUCCESS);
}

// A new effect starts with no references, so the query's reference is the only one and one Release
// destroys it. An unknown interface id leaves the output null, and a null output pointer is
// refused.
TEST(EffectParametersLifetime, QueryAddsAReferenceAndTheLastReleaseDestroys)
{
  bool destroyed = false;
  drixhost::HostController controller(44100.0f, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono);
  auto* created = new TestEffect(&destroyed);
  IACFUnknown* unknown = static_cast<AAX_IEffectParameters*>(created);
  void* object = nullptr;
  EXPECT_EQ(unknown->QueryInterface(AAX_FourCC("nope"), &object), AAX_ERROR_UNKNOWN_INTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(unknown->QueryInterface(AAX_IEffectParameters::kInterfaceID, nullptr), AAX_ERROR_NULL_ARGUMENT);
  ASSERT_EQ(unknown->QueryInterface(AAX_IEffectParameters::kInterfaceID, &object), AAX_SUCCESS);
  auto* effect = static_cast<AAX_IEffectParameters*>(object);
  EXPECT_EQ(created->RefCount(), 1u);
  effect->Initialize(&controller, nullptr);
  EXPECT_EQ(controller.References(), 1u);
  effect->Release();  // destruction gives the controller back as well
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(controller.References(), 0u);
}

// ResetFieldData fills the private-data field so that FromPrivateData gives back the instance, and
// the 0xAB fill shows the remaining words were zeroed. A 4-byte field is still accepted, with its
// last byte zeroed.
TEST_F(EffectParameters, PrivateDataHoldsTheInstanceAddress)
{
  uint64_t block[3];
  std::memset(block, 0xAB, sizeof block);
  ASSERT_EQ(effect.ResetFieldData(AAX_kFieldIndex_PrivateData, block, sizeof block), AAX_SUCCESS);
  EXPECT_EQ(AAX_CEffectParameters::FromPrivateData(block), &effect);
  EXPECT_EQ(block[1], 0u);
  EXPECT_EQ(block[2], 0u);
  uint8_t small[4];
  std::memset(small, 0xAB, sizeof small);
  EXPECT_EQ(effect.ResetFieldData(AAX_kFieldIndex_PrivateData, small, sizeof small), AAX_SUCCESS);
  EXPECT_EQ(small[3], 0u);
  EXPECT_EQ(effect.ResetFieldData(AAX_kFieldIndex_PrivateData, nullptr, 8), AAX_ERROR_NULL_ARGUMENT);
}

// The default chunk: one, holding every parameter's value.
class DefaultChunk : public EffectParameters {
protected:
  // Asks for the size first and then fetches into exactly that many bytes. It checks that the
  // header the effect filled in gives the reported size and the parameter chunk's id.
  std::vector<uint8_t> Save()
  {
    uint32_t size = 0;
    EXPECT_EQ(effect.GetChunkSize(AAX_CParameterChunk::kChunkID, &size), AAX_SUCCESS);
    std::vector<uint8_t> data(size);
    // fSize and fChunkID start at 0 and are written by GetChunk.
    AAX_SPlugInChunk chunk{0, 0, data.data()};
    EXPECT_EQ(effect.GetChunk(AAX_CParameterChunk::kChunkID, &chunk, size), AAX_SUCCESS);
    EXPECT_EQ(chunk.fSize, static_cast<int32_t>(size));
    EXPECT_EQ(chunk.fChunkID, AAX_CParameterChunk::kChunkID);
    return data;
  }
  // Returns the stored normalized value; an unknown id leaves it at 0.
  double Value(const char* id)
  {
    double value = 0.0;
    effect.GetParameterNormalizedValue(id, &value);
    return value;
  }
};

// The effect has exactly one chunk, at index 0. Out-of-range indices fail and set the id to 0
// (preset to 7 to show the write). Any other chunk id is refused by size, get and set, and the
// size query also zeroes its output.
TEST_F(DefaultChunk, OneChunkUnderItsIdentifier)
{
  int32_t count = 0;
  effect.GetNumberOfChunks(&count);
  EXPECT_EQ(count, 1);
  AAX_CTypeID id = 7;
  EXPECT_EQ(effect.GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, AAX_CParameterChunk::kChunkID);
  for (const int32_t index : {1, -1, 100}) {
    id = 7;
    EXPECT_EQ(effect.GetChunkIDFromIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
  }
  uint32_t size = 5;
  EXPECT_EQ(effect.GetChunkSize(AAX_FourCC("DRX1"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  uint8_t data[256];
  AAX_SPlugInChunk chunk{0, 0, data};
  EXPECT_EQ(effect.GetChunk(AAX_FourCC("DRX1"), &chunk, sizeof data), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(effect.SetChunk(AAX_FourCC("DRX1"), &chunk, sizeof data), AAX_ERROR_INVALID_CHUNK_ID);
}

// A buffer one byte short fails, but fSize still reports the needed size, and the 0xEE fill shows
// no bytes were copied.
TEST_F(DefaultChunk, ASmallBufferGetsTheSizeButNoBytes)
{
  uint32_t size = 0;
  effect.GetChunkSize(AAX_CParameterChunk::kChunkID, &size);
  std::vector<uint8_t> data(size, 0xEE);
  AAX_SPlugInChunk chunk{0, 0, data.data()};
  EXPECT_EQ(effect.GetChunk(AAX_CParameterChunk::kChunkID, &chunk, size - 1), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  EXPECT_EQ(chunk.fSize, static_cast<int32_t>(size));
  for (const uint8_t byte : data) EXPECT_EQ(byte, 0xEE);
}

// The chunk is saved with "1" at 0.3 and "9" at its default 1.0, then both are changed; loading
// puts both values back.
TEST_F(DefaultChunk, RestoresWhatItSaved)
{
  effect.UpdateParameterNormalizedValue("1", 0.3, 0);
  const std::vector<uint8_t> saved = Save();
  effect.UpdateParameterNormalizedValue("1", 0.9, 0);
  effect.UpdateParameterNormalizedValue("9", 0.0, 0);
  int32_t before = 0;
  effect.GetNumberOfChanges(&before);
  AAX_SPlugInChunk chunk{static_cast<int32_t>(saved.size()), AAX_CParameterChunk::kChunkID,
                         const_cast<uint8_t*>(saved.data())};
  ASSERT_EQ(effect.SetChunk(AAX_CParameterChunk::kChunkID, &chunk, static_cast<uint32_t>(saved.size())), AAX_SUCCESS);
  EXPECT_EQ(Value("1"), 0.3);
  EXPECT_EQ(Value("9"), 1.0);
  int32_t after = 0;
  effect.GetNumberOfChanges(&after);
  EXPECT_EQ(after, before + 3);  // two updates and the load itself
}

// Once initialised, loading a chunk stores nothing directly. It sends one request per saved
// parameter, in the order the parameters were added.
TEST_F(DefaultChunk, LoadingOnceInitialisedGoesThroughTheHost)
{
  const std::vector<uint8_t> saved = Save();
  ASSERT_EQ(effect.Initialize(&controller, &automation), AAX_SUCCESS);
  AAX_SPlugInChunk chunk{static_cast<int32_t>(saved.size()), AAX_CParameterChunk::kChunkID,
                         const_cast<uint8_t*>(saved.data())};
  ASSERT_EQ(effect.SetChunk(AAX_CParameterChunk::kChunkID, &chunk, static_cast<uint32_t>(saved.size())), AAX_SUCCESS);
  const auto requests = automation.TakeRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].parameterID, "1");
  EXPECT_EQ(requests[1].parameterID, "9");
}

// Every prefix shorter than the saved chunk is malformed for SetChunk and unequal for
// CompareActiveChunk. A negative fSize is also malformed, and none of these attempts disturbs the
// stored 0.9.
TEST_F(DefaultChunk, ATruncatedOrOverstatedChunkChangesNothing)
{
  effect.UpdateParameterNormalizedValue("1", 0.3, 0);
  const std::vector<uint8_t> saved = Save();
  effect.UpdateParameterNormalizedValue("1", 0.9, 0);
  for (size_t length = 0; length < saved.size(); ++length) {
    // exactly length bytes exist; fSize claims the whole chunk, so only the capacity keeps the read inside
    std::vector<uint8_t> truncated(saved.begin(), saved.begin() + static_cast<long>(length));
    AAX_SPlugInChunk chunk{static_cast<int32_t>(saved.size()), AAX_CParameterChunk::kChunkID, truncated.data()};
    EXPECT_EQ(effect.SetChunk(AAX_CParameterChunk::kChunkID, &chunk, static_cast<uint32_t>(length)),
              AAX_ERROR_MALFORMED_CHUNK)
        << length;
    // Preset to 1 so the test sees the comparison write 0.
    int32_t equal = 1;
    EXPECT_EQ(effect.CompareActiveChunk(&chunk, static_cast<uint32_t>(length), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 0);
  }
  AAX_SPlugInChunk negative{-5, AAX_CParameterChunk::kChunkID, const_cast<uint8_t*>(saved.data())};
  EXPECT_EQ(effect.SetChunk(AAX_CParameterChunk::kChunkID, &negative, static_cast<uint32_t>(saved.size())),
            AAX_ERROR_MALFORMED_CHUNK);
  EXPECT_EQ(Value("1"), 0.9);
}

// A fresh save holds "1" at its default 0.5, so it compares equal, and 0.51 makes it differ.
// Setting 0.5 again would match, so the final mismatch comes from the changed chunk id alone.
TEST_F(DefaultChunk, ComparesWithTheCurrentValues)
{
  std::vector<uint8_t> saved = Save();
  AAX_SPlugInChunk chunk{static_cast<int32_t>(saved.size()), AAX_CParameterChunk::kChunkID, saved.data()};
  const auto capacity = static_cast<uint32_t>(saved.size());
  int32_t equal = 0;
  EXPECT_EQ(effect.CompareActiveChunk(&chunk, capacity, &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);
  effect.UpdateParameterNormalizedValue("1", 0.51, 0);
  effect.CompareActiveChunk(&chunk, capacity, &equal);
  EXPECT_EQ(equal, 0);
  effect.UpdateParameterNormalizedValue("1", 0.5, 0);
  chunk.fChunkID = AAX_FourCC("DRX1");
  effect.CompareActiveChunk(&chunk, capacity, &equal);
  EXPECT_EQ(equal, 0);
  EXPECT_EQ(effect.CompareActiveChunk(&chunk, capacity, nullptr), AAX_ERROR_NULL_ARGUMENT);
}

}  // namespace
