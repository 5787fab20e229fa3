#include "plugin/Factory.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "plugin/DRIX.h"

namespace {
std::atomic<drix::testing::FactoryHook> factoryHook{nullptr};
}  // namespace

void drix::testing::SetFactoryHook(FactoryHook hook) { factoryHook.store(hook, std::memory_order_relaxed); }

DRIX* CreateInstance(const iplug::InstanceInfo& info)
{
  // one construction at a time across the library; the static's first initialisation is itself thread-safe
  static std::mutex factoryLock;
  const std::lock_guard<std::mutex> guard(factoryLock);
  const drix::testing::FactoryHook hook = factoryHook.load(std::memory_order_relaxed);
  if (hook) hook(true);
  // a throwing constructor frees the block before the exception leaves new
  auto instance = std::make_unique<DRIX>(info);
  if (hook) hook(false);
  return instance.release();
}

AAX_CEffectParameters* CreateEffectParameters()
{
  try {
    DRIX* instance = CreateInstance(iplug::InstanceInfo{});
    return instance;  // its AAX_CIPlugParameters base
  } catch (...) {
    return nullptr;
  }
}
