// --set values applied to a real instance of the gain fixture: names in any case, on and off for its switch, values
// outside a range clamped with one warning each, and nothing applied or warned about when any setting is refused.

#include "host/cli/ParameterSettings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/protocol/HostError.h"
#include "host/protocol/PluginInstance.h"
#include "host/protocol/PluginModule.h"

namespace {

using drixhost::PluginInstance;
using drixhost::PluginModule;
using Args = std::vector<std::string>;

const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;

// Builds a render command line with one --set per text and returns the settings ParseCommandLine
// produced. Each case therefore goes through the same parsing as the executable.
std::vector<drixhost::ParameterSetting> Settings(const Args& texts)
{
  Args arguments{"render", "in.wav", "out.wav"};
  for (const auto& text : texts) {
    arguments.push_back("--set");
    arguments.push_back(text);
  }
  return drixhost::ParseCommandLine(arguments).settings;
}

// the value texts of Master Bypass, Gain and Delay
Args Texts(PluginInstance& instance)
{
  // Same order as the texts column of kApplied and the check after a refusal.
  return {instance.ValueText("MasterBypassID"), instance.ValueText("1"), instance.ValueText("2")};
}

// The shared instance uses setup 0. The refused cases reuse it, which only works because a refusal
// leaves every value unchanged.
class ParameterSettings : public ::testing::Test {
protected:
  PluginModule module{kFixture};
  drixhost::RegistrationRecord record = module.Register();
  PluginInstance instance{record.effects.at(0), record.effects.at(0).setups.at(0), 48000.0f};
};

struct AppliedCase {
  Args settings;
  Args texts;  // Master Bypass, Gain, Delay afterwards
  std::string warnings;
};

// Settings apply in order, and a later setting of the same parameter wins. For example, Gain=3
// then gain=48 ends at 24 dB, with a warning only for 48. Delay=-1 clamps to 0.
const AppliedCase kApplied[] = {
    {{}, {"off", "0.00dB", "8 smp"}, ""},
    {{"gain=-3.5"}, {"off", "-3.50dB", "8 smp"}, ""},
    {{"GAIN=-30"}, {"off", "-24.00dB", "8 smp"}, "drix-host: warning: Gain=-30 is outside -24 .. 24 dB; using -24\n"},
    {{"Gain=24"}, {"off", "24.00dB", "8 smp"}, ""},
    {{"delay=250"}, {"off", "0.00dB", "100 smp"}, "drix-host: warning: Delay=250 is outside 0 .. 100 smp; using 100\n"},
    {{"Master BYPASS=on"}, {"on", "0.00dB", "8 smp"}, ""},
    {{"master bypass=On", "Master Bypass=off"}, {"off", "0.00dB", "8 smp"}, ""},
    {{"Master Bypass=1"}, {"on", "0.00dB", "8 smp"}, ""},
    {{"Gain=3", "gain=48", "Delay=-1"},
     {"off", "24.00dB", "0 smp"},
     "drix-host: warning: Gain=48 is outside -24 .. 24 dB; using 24\n"
     "drix-host: warning: Delay=-1 is outside 0 .. 100 smp; using 0\n"},
};

TEST_F(ParameterSettings, AppliesInOrderAndWarnsOfEachClampedValue)
{
  for (const auto& c : kApplied) {
    // Each case uses a fresh instance, so no earlier case's values carry over.
    PluginInstance fresh(record.effects.at(0), record.effects.at(0).setups.at(0), 48000.0f);
    std::ostringstream warnings;
    drixhost::ApplyParameterSettings(fresh, Settings(c.settings), warnings);
    const std::string first = c.settings.empty() ? "" : c.settings[0];
    EXPECT_EQ(Texts(fresh), c.texts) << first;
    EXPECT_EQ(warnings.str(), c.warnings) << first;
  }
}

struct RefusedCase {
  Args settings;
  const char* message;
};

// A refused setting after valid ones, such as Gain=-30 (which alone would warn), must still
// produce no warning and no change. So every setting is checked before any is applied.
const RefusedCase kRefused[] = {
    {{"Loudness=1"}, "unknown parameter \"Loudness\" (the parameters are: Master Bypass, Gain, Delay)"},
    {{"Gain=-30", "Delay=12", "Loudness=1"}, "unknown parameter \"Loudness\""},
    {{"Gain=on"}, "Gain is no switch"},
    {{"Delay=7", "delay=off"}, "Delay is no switch"},
};

TEST_F(ParameterSettings, ARefusalAppliesNothingAndWarnsOfNothing)
{
  for (const auto& c : kRefused) {
    std::ostringstream warnings;
    try {
      drixhost::ApplyParameterSettings(instance, Settings(c.settings), warnings);
      // This is reached only if ApplyParameterSettings did not throw for a setting that should be
      // refused.
      ADD_FAILURE() << "accepted " << c.settings.back();
    } catch (const drixhost::HostError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(Texts(instance), (Args{"off", "0.00dB", "8 smp"}));
  }
}

}  // namespace
