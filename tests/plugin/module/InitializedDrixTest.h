#pragma once
// DRIX initialised as the host initialises an effect, with drix-host's own controller and automation delegate.
// The fixture holds the host's reference to the instance from SetUp to TearDown.

#include <gtest/gtest.h>

#include "host/protocol/HostAutomationDelegate.h"
#include "host/protocol/HostController.h"
#include "plugin/DRIX.h"

namespace drixtest {

template <typename Plugin>
class InitializedDrixTest : public ::testing::Test {
protected:
  explicit InitializedDrixTest(float sampleRate)
    : controller{sampleRate, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo}
  {
  }

  // the instance, made the way the test needs it
  virtual Plugin* NewInstance() = 0;

  void SetUp() override
  {
    instance = NewInstance();
    effect = static_cast<AAX_CEffectParameters*>(instance);
    effect->AddRef();
    ASSERT_EQ(effect->Initialize(&controller, &automation), AAX_SUCCESS);
  }
  void TearDown() override
  {
    effect->Uninitialize();
    effect->Release();
  }

  drixhost::HostController controller;
  drixhost::HostAutomationDelegate automation;
  Plugin* instance = nullptr;
  AAX_CEffectParameters* effect = nullptr;
};

}  // namespace drixtest
