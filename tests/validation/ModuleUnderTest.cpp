#include "tests/validation/ModuleUnderTest.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace drixtest {

namespace {

double Get(const Settings& settings, const std::string& name, double fallback)
{
  const auto found = settings.find(name);
  return found == settings.end() ? fallback : found->second;
}

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

ModuleUnderTest Fixture()
{
  ModuleUnderTest module;
  module.name = "Fixture";
  module.path = DRIX_TEST_FIXTURE_MODULE;
  module.switches = {"Master Bypass"};
  module.everySectionIn = {{"Gain", 6.0}, {"Delay", 8.0}};
  module.boosts = {"Gain"};
  // a delayed gain: exact up to single-precision rounding
  module.outputBound = [](const Settings& settings, double peak) {
    const bool bypassed = Get(settings, "Master Bypass", 0.0) >= 0.5;
    return peak * (bypassed ? 1.0 : FromDb(Get(settings, "Gain", 0.0))) * (1.0 + 1e-6);
  };
  return module;
}

ModuleUnderTest Drix()
{
  ModuleUnderTest module;
  module.name = "Drix";
  module.path = DRIX_MODULE;
  module.isDrix = true;
  module.cleansHostileInput = true;
  // The output divides by the current input gain while the filters still hold signal scaled by the previous one
  // (no smoothing): a jump of Input from -24 to +24 dB or back may lift the output by up to 48 dB for a moment.
  module.changeTransientFactor = FromDb(48.0);
  module.switches = {"Equalizer Bypass", "Compressor Bypass", "Oversampling", "Master Bypass"};
  module.everySectionIn = {{"Equalizer Bypass", 1.0}, {"Compressor Bypass", 1.0}, {"Oversampling", 1.0},
                           {"Compression", 12.0},     {"Low Gain", 6.0},          {"Mid Gain", -4.0},
                           {"Mid Frequency", 1.2},    {"High Gain", 3.0}};
  module.boosts = {"Input",     "Output",           "Low Gain",          "Mid Gain",
                   "High Gain", "Equalizer Bypass", "Compressor Bypass", "Oversampling"};
  // The output gain divides the input gain back out and the saturation curve never exceeds its input's
  // magnitude, so |y| <= peak x (equaliser boost when in) x output gain; the compressor only cuts. The factor 4
  // covers the time-domain overshoot of the DC blocker, the shelves and the half-band filters.
  module.outputBound = [](const Settings& settings, double peak) {
    double boostDb = 0.0;
    if (Get(settings, "Equalizer Bypass", 1.0) >= 0.5) {
      for (const char* name : {"Low Gain", "Mid Gain", "High Gain"}) boostDb += std::max(0.0, Get(settings, name, 0.0));
    }
    return 4.0 * peak * FromDb(boostDb) * FromDb(Get(settings, "Output", 0.0));
  };
  return module;
}

}  // namespace

const std::vector<ModuleUnderTest>& ModulesUnderTest()
{
  static const std::vector<ModuleUnderTest> modules{Fixture(), Drix()};
  return modules;
}

const ModuleUnderTest* FindModule(const std::string& name)
{
  for (const auto& module : ModulesUnderTest()) {
    if (module.name == name) return &module;
  }
  return nullptr;
}

Settings EveryBoostAtMaximum(drixhost::PluginInstance& instance, const ModuleUnderTest& module)
{
  Settings settings;
  const auto parameters = instance.Parameters();
  for (const std::string& name : module.boosts) settings[name] = NamedParameter(parameters, name).maximum;
  return settings;
}

std::vector<Settings> SwitchCombinations(const ModuleUnderTest& module, const Settings& base)
{
  std::vector<Settings> combinations;
  const size_t count = size_t{1} << module.switches.size();
  for (size_t bits = 0; bits < count; ++bits) {
    Settings settings = base;
    for (size_t s = 0; s < module.switches.size(); ++s) settings[module.switches[s]] = (bits >> s) & 1 ? 1.0 : 0.0;
    combinations.push_back(std::move(settings));
  }
  return combinations;
}

std::string Describe(const Settings& settings)
{
  std::ostringstream text;
  for (const auto& [name, value] : settings) text << name << '=' << value << ' ';
  return text.str();
}

uint32_t Seed()
{
  static const uint32_t seed = [] {
    const char* text = std::getenv("DRIX_VALIDATION_SEED");
    return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 20261215u;
  }();
  return seed;
}

}  // namespace drixtest
