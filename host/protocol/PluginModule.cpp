/*
 * Loads a plug-in module with dlopen and resolves its seven ACF entry points. It then accepts the
 * module only when its protocol major version matches the host's, and calls ACFStartup with the
 * host services. Each failure in the constructor closes the handle before throwing. The destructor
 * calls ACFShutdown and unloads the module only when ACFCanUnloadNow returns 0. Register can be
 * called any number of times, and each call uses a fresh collection.
 */
#include "host/protocol/PluginModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "host/protocol/HostCollection.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

template <typename Proc>
Proc Lookup(void* handle, const char* name)
{
  // Null when the module does not export name.
  return reinterpret_cast<Proc>(dlsym(handle, name));
}

std::string Hex(uint64_t value)
{
  char text[24];
  // Lowercase hex with no padding; 24 bytes hold the longest case, "0x" plus 16 digits.
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// A name without a slash means the file in the current folder, as for every other file drix-host takes: dlopen
// would look for it along the library search path instead, and might load another module of that name.
std::string LoadablePath(const std::string& path)
{
  // "drix.so" becomes "./drix.so", while "lib/drix.so" and absolute paths pass through unchanged.
  return path.find('/') == std::string::npos ? "./" + path : path;
}

}  // namespace

PluginModule::PluginModule(const std::string& path) : mPath(path)
{
  const std::string loadable = LoadablePath(path);
  // RTLD_NOW makes unresolved symbols fail the load here rather than in a later call; RTLD_LOCAL
  // keeps the module's symbols from resolving other modules' references.
  mHandle = dlopen(loadable.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle) {
    const char* error = dlerror();
    std::string reason = error ? error : "unknown reason";
    // the loader names the file it was given first; the message names it as the user gave it
    if (reason.rfind(loadable + ": ", 0) == 0) reason.erase(0, loadable.size() + 2);
    throw HostError("cannot load module " + path + ": " + reason);
  }
  mStartup = Lookup<ACFStartupProc>(mHandle, "ACFStartup");
  mShutdown = Lookup<ACFShutdownProc>(mHandle, "ACFShutdown");
  mRegisterPlugin = Lookup<ACFRegisterPluginProc>(mHandle, "ACFRegisterPlugin");
  mRegisterComponent = Lookup<ACFRegisterComponentProc>(mHandle, "ACFRegisterComponent");
  mGetClassFactory = Lookup<ACFGetClassFactoryProc>(mHandle, "ACFGetClassFactory");
  mGetSDKVersion = Lookup<ACFGetSDKVersionProc>(mHandle, "ACFGetSDKVersion");
  mCanUnloadNow = Lookup<ACFCanUnloadNowProc>(mHandle, "ACFCanUnloadNow");

  std::string missing;
  // The order here must match AAX_kEntryPointNames, since index i names the missing entry point.
  const void* found[] = {reinterpret_cast<void*>(mStartup),         reinterpret_cast<void*>(mShutdown),
                         reinterpret_cast<void*>(mRegisterPlugin),  reinterpret_cast<void*>(mRegisterComponent),
                         reinterpret_cast<void*>(mGetClassFactory), reinterpret_cast<void*>(mGetSDKVersion),
                         reinterpret_cast<void*>(mCanUnloadNow)};
  int numMissing = 0;
  for (size_t i = 0; i < std::size(found); ++i) {
    if (!found[i]) {
      missing += (missing.empty() ? "" : ", ") + std::string(AAX_kEntryPointNames[i]);
      ++numMissing;
    }
  }
  if (numMissing > 0) {
    dlclose(mHandle);
    mHandle = nullptr;
    if (numMissing == static_cast<int>(std::size(found))) {
      throw HostError("module " + path + " exports no ACF entry point");
    }
    throw HostError("module " + path + " lacks the entry points " + missing);
  }

  uint64_t version = 0;
  // Only the upper 32 bits must match, so 0x200000005 is accepted by a host at 0x200000003 and
  // 0x300000000 is refused. A failed version call is refused as well.
  if (mGetSDKVersion(&version) != AAX_SUCCESS || (version >> 32) != (AAX_kProtocolVersion >> 32)) {
    dlclose(mHandle);
    mHandle = nullptr;
    throw HostError("module " + path + " speaks protocol version " + Hex(version) + ", this host " +
                    Hex(AAX_kProtocolVersion));
  }
  const AAX_Result started = mStartup(&mServices);
  if (started != AAX_SUCCESS) {
    // ACFShutdown runs even though startup failed, before the handle is closed.
    mShutdown();
    dlclose(mHandle);
    mHandle = nullptr;
    throw HostError("module " + path + " failed to start: " + AAX_ResultName(started));
  }
}

PluginModule::~PluginModule()
{
  if (!mHandle) return;
  mShutdown();
  // A module that reports it cannot unload stays mapped for the rest of the process.
  if (mCanUnloadNow() == 0) dlclose(mHandle);
}

RegistrationRecord PluginModule::Register()
{
  // The collection lives only for this call; Record turns what it gathered, with the result, into
  // plain values.
  HostCollection collection;
  const AAX_Result result = mRegisterPlugin(&collection);
  return collection.Record(result);
}

bool PluginModule::CanUnloadNow() const { return mCanUnloadNow() == 0; }

std::string PluginModule::DefaultPath()
{
  char executable[PATH_MAX];
  // readlink writes no terminating null, so the length builds the string. When the call fails, the
  // bare name is returned, and LoadablePath later turns it into "./drix.so".
  const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length <= 0) return "drix.so";
  std::string path(executable, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/drix.so";
}

}  // namespace drixhost
