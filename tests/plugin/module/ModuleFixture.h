#pragma once
// The drix module loaded as a host loads it, with a helper to make an instance of its mono or stereo setup.

#include <dlfcn.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/host/ModuleSession.h"

namespace drixtest {

constexpr float kSampleRate = 48000.0f;
constexpr int kMono = 1;  // channels of the mono setup
constexpr int kStereo = 2;

class DrixModuleTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    session = std::make_unique<ModuleSession>(DRIX_MODULE);
    ASSERT_EQ(Record().result, AAX_SUCCESS);
    ASSERT_EQ(Record().effects.size(), 1u);
  }

  drixhost::PluginModule& Module() { return session->Module(); }
  const drixhost::RegistrationRecord& Record() const { return session->Record(); }

  std::unique_ptr<drixhost::PluginInstance> MakeInstance(int channels)
  {
    return session->NewInstance(channels, kSampleRate);
  }

  // An entry point of the loaded module, for the calls that PluginModule makes only its own way.
  template <typename Proc>
  Proc EntryPoint(const char* name)
  {
    void* handle = dlopen(Module().Path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr);
    Proc proc = reinterpret_cast<Proc>(dlsym(handle, name));
    if (handle) dlclose(handle);  // the module stays loaded through the session
    return proc;
  }

  std::unique_ptr<ModuleSession> session;
};

}  // namespace drixtest
