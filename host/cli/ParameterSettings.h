#pragma once
// The --set values applied to an instance, the same way for render and for the editor: names matched in any case,
// on and off for the switches, and a value outside its parameter's range used clamped, with a warning. Nothing is
// applied, and nothing is warned about, until every setting has been checked.

#include <ostream>
#include <vector>

#include "host/cli/CommandLine.h"
#include "host/protocol/PluginInstance.h"

namespace drixhost {

// host thread. Throws HostError for a name that no parameter has (the message lists the names there are), one that
// matches several in different cases, or on / off given to a parameter that is no switch. Then writes one
// "drix-host: warning: ..." line to warnings per value outside its range and applies the values in order.
void ApplyParameterSettings(PluginInstance& instance, const std::vector<ParameterSetting>& settings,
                            std::ostream& warnings);

}  // namespace drixhost
