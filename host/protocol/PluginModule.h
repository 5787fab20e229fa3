#pragma once
// One loaded plug-in module: dlopen, its seven entry points, the host services it holds from ACFStartup to
// ACFShutdown, and its registration.

#include <string>

#include "host/protocol/HostServices.h"
#include "host/protocol/RegistrationRecord.h"
#include "platform/aax/AAX_PluginInterfaces.h"

namespace drixhost {

class PluginModule {
public:
  // host thread. Loads the module and calls ACFStartup. Throws HostError when the module does not load, lacks an
  // entry point, speaks another protocol version or refuses to start.
  explicit PluginModule(const std::string& path);
  // ACFShutdown; the module is unloaded only when ACFCanUnloadNow allows it (an object still alive keeps it).
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // host thread; one registration through ACFRegisterPlugin with a fresh collection. The record holds what was
  // delivered and the result, whatever it is.
  RegistrationRecord Register();
  bool CanUnloadNow() const;

  HostServices& Services() { return mServices; }
  const std::string& Path() const { return mPath; }

  // The module beside the running executable: <its folder>/drix.so.
  static std::string DefaultPath();

private:
  std::string mPath;
  HostServices mServices;
  void* mHandle = nullptr;
  ACFStartupProc mStartup = nullptr;
  ACFShutdownProc mShutdown = nullptr;
  ACFRegisterPluginProc mRegisterPlugin = nullptr;
  ACFRegisterComponentProc mRegisterComponent = nullptr;
  ACFGetClassFactoryProc mGetClassFactory = nullptr;
  ACFGetSDKVersionProc mGetSDKVersion = nullptr;
  ACFCanUnloadNowProc mCanUnloadNow = nullptr;
};

}  // namespace drixhost
