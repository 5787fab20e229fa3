#pragma once
// Shared pieces of the suite's parameterised cases.

#include <gtest/gtest.h>

#include <string>

#include "tests/validation/ModuleUnderTest.h"

namespace drixtest {

inline std::string ModuleName(const testing::TestParamInfo<ModuleUnderTest>& info) { return info.param.name; }

// A fixture parameterised by the module, printing the seed of the run on every failure.
class ModuleTest : public testing::TestWithParam<ModuleUnderTest> {
protected:
  ModuleTest() : mSeedTrace(__FILE__, __LINE__, "seed " + std::to_string(Seed()) + " (DRIX_VALIDATION_SEED)") {}
  const ModuleUnderTest& UnderTest() const { return GetParam(); }

private:
  testing::ScopedTrace mSeedTrace;
};

}  // namespace drixtest

#define DRIX_VALIDATE_EVERY_MODULE(suite) \
  INSTANTIATE_TEST_SUITE_P(Modules, suite, testing::ValuesIn(drixtest::ModulesUnderTest()), drixtest::ModuleName)
