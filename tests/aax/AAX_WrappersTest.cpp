/*
 * Tests the AAX_V wrappers for the collection, the effect descriptor, the component descriptor and
 * the property map, each of which passes its calls to a host object. Descriptors are created in a
 * chain: the collection makes effects, an effect makes components and a component makes property
 * maps. Each factory gives null when its own host object is missing. The tests check the error
 * codes for a missing host object, a missing argument object and a null string. With a
 * drixhost::HostCollection they also check that every call arrives, in order, in the host's
 * registration record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/protocol/HostCollection.h"
#include "platform/aax/AAX_VCollection.h"

namespace {

// These callbacks do nothing. Only their addresses matter, because the record is compared against
// them.
void AAX_CALLBACK Process(void* const* const*, int32_t) {}
IACFUnknown* AAX_CALLBACK Create() { return nullptr; }

// Labels each wrapper call so that a failed expectation names it.
struct WrapperCall {
  const char* what;
  std::function<AAX_Result()> call;
};

// Every wrapper answers AAX_ERROR_NULL_OBJECT when its host object is missing.
TEST(AAX_Wrappers, MissingHostObjectGivesNullObject)
{
  // Every wrapper here wraps a null host object, including the effect and component that are also
  // passed as arguments.
  AAX_VCollection collection(nullptr);
  AAX_VEffectDescriptor effect(nullptr);
  AAX_VComponentDescriptor component(nullptr);
  AAX_VPropertyMap properties(nullptr);
  AAX_CPropertyValue value = 0;

  // The lambdas capture by reference, so each one runs on the wrappers built above when the loop
  // calls it.
  const WrapperCall calls[] = {
      {"AddEffect", [&] { return collection.AddEffect("id", &effect); }},
      {"SetManufacturerName", [&] { return collection.SetManufacturerName("maker"); }},
      {"AddPackageName", [&] { return collection.AddPackageName("package"); }},
      {"SetPackageVersion", [&] { return collection.SetPackageVersion(1); }},
      {"AddComponent", [&] { return effect.AddComponent(&component); }},
      {"AddName", [&] { return effect.AddName("name"); }},
      {"AddCategory", [&] { return effect.AddCategory(1); }},
      {"AddProcPtr", [&] { return effect.AddProcPtr(&Create, 0); }},
      {"AddAudioIn", [&] { return component.AddAudioIn(0); }},
      {"AddAudioOut", [&] { return component.AddAudioOut(1); }},
      {"AddAudioBufferLength", [&] { return component.AddAudioBufferLength(2); }},
      {"AddBypassFlag", [&] { return component.AddBypassFlag(3); }},
      {"AddDataField", [&] { return component.AddDataField(4, 4); }},
      {"AddMIDINode", [&] { return component.AddMIDINode(7, AAX_eNodeKind_Transport, "Transport", 0xffff); }},
      {"AddPrivateData", [&] { return component.AddPrivateData(23, 8); }},
      {"AddProcessProc", [&] { return component.AddProcessProc(&Process, &properties); }},
      {"AddProperty", [&] { return properties.AddProperty(56, 0); }},
      {"GetProperty", [&] { return properties.GetProperty(56, &value); }},
  };
  for (const auto& call : calls) EXPECT_EQ(call.call(), AAX_ERROR_NULL_OBJECT) << call.what;

  // The factory methods give null instead of a wrapper around nothing.
  EXPECT_EQ(collection.NewDescriptor(), nullptr);
  EXPECT_EQ(effect.NewComponentDescriptor(), nullptr);
  EXPECT_EQ(component.NewPropertyMap(), nullptr);
}

// A wrapper around a present host object refuses a missing argument object the same way.
TEST(AAX_Wrappers, MissingArgumentObjectGivesNullObject)
{
  drixhost::HostCollection host;
  AAX_VCollection collection(&host);
  AAX_VEffectDescriptor* effect = collection.NewDescriptor();
  ASSERT_NE(effect, nullptr);
  AAX_VEffectDescriptor detached(nullptr);
  AAX_VComponentDescriptor detachedComponent(nullptr);
  // A wrapper whose host object is null is refused the same way as a null pointer.
  EXPECT_EQ(collection.AddEffect("id", nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.AddEffect("id", &detached), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(effect->AddComponent(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(effect->AddComponent(&detachedComponent), AAX_ERROR_NULL_OBJECT);
  // A null string is reported as a null argument, which is a different code from a null object.
  EXPECT_EQ(effect->AddName(nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(collection.AddEffect(nullptr, effect), AAX_ERROR_NULL_ARGUMENT);
}

TEST(AAX_Wrappers, PassEverythingToTheHostInOrder)
{
  drixhost::HostCollection host;
  AAX_VCollection collection(&host);
  AAX_VEffectDescriptor* effect = collection.NewDescriptor();
  ASSERT_NE(effect, nullptr);
  AAX_VComponentDescriptor* component = effect->NewComponentDescriptor();
  ASSERT_NE(component, nullptr);
  AAX_VPropertyMap* properties = component->NewPropertyMap();
  ASSERT_NE(properties, nullptr);

  // The component's fields are added first, then the properties, and the process procedure last,
  // once its property map is filled. After that the component joins the effect and the effect
  // joins the collection.
  EXPECT_EQ(component->AddAudioIn(0), AAX_SUCCESS);
  EXPECT_EQ(component->AddMIDINode(7, AAX_eNodeKind_Transport, "Transport", 0xffff), AAX_SUCCESS);
  EXPECT_EQ(component->AddPrivateData(23, 8), AAX_SUCCESS);
  EXPECT_EQ(component->AddAudioIn(0), AAX_ERROR_INVALID_FIELD_INDEX);  // the host checks too
  EXPECT_EQ(properties->AddProperty(56, 0), AAX_SUCCESS);
  EXPECT_EQ(properties->AddProperty(51, AAX_eStemFormat_Mono), AAX_SUCCESS);
  AAX_CPropertyValue value = 0;
  EXPECT_EQ(properties->GetProperty(51, &value), AAX_SUCCESS);
  EXPECT_EQ(value, AAX_eStemFormat_Mono);
  EXPECT_EQ(component->AddProcessProc(&Process, properties), AAX_SUCCESS);
  EXPECT_EQ(effect->AddComponent(component), AAX_SUCCESS);
  EXPECT_EQ(effect->AddName("Name"), AAX_SUCCESS);
  EXPECT_EQ(effect->AddCategory(AAX_ePlugInCategory_EQ), AAX_SUCCESS);
  EXPECT_EQ(effect->AddProcPtr(&Create, AAX_eProcID_CreateEffectParameters), AAX_SUCCESS);
  EXPECT_EQ(collection.AddEffect("com.example.effect", effect), AAX_SUCCESS);
  EXPECT_EQ(collection.AddPackageName("Package"), AAX_SUCCESS);
  EXPECT_EQ(collection.SetManufacturerName("Maker"), AAX_SUCCESS);
  EXPECT_EQ(collection.SetPackageVersion(0x00040000), AAX_SUCCESS);

  // Only the three accepted fields are recorded, not the refused duplicate audio input. The MIDI
  // node at position 1 shows that the order of calls is kept.
  const drixhost::RegistrationRecord record = host.Record(AAX_SUCCESS);
  ASSERT_EQ(record.effects.size(), 1u);
  const auto& delivered = record.effects[0];
  EXPECT_EQ(delivered.id, "com.example.effect");
  EXPECT_EQ(delivered.names, std::vector<std::string>{"Name"});
  ASSERT_EQ(delivered.setups.size(), 1u);
  const auto& setup = delivered.setups[0];
  ASSERT_EQ(setup.fields.size(), 3u);
  EXPECT_EQ(setup.fields[1].index, 7);
  EXPECT_EQ(setup.fields[1].name, "Transport");
  EXPECT_EQ(setup.fields[1].channelMask, 0xffffu);
  ASSERT_EQ(setup.properties.size(), 2u);
  // Properties keep the order in which they were added, not the order of their ids.
  EXPECT_EQ(setup.properties[0].id, 56);
  EXPECT_EQ(setup.properties[1].id, 51);
  EXPECT_EQ(setup.process, &Process);
  // Proc looks up the procedure pointer by its proc id.
  EXPECT_EQ(delivered.Proc(AAX_eProcID_CreateEffectParameters), &Create);
  EXPECT_EQ(record.packageNames, std::vector<std::string>{"Package"});
  EXPECT_EQ(record.manufacturerName, "Maker");
  EXPECT_EQ(record.packageVersion, 0x00040000u);
}

}  // namespace
