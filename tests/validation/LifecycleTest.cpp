// Check 1: the module loads as a host loads it, describes itself the same way every time and lets itself be
// unloaded once every instance is gone; create and destroy cycles leak nothing (LeakSanitizer in the ASan build).

#include <dlfcn.h>

#include "tests/host/ModuleSession.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

using Lifecycle = ModuleTest;

// Registration records compared field by field; the callbacks compare by address.
void ExpectSameRegistration(const drixhost::RegistrationRecord& a, const drixhost::RegistrationRecord& b)
{
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.packageNames, b.packageNames);
  EXPECT_EQ(a.manufacturerName, b.manufacturerName);
  EXPECT_EQ(a.packageVersion, b.packageVersion);
  // ASSERT leaves only this helper on a mismatch; the test goes on.
  ASSERT_EQ(a.effects.size(), b.effects.size());
  for (size_t e = 0; e < a.effects.size(); ++e) {
    const auto& x = a.effects[e];
    const auto& y = b.effects[e];
    EXPECT_EQ(x.id, y.id);
    EXPECT_EQ(x.names, y.names);
    EXPECT_EQ(x.categories, y.categories);
    ASSERT_EQ(x.procs.size(), y.procs.size());
    for (size_t p = 0; p < x.procs.size(); ++p) {
      EXPECT_EQ(x.procs[p].id, y.procs[p].id);
      // Both records come from the same loaded module, so the same callbacks have the same
      // addresses.
      EXPECT_EQ(x.procs[p].proc, y.procs[p].proc);
    }
    ASSERT_EQ(x.setups.size(), y.setups.size());
    for (size_t s = 0; s < x.setups.size(); ++s) {
      EXPECT_EQ(x.setups[s].process, y.setups[s].process);
      ASSERT_EQ(x.setups[s].properties.size(), y.setups[s].properties.size());
      for (size_t q = 0; q < x.setups[s].properties.size(); ++q) {
        EXPECT_EQ(x.setups[s].properties[q].id, y.setups[s].properties[q].id);
        EXPECT_EQ(x.setups[s].properties[q].value, y.setups[s].properties[q].value);
      }
      ASSERT_EQ(x.setups[s].fields.size(), y.setups[s].fields.size());
      for (size_t f = 0; f < x.setups[s].fields.size(); ++f) {
        EXPECT_EQ(x.setups[s].fields[f].index, y.setups[s].fields[f].index);
        EXPECT_EQ(x.setups[s].fields[f].kind, y.setups[s].fields[f].kind);
        EXPECT_EQ(x.setups[s].fields[f].sizeBytes, y.setups[s].fields[f].sizeBytes);
      }
    }
  }
}

TEST_P(Lifecycle, ModuleLoadsWithImmediateBindingAndLocalSymbols)
{
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than later.
  void* handle = dlopen(UnderTest().path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_NE(dlsym(handle, "ACFRegisterPlugin"), nullptr);
  // dlclose returns 0 on success.
  EXPECT_EQ(dlclose(handle), 0);
}

TEST_P(Lifecycle, RegisteringTwiceGivesTheSameDescription)
{
  ModuleSession session(UnderTest().path);
  // The session's record holds the first registration; this is a second call on the same loaded
  // module.
  const auto second = session.Module().Register();
  EXPECT_EQ(session.Record().result, AAX_SUCCESS);
  ExpectSameRegistration(session.Record(), second);
  // The module must raise no assertions through the host services while registering.
  EXPECT_TRUE(session.Module().Services().Assertions().empty());
}

TEST_P(Lifecycle, TwoHundredCreateDestroyCyclesThenUnloadable)
{
  ModuleSession session(UnderTest().path);
  constexpr int kCycles = 200;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    // Alternates mono and stereo; every third cycle runs at 44100 Hz.
    const int channels = 1 + cycle % 2;
    // The instance lives for one iteration only, so it is released before the next one is made.
    auto instance = session.NewInstance(channels, cycle % 3 == 0 ? 44100.0 : 48000.0);
    ASSERT_EQ(instance->NumOutputChannels(), channels);
    EXPECT_FALSE(session.Module().CanUnloadNow()) << "cycle " << cycle << ": a live instance must pin the module";
  }
  // Checked after the loop, once the last instance has been released.
  EXPECT_TRUE(session.Module().CanUnloadNow()) << "ACFCanUnloadNow is not 0 after the last release";
}

DRIX_VALIDATE_EVERY_MODULE(Lifecycle);

}  // namespace
