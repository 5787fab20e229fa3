#pragma once
// The drix module loaded as a host loads it, with helpers to make an instance of a setup.

#include <dlfcn.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/PluginInstance.h"
#include "host/PluginModule.h"

namespace drixtest {

inline const std::string kModulePath = DRIX_MODULE;
constexpr float kSampleRate = 48000.0f;
constexpr int kMonoSetup = 0;
constexpr int kStereoSetup = 1;

class DrixModuleTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    module = std::make_unique<drixhost::PluginModule>(kModulePath);
    record = module->Register();
    ASSERT_EQ(record.result, AAX_SUCCESS);
    ASSERT_EQ(record.effects.size(), 1u);
  }

  std::unique_ptr<drixhost::PluginInstance> MakeInstance(int setup)
  {
    return std::make_unique<drixhost::PluginInstance>(
        record.effects[0], record.effects[0].setups[static_cast<size_t>(setup)], kSampleRate);
  }

  // An entry point of the loaded module, for the calls that PluginModule makes only its own way.
  template <typename Proc>
  Proc EntryPoint(const char* name)
  {
    void* handle = dlopen(kModulePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr);
    Proc proc = reinterpret_cast<Proc>(dlsym(handle, name));
    if (handle) dlclose(handle);  // the module stays loaded through `module`
    return proc;
  }

  std::unique_ptr<drixhost::PluginModule> module;
  drixhost::RegistrationRecord record;
};

}  // namespace drixtest
