#pragma once
// The instance factory: the only place where DRIX instances are made, one at a time across the whole library,
// and the create procedure that hands the host a new instance's effect-parameters interface.

#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/iplug/PluginConfig.h"

class DRIX;

// host thread (any; creations from several threads are serialised). The new instance, fully constructed, with a
// reference count of 0. Throws what the construction throws; the lock is left on every path.
DRIX* CreateInstance(const iplug::InstanceInfo& info);

// host thread; the create procedure of procedure id 0: the new instance's effect-parameters interface, or null
// when none could be made. No exception leaves it.
AAX_CEffectParameters* CreateEffectParameters();

namespace drix::testing {
// Test-only: called inside the factory's lock, just before (true) and just after (false) each construction. A
// throwing hook stands for a construction that fails. Nothing in the module's exports reaches it.
using FactoryHook = void (*)(bool beforeConstruction);
void SetFactoryHook(FactoryHook hook);
}  // namespace drix::testing
