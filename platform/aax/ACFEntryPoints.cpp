// The module's seven entry points. Compiled into each plug-in module (not into drix_aax), so that a module
// exports exactly these. The signatures are the ones AAX_PluginInterfaces.h gives the host.

#include <type_traits>

#include "platform/aax/AAX_Exports.h"
#include "platform/aax/AAX_Registration.h"
#include "platform/aax/AAX_VHostServices.h"
#include "platform/aax/CACFUnknown.h"

// The host's view of the entry points must match what is defined here.
static_assert(std::is_same_v<decltype(&ACFStartup), ACFStartupProc>);
static_assert(std::is_same_v<decltype(&ACFShutdown), ACFShutdownProc>);
static_assert(std::is_same_v<decltype(&ACFRegisterPlugin), ACFRegisterPluginProc>);
static_assert(std::is_same_v<decltype(&ACFRegisterComponent), ACFRegisterComponentProc>);
static_assert(std::is_same_v<decltype(&ACFGetClassFactory), ACFGetClassFactoryProc>);
static_assert(std::is_same_v<decltype(&ACFGetSDKVersion), ACFGetSDKVersionProc>);
static_assert(std::is_same_v<decltype(&ACFCanUnloadNow), ACFCanUnloadNowProc>);

// host thread; before any other call
AAX_EXPORT AAX_Result ACFStartup(AAX_IHostServices* hostServices)
{
  AAX_VHostServices::Set(hostServices);
  return AAX_SUCCESS;
}

// host thread; after the last call
AAX_EXPORT AAX_Result ACFShutdown()
{
  AAX_VHostServices::Clear();
  return AAX_SUCCESS;
}

// host thread
AAX_EXPORT AAX_Result ACFRegisterPlugin(AAX_IHostCollection* collection)
{
  return AAX_RegisterPlugin(collection, &GetEffectDescriptions);
}

// host thread
AAX_EXPORT AAX_Result ACFRegisterComponent(uint32_t /*index*/, IACFUnknown** component)
{
  if (!component) return AAX_ERROR_NULL_ARGUMENT;
  *component = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

// host thread
AAX_EXPORT AAX_Result ACFGetClassFactory(AAX_CTypeID /*classID*/, IACFUnknown** factory)
{
  if (!factory) return AAX_ERROR_NULL_ARGUMENT;
  *factory = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

// any thread
AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* version)
{
  if (!version) return AAX_ERROR_NULL_ARGUMENT;
  *version = AAX_kProtocolVersion;
  return AAX_SUCCESS;
}

// any thread
AAX_EXPORT AAX_Result ACFCanUnloadNow() { return CACFUnknown::NumLiveObjects() > 0 ? 1 : AAX_SUCCESS; }
