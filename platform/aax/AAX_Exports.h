#pragma once
// What a plug-in module defines and exports. A module compiles in ACFEntryPoints.cpp (the drix_aax_entry object
// library) and defines GetEffectDescriptions; with the module built -fvisibility=hidden, the seven entry points
// are all that it exports.

#include "platform/aax/AAX_PluginInterfaces.h"
#include "platform/aax/AAX_VCollection.h"

// The plug-in's description function: fills the collection with its effects. Defined by the plug-in; called by
// ACFRegisterPlugin on the host's thread, once per registration.
AAX_Result GetEffectDescriptions(AAX_VCollection& collection);

#define AAX_EXPORT extern "C" __attribute__((visibility("default")))

AAX_EXPORT AAX_Result ACFStartup(AAX_IHostServices* hostServices);
AAX_EXPORT AAX_Result ACFShutdown();
AAX_EXPORT AAX_Result ACFRegisterPlugin(AAX_IHostCollection* collection);
AAX_EXPORT AAX_Result ACFRegisterComponent(uint32_t index, IACFUnknown** component);
AAX_EXPORT AAX_Result ACFGetClassFactory(AAX_CTypeID classID, IACFUnknown** factory);
AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* version);
AAX_EXPORT AAX_Result ACFCanUnloadNow();
