// The registration as the host receives it, and the description's failure paths, through the module.

#include <vector>

#include "host/protocol/HostCollection.h"
#include "host/protocol/HostComponentDescriptor.h"
#include "tests/plugin/module/ModuleFixture.h"

namespace {

using namespace drixtest;

using drixhost::FieldRecord;
using Kind = FieldRecord::Kind;

TEST_F(DrixModuleTest, DescribesOneEffectWithItsNamesCodesAndProcedures)
{
  // SetUp has already required a successful registration with exactly one effect, so effects[0]
  // exists.
  const drixhost::EffectRecord& effect = Record().effects[0];
  EXPECT_EQ(effect.names, std::vector<std::string>{"DRIX"});
  EXPECT_EQ(Record().packageNames, std::vector<std::string>{"DRIX"});
  EXPECT_EQ(effect.categories, std::vector<uint32_t>{1});
  // rfind from position 0 returns 0 only when the identifier starts with "com.", so this checks
  // the prefix.
  EXPECT_EQ(effect.id.rfind("com.", 0), 0u) << effect.id;
  EXPECT_NE(effect.id.find("DRIX"), std::string::npos) << effect.id;
  ASSERT_EQ(effect.procs.size(), 2u);
  // The procedures must come in this order: the parameters object first, then the GUI.
  EXPECT_EQ(effect.procs[0].id, AAX_eProcID_CreateEffectParameters);
  EXPECT_EQ(effect.procs[1].id, AAX_eProcID_CreateEffectGUI);
  EXPECT_NE(effect.procs[0].proc, nullptr);
  EXPECT_NE(effect.procs[1].proc, nullptr);
  EXPECT_EQ(Record().manufacturerName, "Quill Marsh");
  EXPECT_EQ(Record().packageVersion, 0x00040000u);
  // A good registration reports no assertion to the host services. The refused-name test below
  // relies on this to count only its own failures.
  EXPECT_TRUE(Module().Services().Assertions().empty());
}

// One setup as the host should receive it: its position among the effect's setups, the stem format
// it declares for both input and output, and the values that properties 13 and 14 carry.
struct SetupCase {
  int index;
  int32_t stemFormat;
  uint32_t nativeID;
  uint32_t audioSuiteID;
};

class DrixSetupTest : public DrixModuleTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(DrixSetupTest, SendsItsPropertiesAndFieldsInOrder)
{
  const SetupCase& c = GetParam();
  ASSERT_EQ(Record().effects[0].setups.size(), 2u);
  const drixhost::SetupRecord& setup = Record().effects[0].setups[static_cast<size_t>(c.index)];
  EXPECT_NE(setup.process, nullptr);

  // The properties are compared as an ordered list of (id, value) pairs, so a reordered or extra
  // property fails. Only the stem formats and properties 13 and 14 differ between the two setups.
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {56, 0},
      {51, c.stemFormat},
      {52, c.stemFormat},
      {60, 1},
      {300, 1},
      {306, 1},
      {11, static_cast<int32_t>(AAX_FourCC("Qmsh"))},
      {12, static_cast<int32_t>(AAX_FourCC("DRX1"))},
      {13, static_cast<int32_t>(c.nativeID)},
      {14, static_cast<int32_t>(c.audioSuiteID)},
  };
  std::vector<std::pair<int32_t, int32_t>> sent;
  for (const auto& p : setup.properties) sent.emplace_back(p.id, p.value);
  EXPECT_EQ(sent, expected);

  // 6, 4, 5 stand in for the MIDI nodes, 7 the transport, 8 .. 22 the extra MIDI nodes, then the audio,
  // the meters' stand-in, the private data and the framework's own field
  std::vector<AAX_CFieldIndex> order;
  // Fields are compared by index in the order they were added, not as a set.
  for (const auto& f : setup.fields) order.push_back(f.index);
  std::vector<AAX_CFieldIndex> expectedOrder = {6, 4, 5, 7};
  for (int i = 8; i <= 22; ++i) expectedOrder.push_back(i);
  for (int i : {0, 1, 2, 3, 24, 23, 25}) expectedOrder.push_back(i);
  EXPECT_EQ(order, expectedOrder);

  for (const auto& f : setup.fields) {
    SCOPED_TRACE(f.index);
    // Indices 0 to 3 fall through every branch here. They are checked by kind at the end. Index 24
    // takes the last branch: a 4-byte data field.
    if (f.index == 7) {
      EXPECT_EQ(f.kind, Kind::Node);
      EXPECT_EQ(f.nodeKind, AAX_eNodeKind_Transport);
      EXPECT_EQ(f.name, "Transport");
      EXPECT_EQ(f.channelMask, 0xffffu);
    } else if (f.index == 23) {
      EXPECT_EQ(f.kind, Kind::PrivateData);
      EXPECT_EQ(f.sizeBytes, 8u);
    } else if (f.index == 25) {
      EXPECT_EQ(f.kind, Kind::Data);
      EXPECT_EQ(f.sizeBytes, 8u);
    } else if (f.index >= 4) {
      EXPECT_EQ(f.kind, Kind::Data);
      EXPECT_EQ(f.sizeBytes, 4u);
    }
  }
  // Field looks a field up by its kind. Pinning these to 0 through 3 ties the audio input, audio
  // output, buffer length and bypass to the indices the order check expects.
  EXPECT_EQ(setup.Field(Kind::AudioIn)->index, 0);
  EXPECT_EQ(setup.Field(Kind::AudioOut)->index, 1);
  EXPECT_EQ(setup.Field(Kind::BufferLength)->index, 2);
  EXPECT_EQ(setup.Field(Kind::Bypass)->index, 3);
}

// Setup 0 is the mono setup and setup 1 the stereo one. The lambda names each run after its setup
// index.
INSTANTIATE_TEST_SUITE_P(MonoAndStereo, DrixSetupTest,
                         ::testing::Values(SetupCase{0, 0x00000001, 0x49454631, 0x49454131},
                                           SetupCase{1, 0x00010002, 0x49454632, 0x49454132}),
                         [](const auto& info) { return info.param.index == 0 ? "Mono" : "Stereo"; });

// A collection that gives no descriptor, and counts every other call.
class NoDescriptorCollection : public drixhost::HostCollection {
public:
  // With a null descriptor the module cannot describe an effect at all.
  AAX_IHostEffectDescriptor* NewDescriptor() override { return nullptr; }
  AAX_Result AddEffect(const char* id, AAX_IHostEffectDescriptor* d) override
  {
    // Each overridden call is counted before it is passed to the base collection. A count of 0
    // shows the module called none of them.
    ++calls;
    return HostCollection::AddEffect(id, d);
  }
  AAX_Result SetManufacturerName(const char* n) override
  {
    ++calls;
    return HostCollection::SetManufacturerName(n);
  }
  AAX_Result AddPackageName(const char* n) override
  {
    ++calls;
    return HostCollection::AddPackageName(n);
  }
  AAX_Result SetPackageVersion(uint32_t v) override
  {
    ++calls;
    return HostCollection::SetPackageVersion(v);
  }
  int calls = 0;
};

// With no descriptor, registration fails with AAX_ERROR_NULL_OBJECT. It fails before the maker
// name, package name, version or effect is set.
TEST_F(DrixModuleTest, NoDescriptorFailsWithNullObjectAndDescribesNothing)
{
  // The session has already registered the module once. This looks up the same entry point and
  // runs it again against the test's own collection.
  const auto registerPlugin = EntryPoint<ACFRegisterPluginProc>("ACFRegisterPlugin");
  ASSERT_NE(registerPlugin, nullptr);
  NoDescriptorCollection collection;
  EXPECT_EQ(registerPlugin(&collection), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.calls, 0);
}

// An effect descriptor whose names are refused.
class RefusingNameDescriptor : public drixhost::HostEffectDescriptor {
public:
  // Every name is refused, so the effect's naming step fails.
  AAX_Result AddName(const char*) override { return AAX_ERROR_INVALID_ARGUMENT; }
};

class RefusingNameCollection : public drixhost::HostCollection {
public:
  AAX_IHostEffectDescriptor* NewDescriptor() override { return &descriptor; }
  RefusingNameDescriptor descriptor;
};

// The name step fails, but registration goes on. The effect is left out, the maker and version are
// still set, and the call still returns the error.
TEST_F(DrixModuleTest, RefusedNameLeavesTheEffectOutButReportsAndStillSetsTheMaker)
{
  const auto registerPlugin = EntryPoint<ACFRegisterPluginProc>("ACFRegisterPlugin");
  ASSERT_NE(registerPlugin, nullptr);
  // This drops what the session's own registration reported, so only this run's assertions are
  // counted.
  Module().Services().Clear();
  RefusingNameCollection collection;
  EXPECT_EQ(registerPlugin(&collection), AAX_ERROR_INVALID_ARGUMENT);
  const drixhost::RegistrationRecord delivered = collection.Record(AAX_SUCCESS);
  EXPECT_TRUE(delivered.effects.empty());
  EXPECT_EQ(delivered.manufacturerName, "Quill Marsh");
  EXPECT_EQ(delivered.packageVersion, 0x00040000u);
  // the setups were still described: the descriptor holds both
  EXPECT_EQ(collection.descriptor.Record().setups.size(), 2u);

  // Each failed step produces one assertion with the same file, condition and flags.
  const auto assertions = Module().Services().Assertions();
  ASSERT_FALSE(assertions.empty());
  for (const auto& a : assertions) {
    EXPECT_EQ(a.file, "IPlugAAX_Describe");
    EXPECT_EQ(a.condition, "err == AAX_SUCCESS");
    EXPECT_EQ(a.flags, 1);
  }
  // after each of the two setups and after the effect step
  EXPECT_EQ(assertions.size(), 3u);
}

// A component descriptor that refuses the audio input: a failing call inside a setup's describe.
class RefusingAudioComponent : public drixhost::HostComponentDescriptor {
public:
  // The first setup's describe fails here, at its audio input.
  AAX_Result AddAudioIn(AAX_CFieldIndex) override { return AAX_ERROR_INVALID_ARGUMENT; }
};

class RefusingSetupDescriptor : public drixhost::HostEffectDescriptor {
public:
  AAX_IHostComponentDescriptor* NewComponentDescriptor() override
  {
    // Each setup asks for a component descriptor, so this count shows how many setups were
    // started.
    ++componentsAsked;
    return &component;
  }
  AAX_Result AddProcPtr(AAX_CreateObjectProc proc, int32_t id) override
  {
    // Procedures are added after the setups. A count of 0 shows the effect step was never reached.
    ++procsAdded;
    return HostEffectDescriptor::AddProcPtr(proc, id);
  }
  RefusingAudioComponent component;
  int componentsAsked = 0;
  int procsAdded = 0;
};

class RefusingSetupCollection : public drixhost::HostCollection {
public:
  AAX_IHostEffectDescriptor* NewDescriptor() override { return &descriptor; }
  RefusingSetupDescriptor descriptor;
};

// Unlike a refused name, a failure inside a setup stops everything. There is no second setup, no
// procedures, no effect, and no maker or version, whose optionals stay empty.
TEST_F(DrixModuleTest, FailingCallInsideASetupEndsTheDescriptionAtOnce)
{
  const auto registerPlugin = EntryPoint<ACFRegisterPluginProc>("ACFRegisterPlugin");
  ASSERT_NE(registerPlugin, nullptr);
  Module().Services().Clear();
  RefusingSetupCollection collection;
  EXPECT_EQ(registerPlugin(&collection), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(collection.descriptor.componentsAsked, 1);  // no second setup
  EXPECT_EQ(collection.descriptor.procsAdded, 0);
  const drixhost::RegistrationRecord delivered = collection.Record(AAX_SUCCESS);
  EXPECT_TRUE(delivered.effects.empty());
  EXPECT_FALSE(delivered.manufacturerName.has_value());
  EXPECT_FALSE(delivered.packageVersion.has_value());

  // The failure shows up as a trace naming the error. Every trace is searched, since other traces
  // may come before or after it.
  bool traced = false;
  for (const auto& t : Module().Services().Traces())
    traced =
        traced || t.message.find("AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_ARGUMENT") != std::string::npos;
  EXPECT_TRUE(traced);
}

}  // namespace
