#pragma once
// The framework's plug-in class for the host protocol: the host-facing base (parameters, state, timer) and the
// processor. The host-protocol layer adds its parameter interface and the host-facing overrides to this class.

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/PluginConfig.h"

namespace iplug {

class IPlugAAX : public IPlugAPIBase, public IPlugProcessor {
public:
  // constructing thread (the host's), which then owns the framework's timer
  IPlugAAX(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugAAX() override;
};

}  // namespace iplug
