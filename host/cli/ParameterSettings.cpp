#include "host/cli/ParameterSettings.h"

#include <cmath>
#include <cstring>
#include <string>

#include "host/cli/Commands.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

// a value text, long enough to show the unit after its number
constexpr int32_t kUnitTextCapacity = 64;

struct ResolvedSetting {
  std::string id;
  double normalized = 0.0;
  std::string warning;  // empty: the value lies within the range
};

// The exact name first, else the one name that differs only in case.
const ParameterInfo& FindParameter(const std::vector<ParameterInfo>& parameters, const std::string& name)
{
  const ParameterInfo* found = nullptr;
  int caseMatches = 0;
  for (const auto& parameter : parameters) {
    if (parameter.name == name) return parameter;
    if (EqualIgnoringAsciiCase(parameter.name, name)) {
      found = &parameter;
      ++caseMatches;
    }
  }
  if (caseMatches == 1) return *found;
  std::string known;
  for (const auto& parameter : parameters) known += (known.empty() ? "" : ", ") + parameter.name;
  if (caseMatches > 1) {
    throw HostError("the parameter name \"" + name +
                    "\" matches several in different cases (the parameters are: " + known + "); give it exactly");
  }
  throw HostError("unknown parameter \"" + name + "\" (the parameters are: " + known + ")");
}

bool IsWhole(double value) { return value == std::floor(value); }

// A switch holds 0 and 1 and nothing between: a host parameter may be continuous to the host and still hold only
// whole values.
bool IsSwitch(PluginInstance& instance, const ParameterInfo& parameter)
{
  if (parameter.minimum != 0.0 || parameter.maximum != 1.0) return false;
  for (const double normalized : {0.25, 0.75}) {
    double value = 0.0;
    if (instance.Effect().GetParameterValueFromNormalized(parameter.id.c_str(), normalized, &value) != AAX_SUCCESS ||
        !IsWhole(value)) {
      return false;
    }
  }
  return true;
}

// What the host's value text puts after the number ("7.00kHz": "kHz"); empty when the text is no number.
std::string UnitOf(PluginInstance& instance, const ParameterInfo& parameter)
{
  char text[kUnitTextCapacity] = {};
  if (instance.Effect().GetParameterStringFromValue(parameter.id.c_str(), 1.0, 0, text, kUnitTextCapacity) !=
      AAX_SUCCESS) {
    return {};
  }
  const std::string full(text, strnlen(text, kUnitTextCapacity));
  const size_t afterNumber = full.find_first_not_of("+-0123456789.");
  const bool startsWithNumber = full.find_first_of("0123456789") < afterNumber;
  if (!startsWithNumber || afterNumber == std::string::npos) return {};
  const size_t unit = full.find_first_not_of(' ', afterNumber);
  return unit == std::string::npos ? std::string() : full.substr(unit);
}

ResolvedSetting Resolve(PluginInstance& instance, const ParameterInfo& parameter, const ParameterSetting& setting)
{
  if (setting.switchWord && !IsSwitch(instance, parameter)) {
    throw HostError("--set " + setting.name + "=" + setting.valueText + ": " + parameter.name +
                    " is no switch and takes a number, not on or off");
  }
  ResolvedSetting resolved;
  resolved.id = parameter.id;
  const bool below = setting.value < parameter.minimum;
  const bool above = setting.value > parameter.maximum;
  if (!below && !above) {
    resolved.normalized = instance.NormalizedFromValue(parameter.id, setting.value);
    return resolved;
  }
  // the range's ends are the values at normalised 0 and 1, so these apply them exactly
  resolved.normalized = below ? 0.0 : 1.0;
  const std::string unit = UnitOf(instance, parameter);
  resolved.warning = parameter.name + "=" + FormatNumber(setting.value) + " is outside " +
                     FormatNumber(parameter.minimum) + " .. " + FormatNumber(parameter.maximum) +
                     (unit.empty() ? "" : " " + unit) + "; using " +
                     FormatNumber(below ? parameter.minimum : parameter.maximum);
  return resolved;
}

}  // namespace

void ApplyParameterSettings(PluginInstance& instance, const std::vector<ParameterSetting>& settings,
                            std::ostream& warnings)
{
  if (settings.empty()) return;
  const std::vector<ParameterInfo> parameters = instance.Parameters();
  std::vector<ResolvedSetting> resolved;
  for (const auto& setting : settings) {
    resolved.push_back(Resolve(instance, FindParameter(parameters, setting.name), setting));
  }
  for (const auto& setting : resolved) {
    if (!setting.warning.empty()) warnings << "drix-host: warning: " << setting.warning << "\n";
  }
  for (const auto& setting : resolved) instance.Apply(setting.id, setting.normalized);
}

}  // namespace drixhost
