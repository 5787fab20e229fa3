/*
 * Checks that the effect GUI answers only its own interface and takes one reference on the effect
 * it is initialised with. A second initialisation is refused, and view and snapshot calls report
 * that they are unimplemented. Releasing the GUI's last reference hands the effect reference back.
 */
#include <gtest/gtest.h>

#include "host/protocol/HostController.h"
#include "platform/aax/AAX_CEffectGUI.h"
#include "platform/aax/AAX_CEffectParameters.h"

namespace {

TEST(AAX_CEffectGUI, KeepsTheEffectUntilUninitialised)
{
  auto* effect = new AAX_CEffectParameters;
  // This is the test's own reference. The count reads 2 while the GUI holds the effect and 1 once
  // the GUI is gone, before this reference is released.
  effect->AddRef();
  auto* gui = new AAX_CEffectGUI;
  void* object = nullptr;
  ASSERT_EQ(gui->QueryInterface(AAX_IEffectGUI::kInterfaceID, &object), AAX_SUCCESS);
  EXPECT_EQ(object, static_cast<AAX_IEffectGUI*>(gui));
  EXPECT_EQ(gui->QueryInterface(AAX_IEffectParameters::kInterfaceID, &object), AAX_ERROR_UNKNOWN_INTERFACE);

  EXPECT_EQ(gui->Initialize(nullptr, nullptr), AAX_ERROR_NULL_ARGUMENT);
  ASSERT_EQ(gui->Initialize(effect, nullptr), AAX_SUCCESS);
  EXPECT_EQ(gui->EffectParameters(), effect);
  EXPECT_EQ(effect->RefCount(), 2u);
  EXPECT_EQ(gui->Initialize(effect, nullptr), AAX_ERROR_ALREADY_INITIALIZED);

  // no view of its own until the editor layer gives it one
  int32_t width = 0, height = 0, stride = 0;
  EXPECT_EQ(gui->CreateView(nullptr), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(gui->GetViewSize(&width, &height), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(gui->GetSnapshot(nullptr, 0, &width, &height, &stride), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);

  gui->Release();  // the last reference: the editor goes and gives the effect back
  EXPECT_EQ(effect->RefCount(), 1u);
  effect->Release();
}

}  // namespace
