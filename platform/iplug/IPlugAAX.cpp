#include "platform/iplug/IPlugAAX.h"

namespace iplug {

IPlugAAX::IPlugAAX(const InstanceInfo& info, const PluginConfig& config)
  : IPlugAPIBase(config), IPlugProcessor(config)
{
  (void)info;  // the creation record is the host-protocol layer's; nothing here reads it
}

IPlugAAX::~IPlugAAX() = default;

}  // namespace iplug
