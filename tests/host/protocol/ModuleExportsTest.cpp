// A module exports the seven entry points and nothing else; the entry points answer as the protocol says.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "platform/aax/AAX_PluginInterfaces.h"

namespace {

// The fixture module's path, given by the build.
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;

TEST(ModuleExports, ExactlyTheSevenEntryPoints)
{
  // Lists only the dynamic symbols the module defines; each line is address, type and name, and a
  // line with fewer fields is skipped.
  FILE* pipe = popen(("nm -D --defined-only '" + kFixture + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> symbols;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) symbols.insert(name);
  }
  // A status of 0 means nm itself read the module without error.
  ASSERT_EQ(pclose(pipe), 0);
  const std::set<std::string> expected(std::begin(AAX_kEntryPointNames), std::end(AAX_kEntryPointNames));
  // Set equality: no entry point missing and no other symbol exported.
  EXPECT_EQ(symbols, expected);
}

class EntryPoints : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(mHandle, nullptr) << dlerror(); }
  void TearDown() override
  {
    if (mHandle) dlclose(mHandle);
  }
  template <typename Proc>
  Proc Get(const char* name)
  {
    return reinterpret_cast<Proc>(dlsym(mHandle, name));
  }
  // RTLD_NOW resolves every symbol at load, so a module with an unresolved reference fails SetUp
  // rather than a later call.
  void* mHandle = dlopen(kFixture.c_str(), RTLD_NOW | RTLD_LOCAL);
};

TEST_F(EntryPoints, AnswerAsTheProtocolSays)
{
  uint64_t version = 0;
  EXPECT_EQ(Get<ACFGetSDKVersionProc>("ACFGetSDKVersion")(&version), AAX_SUCCESS);
  EXPECT_EQ(version, AAX_kProtocolVersion);
  EXPECT_EQ(Get<ACFGetSDKVersionProc>("ACFGetSDKVersion")(nullptr), AAX_ERROR_NULL_ARGUMENT);

  // Preset to a nonzero pointer, so the check below shows the entry point writes null on failure.
  IACFUnknown* object = reinterpret_cast<IACFUnknown*>(0x1);
  EXPECT_EQ(Get<ACFRegisterComponentProc>("ACFRegisterComponent")(0, &object), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(object, nullptr);
  object = reinterpret_cast<IACFUnknown*>(0x1);
  EXPECT_EQ(Get<ACFGetClassFactoryProc>("ACFGetClassFactory")(AAX_FourCC("none"), &object), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(object, nullptr);

  const auto canUnloadNow = Get<ACFCanUnloadNowProc>("ACFCanUnloadNow");
  // The module answers 0 when asked whether it can be unloaded now.
  EXPECT_EQ(canUnloadNow(), 0);
  EXPECT_EQ(Get<ACFStartupProc>("ACFStartup")(nullptr), AAX_SUCCESS);
  EXPECT_EQ(Get<ACFShutdownProc>("ACFShutdown")(), AAX_SUCCESS);
}

}  // namespace
